// The scheduled privacy run without a window: the shared erase run with the
// real cleaning servers, the scheduled job's event sink connected to their
// coordinator, and a stop asked before the start.
#include "schedscan/ScheduledPrivacyRun.h"
#include "schedscan/SchedulerEventSink.h"
#include "schedscan/tests/JobTestSupport.h"
#include "testsupport/TestSupport.h"
#include "suite/modules/privacy/PrivacyEraseRun.h"
#include <gtest/gtest.h>
#include <objbase.h>
#include <string>
#include <vector>

using namespace suite::privacy;

namespace {

std::wstring Folder() { return testsupport::ProgramFolder().GetString(); }

class Rows : public IPrivacyCleaningReport {
public:
    void AddRow(const std::wstring& text, const wchar_t*, const PrivacyRowLook*) override { rows.push_back(text); }
    void AddSpacer() override {}
    void Progress(int) override {}
    CPrivacyFoundItems& Store() override { return store; }
    std::vector<std::wstring> rows;
    CPrivacyFoundItems store;
};

using StatusLines = jobtests::TestLines;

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
    EXPECT_TRUE(status.Lines().empty());
    EXPECT_FALSE(report.rows.empty());
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(S_OK, advised);
    EXPECT_NE(0u, cookie);
    // The coordinator's log and finish events reached it while the steps ran.
    EXPECT_GT(held->EventsAnswered(), 0);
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

namespace {

class PrivacyHost : public jobtests::TestHost {
public:
    explicit PrivacyHost(DWORD mask) : m_mask(mask) {}
    DWORD ReadScheduleDword(const wchar_t* name) const override
    {
        return std::wstring(name) == L"PrivacyScanType" ? m_mask : 0;
    }

private:
    DWORD m_mask;
};

} // namespace

// The scheduled job itself: its report started, filled and ended, the
// animation on and off, the end told once; a mask of 0 writes no report.
TEST_F(PrivacyRun, TheScheduledJobWritesItsReportAndEndsOnce)
{
    for (const DWORD mask : {DWORD(0x40000), DWORD(0)}) {
        testsupport::ScratchFolder folder;
        schedscan::CScanReports reports{std::wstring(folder.Path())};
        CreateDirectoryW(folder / L"template", nullptr);
        CreateDirectoryW(folder / L"reports", nullptr);
        for (const std::wstring& name : {reports.TemplatePath(schedscan::ReportKind::Privacy), reports.EndTemplatePath()})
            testsupport::WriteFileBytes(name.c_str(), {'<', 'x', '>'});
        PrivacyHost host(mask);
        CStopToken stop;
        StatusLines status;
        std::vector<bool> activity;
        int ended = 0;
        schedscan::CScheduledPrivacyRun run(host, reports, stop, status,
                                            {[&](bool on) { activity.push_back(on); }, [&] { ++ended; }});
        run.Run();
        EXPECT_EQ(1, ended) << mask;
        EXPECT_EQ(nullptr, run.Sink());
        const std::string report = testsupport::ReadFileText(reports.ReportPath(schedscan::ReportKind::Privacy).c_str());
        if (mask) {
            EXPECT_EQ((std::vector<bool>{true, false}), activity);
            EXPECT_EQ(0u, report.find("<x>"));
            EXPECT_GT(report.size(), 6u);
            EXPECT_EQ(report.size() - 3, report.rfind("<x>"));
            EXPECT_FALSE(status.Lines().empty());
        } else {
            EXPECT_TRUE(activity.empty());
            EXPECT_EQ("", report);
        }
    }
}
