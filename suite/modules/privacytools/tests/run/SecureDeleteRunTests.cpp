// The secure delete's run without a window: against a drive-wiping server of
// the test's own that journals every call (and wipes nothing), and once
// against the real server (Tracewipe.dll beside the test) with a drive the
// machine does not have, so that nothing of the machine is wiped there either.
#include "suite/modules/privacytools/SecureDeleteRun.h"
#include "classlib/Collections.h"
#include "foundation/VariantStrings.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

using suite::CSecureDeleteRun;
using suite::SecureDeleteOutcome;
using End = SecureDeleteOutcome::End;

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Every call of the run, in order, one text.
struct Journal {
    std::string text;
    void Add(const std::string& entry) { text += entry + ";"; }
};

class JournalSink : public IRunProgressSink {
public:
    explicit JournalSink(Journal& journal) : m_journal(journal) {}
    void ShowRunText(RunLine line, const CString& text) override
    {
        m_journal.Add((line == RunLine::Status ? "status " : "count ") + Narrow(text.GetString()));
    }

private:
    Journal& m_journal;
};

// The server's wipe "runs" for runningPolls questions, then has wiped and not
// wiped what it was told; onDrives runs when it is handed the drives.
class FakeWipeServer : public suite::IDriveWipeServer {
public:
    explicit FakeWipeServer(Journal& journal) : m_journal(journal) {}

    HRESULT startResult = S_OK;
    int runningPolls = 0;
    LONG wiped = 0, notWiped = 0;
    bool pollsFail = false;
    std::function<void()> onDrives;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != suite::kDriveWipeInterface)
            return *object = nullptr, E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            m_journal.Add("server released");
        return left;
    }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP Place7() override { return E_NOTIMPL; }
    STDMETHODIMP Place8() override { return E_NOTIMPL; }
    STDMETHODIMP Place9() override { return E_NOTIMPL; }
    STDMETHODIMP Place10() override { return E_NOTIMPL; }
    STDMETHODIMP Start() override
    {
        m_journal.Add("start");
        return startResult;
    }
    STDMETHODIMP GetWipeState(BYTE*) override { return E_NOTIMPL; }
    STDMETHODIMP GetLastWipe(BYTE* running, LONG* wipedOut, LONG* notWipedOut) override
    {
        m_journal.Add("last wipe");
        if (pollsFail)
            return E_FAIL;
        *running = runningPolls > 0 ? 1 : 0;
        runningPolls = runningPolls > 0 ? runningPolls - 1 : 0;
        *wipedOut = *running ? 0 : wiped;
        *notWipedOut = *running ? 0 : notWiped;
        return S_OK;
    }
    STDMETHODIMP Place14() override { return E_NOTIMPL; }
    STDMETHODIMP Place15() override { return E_NOTIMPL; }
    STDMETHODIMP Place16() override { return E_NOTIMPL; }
    STDMETHODIMP Place17() override { return E_NOTIMPL; }
    STDMETHODIMP Place18() override { return E_NOTIMPL; }
    STDMETHODIMP Place19() override { return E_NOTIMPL; }
    STDMETHODIMP Place20() override { return E_NOTIMPL; }
    STDMETHODIMP Place21() override { return E_NOTIMPL; }
    STDMETHODIMP Place22() override { return E_NOTIMPL; }
    STDMETHODIMP SetModeFlag(BYTE flag) override
    {
        m_journal.Add("mode " + std::to_string(flag));
        return S_OK;
    }
    STDMETHODIMP Place24() override { return E_NOTIMPL; }
    STDMETHODIMP SetDrives(VARIANT drives) override
    {
        CStringArray names;
        std::string listed;
        if (VariantToStringArray(drives, names) == 0)
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                listed += (i ? "," : "") + Narrow(static_cast<LPCWSTR>(names[i]));
        m_journal.Add("drives " + listed);
        if (onDrives)
            onDrives();
        return S_OK;
    }

    ULONG References() const { return m_references; }

private:
    Journal& m_journal;
    std::atomic<ULONG> m_references{0};
};

// The coordinator: nothing is called on it but its release.
class FakeCoordinator : public IUnknown {
public:
    explicit FakeCoordinator(Journal& journal) : m_journal(journal) {}
    STDMETHODIMP QueryInterface(REFIID, void** object) override { return *object = nullptr, E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            m_journal.Add("coordinator released");
        return left;
    }

private:
    Journal& m_journal;
    std::atomic<ULONG> m_references{0};
};

// The wait without a window: each question journalled, onPoll run first.
class JournalWaiter : public suite::IWipeWaiter {
public:
    explicit JournalWaiter(Journal& journal) : m_journal(journal) {}
    std::function<void()> onPoll;
    void WaitForEnd(const std::function<bool()>& ended) override
    {
        m_journal.Add("wait");
        for (int asked = 0; asked < 100; ++asked) {
            if (onPoll)
                onPoll();
            if (ended())
                return;
        }
        m_journal.Add("never ended");
    }

private:
    Journal& m_journal;
};

class SecureDeleteRunTest : public ::testing::Test {
protected:
    Journal m_journal;
    JournalSink m_sink{m_journal};
    JournalWaiter m_waiter{m_journal};
    CStopToken m_stop;
    FakeWipeServer m_server{m_journal};
    FakeCoordinator m_coordinator{m_journal};
    HRESULT m_serverMade = S_OK, m_coordinatorMade = S_OK;

    suite::DriveWipeObjects Objects()
    {
        return {[this](suite::IDriveWipeServer** server) {
                    m_journal.Add("make server");
                    *server = nullptr;
                    if (SUCCEEDED(m_serverMade))
                        m_server.QueryInterface(suite::kDriveWipeInterface, reinterpret_cast<void**>(server));
                    return m_serverMade;
                },
                [this](IUnknown** coordinator) {
                    m_journal.Add("make coordinator");
                    *coordinator = SUCCEEDED(m_coordinatorMade) ? (m_coordinator.AddRef(), &m_coordinator) : nullptr;
                    return m_coordinatorMade;
                }};
    }
    SecureDeleteOutcome Run(const std::vector<std::wstring>& drives, bool enabled = true)
    {
        return CSecureDeleteRun(m_stop, m_sink, m_waiter, Objects()).Run(drives, enabled);
    }
};

// The steps in order: both objects made, the flag cleared and set, the drives
// handed over in list order, the wipe started and waited for (what it wipes
// on the status line), then the flag cleared and both objects let go, and
// how it ended on the status line.
TEST_F(SecureDeleteRunTest, StepsInOrderWithWhatTheRunDoesOnTheStatusLine)
{
    m_server.runningPolls = 2;
    m_server.wiped = 2;
    const SecureDeleteOutcome outcome = Run({L"C:", L"E:"});
    EXPECT_EQ(End::Done, outcome.end);
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(2, outcome.wipe.wiped);
    EXPECT_EQ("make server;make coordinator;mode 0;mode 1;drives C:,E:;start;"
              "status Wiping the free space of the drives C:, E:;wait;last wipe;last wipe;last wipe;"
              "mode 0;server released;coordinator released;status Excute Success;",
              m_journal.text);
    EXPECT_EQ(0u, m_server.References());
}

// A stop before the wipe starts keeps it from starting, and the objects made
// are let go; once the server wipes, its wipe is waited for to its end and
// reported as it ended.
TEST_F(SecureDeleteRunTest, AStopBeforeTheWipeKeepsItFromStartingAndAStartedWipeIsWaitedFor)
{
    m_server.onDrives = [&] { m_stop.Request(); };
    EXPECT_EQ(End::Stopped, Run({L"C:"}).end);
    EXPECT_EQ("make server;make coordinator;mode 0;mode 1;drives C:;mode 0;server released;coordinator released;",
              m_journal.text);

    m_journal.text.clear();
    EXPECT_EQ(End::Stopped, Run({L"C:"}).end);
    EXPECT_EQ("", m_journal.text) << "a stop asked before the run makes nothing";

    m_stop.Clear();
    m_journal.text.clear();
    m_server.onDrives = nullptr;
    m_server.runningPolls = 3;
    m_server.wiped = 1;
    m_waiter.onPoll = [&] { m_stop.Request(); };
    const SecureDeleteOutcome outcome = Run({L"C:"});
    EXPECT_EQ(End::Done, outcome.end);
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ("make server;make coordinator;mode 0;mode 1;drives C:;start;status Wiping the free space of the drives C:;"
              "wait;last wipe;last wipe;last wipe;last wipe;mode 0;server released;coordinator released;"
              "status Excute Success;",
              m_journal.text);
}

// Failures are reported as failures: a server or coordinator that cannot be
// made (nothing runs, the coordinator not even tried without the server), a
// wipe that does not start, a server that cannot say what it did, a wipe of
// some of the drives only, and a wipe the user's flag did not allow.
TEST_F(SecureDeleteRunTest, FailuresAreReportedAsFailures)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool enabled;
        End end;
        const char* journal;
    } cases[] = {
        {"no server", [&] { m_serverMade = REGDB_E_CLASSNOTREG; }, true, End::ServerMissing,
         "make server;status TWDriveOps Object Creation Failed. Please Reinstall the product!!;"},
        {"no coordinator", [&] { m_coordinatorMade = REGDB_E_CLASSNOTREG; }, true, End::CoordinatorMissing,
         "make server;make coordinator;mode 0;server released;status Create Instance Failed For Tracewipe.;"},
        {"not started",
         [&] {
             m_server.startResult = S_FALSE;
             m_server.notWiped = 2;
         },
         true, End::Done,
         "make server;make coordinator;mode 0;mode 1;drives C:,E:;start;last wipe;mode 0;server released;"
         "coordinator released;status The free space of the drives chosen could not be wiped.;"},
        {"no answer",
         [&] {
             m_server.runningPolls = 1;
             m_server.pollsFail = true;
         },
         true, End::Done,
         "make server;make coordinator;mode 0;mode 1;drives C:,E:;start;status Wiping the free space of the drives "
         "C:, E:;wait;last wipe;mode 0;server released;coordinator released;status The drive-wiping server did not "
         "say what it did. The free space may not have been wiped.;"},
        {"one of two",
         [&] {
             m_server.wiped = 1;
             m_server.notWiped = 1;
         },
         true, End::Done,
         "make server;make coordinator;mode 0;mode 1;drives C:,E:;start;status Wiping the free space of the drives "
         "C:, E:;wait;last wipe;mode 0;server released;coordinator released;status The free space of 1 of the 2 "
         "drives chosen could not be wiped.;"},
        {"flag cleared",
         [&] {
             m_server.startResult = S_FALSE;
             m_server.notWiped = 2;
         },
         false, End::Done,
         "make server;make coordinator;mode 0;mode 0;drives C:,E:;start;last wipe;mode 0;server released;"
         "coordinator released;status The free space of the drives chosen could not be wiped.;"},
    };
    for (const Case& c : cases) {
        m_journal.text.clear();
        m_serverMade = m_coordinatorMade = S_OK;
        m_server.startResult = S_OK;
        m_server.runningPolls = 0;
        m_server.pollsFail = false;
        m_server.wiped = m_server.notWiped = 0;
        c.arrange();
        const SecureDeleteOutcome outcome = Run({L"C:", L"E:"}, c.enabled);
        EXPECT_EQ(c.end, outcome.end) << c.what;
        EXPECT_FALSE(outcome.Succeeded()) << c.what;
        EXPECT_EQ(c.journal, m_journal.text) << c.what;
    }
}

// The real server through its registered class: a drive the machine does not
// have is refused, so the wipe does not start, and the run says so.
TEST(SecureDeleteRunOnTheServer, ADriveTheMachineLacksIsReportedAsNotWiped)
{
    HMODULE servers = ::LoadLibraryW((std::wstring(testsupport::ProgramFolder().GetString()) + L"Tracewipe.dll").c_str());
    ASSERT_NE(nullptr, servers);
    auto registerServers = reinterpret_cast<HRESULT(__stdcall*)()>(
        reinterpret_cast<void*>(::GetProcAddress(servers, "DllRegisterServer")));
    ASSERT_EQ(S_OK, registerServers());
    ::FreeLibrary(servers);
    const DWORD present = ::GetLogicalDrives();
    wchar_t absent = 0;
    for (int i = 25; i >= 3 && !absent; --i)
        if (!(present & (1u << i)))
            absent = static_cast<wchar_t>(L'A' + i);
    ASSERT_NE(0, absent);

    Journal journal;
    JournalSink sink(journal);
    JournalWaiter waiter(journal);
    CStopToken stop;
    const SecureDeleteOutcome outcome = CSecureDeleteRun(stop, sink, waiter).Run({std::wstring(1, absent) + L":"}, true);
    EXPECT_EQ(End::Done, outcome.end);
    EXPECT_TRUE(outcome.wipe.answered);
    EXPECT_EQ(0, outcome.wipe.wiped);
    EXPECT_EQ(1, outcome.wipe.notWiped);
    EXPECT_EQ("status The free space of the drives chosen could not be wiped.;", journal.text);
}

} // namespace
