// The service main function, the control handler and the orderly stop.
#include "foundation/servicelink/ServiceEntry.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include <mutex>
#include <vector>

namespace {

const DWORD kStartWaitHintMs = 3000;
// How often a stop that waits for its workers tells the control manager it
// is still making progress.
const DWORD kStopProgressMs = 2000;

// The process-wide state the two entry functions and the stop share.
struct ServiceState {
    std::mutex lock;
    CString name;
    SERVICE_STATUS status{};
    SERVICE_STATUS_HANDLE handle = nullptr;
    std::vector<HANDLE> workers;
};

ServiceState& State()
{
    static ServiceState state;
    return state;
}

// Sets the state, check point and wait hint and reports the status; the
// caller holds the lock. False when Windows refused the report.
bool ReportLocked(ServiceState& state, DWORD currentState, DWORD checkPoint, DWORD waitHint)
{
    state.status.dwCurrentState = currentState;
    state.status.dwCheckPoint = checkPoint;
    state.status.dwWaitHint = waitHint;
    return SetServiceStatus(state.handle, &state.status) != FALSE;
}

std::vector<HANDLE> TakeWorkers(ServiceState& state)
{
    std::lock_guard<std::mutex> hold(state.lock);
    std::vector<HANDLE> workers;
    workers.swap(state.workers);
    return workers;
}

// Waits for every worker to end, telling the control manager every few
// seconds that the stop goes on, then reports the service stopped.
UINT FinishStop(LPVOID)
{
    Guarded({L"FinishStop"}, [&] {
        ServiceState& state = State();
        DWORD checkPoint = 1;
        for (HANDLE taken : TakeWorkers(state)) {
            const KernelHandle worker(taken);
            while (WaitForSingleObject(worker.Get(), kStopProgressMs) == WAIT_TIMEOUT) {
                std::lock_guard<std::mutex> hold(state.lock);
                ReportLocked(state, SERVICE_STOP_PENDING, ++checkPoint, 2 * kStopProgressMs);
            }
        }
        std::lock_guard<std::mutex> hold(state.lock);
        state.status.dwWin32ExitCode = NO_ERROR;
        ReportLocked(state, SERVICE_STOPPED, 0, 0);
    });
    return 0;
}

} // namespace

void SetServiceName(LPCWSTR name)
{
    Guarded({L"SetServiceName"}, [&] {
        std::lock_guard<std::mutex> hold(State().lock);
        State().name = name;
    });
}

CString GetServiceName()
{
    return Guarded({L"GetServiceName"}, CString(), [&] {
        std::lock_guard<std::mutex> hold(State().lock);
        return State().name;
    });
}

HANDLE ServiceStopEvent()
{
    static HANDLE stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return stopEvent;
}

void AddServiceWorker(HANDLE thread)
{
    Guarded({L"AddServiceWorker"}, [&] {
        HANDLE copy = nullptr;
        if (!DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0))
            return;
        std::lock_guard<std::mutex> hold(State().lock);
        State().workers.push_back(copy);
    });
}

void WINAPI ServiceMain(DWORD argc, LPWSTR* argv)
{
    Guarded({L"ServiceMain"}, [&] {
        ServiceState& state = State();
        std::lock_guard<std::mutex> hold(state.lock);
        state.status = SERVICE_STATUS{};
        state.status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
        state.status.dwCurrentState = SERVICE_START_PENDING;
        state.status.dwWaitHint = kStartWaitHintMs;
        state.handle = RegisterServiceCtrlHandlerW(state.name, ServiceControlHandler);
        if (!state.handle)
            return;
        if (!SetServiceStatus(state.handle, &state.status)) {
            state.status.dwWin32ExitCode = GetLastError();
            state.status.dwServiceSpecificExitCode = 0;
            ReportLocked(state, SERVICE_STOPPED, 0, 0);
            return;
        }
        state.status.dwControlsAccepted = SERVICE_ACCEPT_STOP;
        ReportLocked(state, SERVICE_RUNNING, 0, 0);
    });
}

void WINAPI ServiceControlHandler(DWORD control)
{
    Guarded({L"ServiceControlHandler"}, [&] {
        ServiceState& state = State();
        std::unique_lock<std::mutex> hold(state.lock);
        bool beginStop = control == SERVICE_CONTROL_STOP && state.status.dwCurrentState != SERVICE_STOP_PENDING &&
                         state.status.dwCurrentState != SERVICE_STOPPED;
        if (!beginStop) {
            SetServiceStatus(state.handle, &state.status);
            return;
        }
        state.status.dwWin32ExitCode = NO_ERROR;
        state.status.dwControlsAccepted = 0;
        ReportLocked(state, SERVICE_STOP_PENDING, 1, 2 * kStopProgressMs);
        hold.unlock();
        SetEvent(ServiceStopEvent());
        if (!KernelHandle(AfxBeginOwnedThread(FinishStop, nullptr)))
            FinishStop(nullptr);
    });
}
