// The scheduled privacy run without a window: the shared erase run with the
// real cleaning servers, the scheduled job's event sink connected to their
// coordinator, and a stop asked before the start.
#include "schedscan/SchedulerEventSink.h"
#include "suite/modules/privacy/PrivacyEraseRun.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <string>
#include <vector>

using namespace suite::privacy;

namespace {

std::wstring Folder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

class Rows : public IPrivacyCleaningReport {
public:
    void AddRow(const std::wstring& text, const wchar_t*, const PrivacyRowLook*) override { rows.push_back(text); }
    void AddSpacer() override {}
    void Progress(int) override {}
    CPrivacyFoundItems& Store() override { return store; }
    std::vector<std::wstring> rows;
    CPrivacyFoundItems store;
};

class StatusLines : public IRunProgressSink {
public:
    void ShowRunText(RunLine, const CString& text) override { lines.push_back(text.GetString()); }
    std::vector<std::wstring> lines;
};

class PrivacyRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The cleaning servers, registered as the installer registers them.
        HMODULE module = LoadLibraryW((Folder() + L"Tracewipe.dll").c_str());
        ASSERT_NE(nullptr, module);
        auto registerServer =
            reinterpret_cast<HRESULT(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
        ASSERT_EQ(S_OK, registerServer());
        FreeLibrary(module);
    }
};

} // namespace

// The recycle bin alone: every server made, nothing of theirs selected, the
// run's own step does its work; the job's sink is advised on the coordinator
// for the steps, answers its events with 1, and is let go at the end.
TEST_F(PrivacyRun, TheScheduledJobsSinkIsAdvisedOnTheCoordinatorForTheSteps)
{
    CStopToken stop;
    StatusLines status;
    Rows report;
    HRESULT advised = E_FAIL;
    DWORD cookie = 0;
    schedscan::CEventHandler* held = nullptr;
    PrivacyEraseRunSetup setup;
    setup.connectEvents = [&](IUnknown* coordinator) -> std::shared_ptr<void> {
        IDispatch* dispatch = nullptr;
        EXPECT_EQ(S_OK, coordinator->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
        held = schedscan::CEventHandler::ConnectToServer(dispatch);
        EXPECT_NE(nullptr, held);
        if (!held)
            return nullptr;
        advised = held->AdviseResult();
        cookie = held->Cookie();
        held->AddRef();  // kept past the run for a look at what it answered
        return std::shared_ptr<void>(held, [](void* sink) {
            schedscan::CEventHandler::DeleteConnector(static_cast<schedscan::CEventHandler*>(sink));
        });
    };
    const PrivacyRunOutcome outcome = CPrivacyEraseRun(stop, status, report).Run(0x40000, setup);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_FALSE(outcome.serversMissing);
    EXPECT_EQ(L"", outcome.failure);
    EXPECT_TRUE(status.lines.empty());
    EXPECT_FALSE(report.rows.empty());
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(S_OK, advised);
    EXPECT_NE(0u, cookie);
    // Unadvised and let go by the run: only the test's reference is left.
    EXPECT_EQ(1u, held->References());
    held->Release();
}

// A stop asked before the start: nothing is made, nothing is written.
TEST_F(PrivacyRun, AStopBeforeTheStartDoesNothing)
{
    CStopToken stop;
    stop.Request();
    StatusLines status;
    Rows report;
    bool connected = false;
    PrivacyEraseRunSetup setup;
    setup.connectEvents = [&](IUnknown*) -> std::shared_ptr<void> {
        connected = true;
        return nullptr;
    };
    const PrivacyRunOutcome outcome = CPrivacyEraseRun(stop, status, report).Run(0x2 | 0x40000, setup);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(connected);
    EXPECT_TRUE(report.rows.empty());
}

// The sink's answer to both events is 1, and it knows no other.
TEST_F(PrivacyRun, TheSinkAnswersBothEventsWithOne)
{
    schedscan::CEventHandler* sink = schedscan::CEventHandler::ConnectToServer(nullptr);
    ASSERT_NE(nullptr, sink);
    EXPECT_NE(S_OK, sink->AdviseResult());
    for (DISPID id : {1, 2}) {
        VARIANT result;
        VariantInit(&result);
        DISPPARAMS none{};
        EXPECT_EQ(S_OK, sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr));
        EXPECT_EQ(VT_I4, result.vt);
        EXPECT_EQ(1, result.lVal);
    }
    DISPPARAMS none{};
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, sink->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
    EXPECT_EQ(2, sink->EventsAnswered());
    schedscan::CEventHandler::DeleteConnector(sink);
}
