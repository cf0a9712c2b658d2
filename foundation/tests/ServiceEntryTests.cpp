// The service entry through the service control manager: TestService.exe,
// laid next to the test program, is registered, started and stopped as a
// service of its own process. The test process keeps Wine's session alive
// for the service while it runs.
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A handle of the service control manager, closed with the object.
class ScHandle {
public:
    explicit ScHandle(SC_HANDLE handle) : m_handle(handle) {}
    ~ScHandle()
    {
        if (m_handle)
            CloseServiceHandle(m_handle);
    }
    ScHandle(const ScHandle&) = delete;
    ScHandle& operator=(const ScHandle&) = delete;
    operator SC_HANDLE() const { return m_handle; }

private:
    SC_HANDLE m_handle;
};

// TestService.exe registered under a name of its own, with the events its
// worker answers on; stopped if need be and deleted at the end.
class ServiceEntryTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_name = UniqueName(L"VtrTestService");
        // The handle members have no initialisers and hold garbage until here; TearDown tells a
        // missing event from a real one by null.
        for (HANDLE* event : {&m_request, &m_busy, &m_finish, &m_done})
            *event = nullptr;
        // The events exist before the service is registered, so a worker that starts finds them
        // whatever the timing.
        m_request = Event(L"_REQUEST");
        m_busy = Event(L"_BUSY");
        m_finish = Event(L"_FINISH");
        m_done = Event(L"_DONE");
        CString binary = ProgramFolder() + L"TestService.exe " + m_name;
        std::string output;
        // sc.exe takes the option and its value as separate arguments, hence the space after
        // binPath=; the quotes keep the program and its argument, the unique name, one value.
        ASSERT_EQ(0, Sc(L"create " + m_name + L" binPath= \"" + binary + L"\"", &output)) << output;
    }

    void TearDown() override
    {
        // Frees a worker that a failed test left inside a request; the stop waits for that
        // request, so without this signal it would stay pending through the wait below.
        SetEvent(m_finish);
        // A status that cannot be read comes back as 0, which is not SERVICE_STOPPED either, so
        // this path is then taken too and may wait its full ten seconds.
        if (State() != SERVICE_STOPPED) {
            ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
            ScHandle service(OpenServiceW(manager, m_name, SERVICE_STOP));
            SERVICE_STATUS status{};
            ControlService(service, SERVICE_CONTROL_STOP, &status);
            WaitForState(SERVICE_STOPPED, 10000);
        }
        std::string output;
        // Comes after the stop, and after the block has closed its handles, because the control
        // manager keeps a deleted service registered while it runs or has open handles.
        EXPECT_EQ(0, Sc(L"delete " + m_name, &output)) << output;
        for (HANDLE event : {m_request, m_busy, m_finish, m_done})
            if (event)
                CloseHandle(event);
    }

    HANDLE Event(LPCWSTR suffix) { return CreateEventW(nullptr, FALSE, FALSE, L"Global\\" + m_name + suffix); }

    static int Sc(const CString& arguments, std::string* output)
    {
        return RunProgram(L"sc.exe " + arguments, output, 30000);
    }

    // Opens fresh handles for each query. The valid service states start at 1, so the 0 given on
    // failure matches no state a test waits for.
    SERVICE_STATUS Status()
    {
        SERVICE_STATUS status{};
        ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        ScHandle service(OpenServiceW(manager, m_name, SERVICE_QUERY_STATUS));
        if (!QueryServiceStatus(service, &status))
            status.dwCurrentState = 0;
        return status;
    }
    DWORD State() { return Status().dwCurrentState; }

    // The state once it is wanted, or the last one seen after timeoutMs.
    DWORD WaitForState(DWORD wanted, DWORD timeoutMs)
    {
        ULONGLONG end = GetTickCount64() + timeoutMs;
        DWORD state = State();
        while (state != wanted && GetTickCount64() < end) {
            Sleep(20);
            state = State();
        }
        return state;
    }

    void Start()
    {
        std::string output;
        ASSERT_EQ(0, Sc(L"start " + m_name, &output)) << output;
        // sc.exe returns as soon as the start is accepted, possibly with the service still
        // pending, so the running state has to be waited for.
        ASSERT_EQ(static_cast<DWORD>(SERVICE_RUNNING), WaitForState(SERVICE_RUNNING, 10000));
    }

    CString m_name;
    HANDLE m_request, m_busy, m_finish, m_done;
};

} // namespace

TEST_F(ServiceEntryTest, StartsRunningAcceptingStopAndAnswersAnInterrogation)
{
    Start();
    SERVICE_STATUS status = Status();
    EXPECT_EQ(static_cast<DWORD>(SERVICE_WIN32_OWN_PROCESS), status.dwServiceType);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_ACCEPT_STOP), status.dwControlsAccepted);
    EXPECT_EQ(0u, status.dwWin32ExitCode);
    EXPECT_EQ(0u, status.dwCheckPoint);
    EXPECT_EQ(0u, status.dwWaitHint);

    ScHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    ScHandle service(OpenServiceW(manager, m_name, SERVICE_INTERROGATE));
    SERVICE_STATUS interrogated{};
    ASSERT_TRUE(ControlService(service, SERVICE_CONTROL_INTERROGATE, &interrogated)) << GetLastError();
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), interrogated.dwCurrentState);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_RUNNING), State()) << "an interrogation changes nothing";
}

TEST_F(ServiceEntryTest, AStopWaitsForTheRequestInProgress)
{
    Start();
    SetEvent(m_request);
    // The stop may be sent only once the worker is inside the request; sent earlier it could find
    // the worker idle and end the service at once.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_busy, 10000)) << "the worker took the request";

    std::string output;
    EXPECT_EQ(0, Sc(L"stop " + m_name, &output)) << output;
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOP_PENDING), WaitForState(SERVICE_STOP_PENDING, 5000));
    SERVICE_STATUS pending = Status();
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOP_PENDING), pending.dwCurrentState) << "while the request runs";
    // A service that is stopping takes no further controls, and its wait hint tells the control
    // manager how long to expect before the next report.
    EXPECT_EQ(0u, pending.dwControlsAccepted);
    EXPECT_NE(0u, pending.dwWaitHint);
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(m_done, 0));

    SetEvent(m_finish);
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), WaitForState(SERVICE_STOPPED, 10000));
    // No waiting time is given: m_done has to be set already when the stopped state is seen.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_done, 0)) << "stopped only after the request completed";
    EXPECT_EQ(0u, Status().dwWin32ExitCode);
}

TEST_F(ServiceEntryTest, AStopWithoutARequestEnds)
{
    Start();
    std::string output;
    EXPECT_EQ(0, Sc(L"stop " + m_name, &output)) << output;
    EXPECT_EQ(static_cast<DWORD>(SERVICE_STOPPED), WaitForState(SERVICE_STOPPED, 10000));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(m_done, 0)) << "no request ran";
}
