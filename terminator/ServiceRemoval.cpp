/*
 * Opens one service through the service control manager, asks it to stop, polls it until it has
 * stopped or the time is up, and deletes it if asked. The tick count is taken before the first
 * query and handed to the wait, so time spent on the stop request counts toward the limit too.
 */
#include "terminator/ServiceRemoval.h"
#include "foundation/handles/ServiceHandle.h"
#include <algorithm>

namespace {

constexpr DWORD kTimeLimitMs = 30000;
constexpr DWORD kAfterStopMs = 3000;
// A wait hint of 0 is read as this, so the loop never spins.
constexpr DWORD kShortestWaitMs = 100;

// Waits until the service reports stopped: true; false when a query fails or
// the time limit passes.
bool WaitUntilStopped(SC_HANDLE service, DWORD start, SERVICE_STATUS status)
{
    while (status.dwCurrentState != SERVICE_STOPPED) {
        // Unsigned subtraction, so the result stays right when the tick count wraps to 0.
        const DWORD spent = GetTickCount() - start;
        if (spent >= kTimeLimitMs)
            return false;
        // A hint of 60000 with 29000 ms spent sleeps 1000 ms. The check above keeps spent below
        // the limit, so this subtraction cannot wrap.
        Sleep(std::min(std::max(status.dwWaitHint, kShortestWaitMs), kTimeLimitMs - spent));
        if (!QueryServiceStatus(service, &status))
            return false;
    }
    return true;
}

} // namespace

bool StopAndDeleteService(LPCWSTR serviceName, bool deleteService)
{
    ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager)
        return false;
    ServiceHandle service(OpenServiceW(manager.Get(), serviceName, SERVICE_ALL_ACCESS));
    if (!service)
        return false;
    const auto markForDeletion = [&] {
        if (deleteService)
            DeleteService(service.Get());
    };
    const DWORD start = GetTickCount();
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service.Get(), &status)) {
        markForDeletion();
        return false;
    }
    if (status.dwCurrentState == SERVICE_STOPPED) {
        Sleep(kAfterStopMs);
        markForDeletion();
        return true;
    }
    // A service already stopping gets no second request, only the wait. A successful
    // ControlService refreshes status, so the wait starts from the state after the request.
    if (status.dwCurrentState != SERVICE_STOP_PENDING && !ControlService(service.Get(), SERVICE_CONTROL_STOP, &status)) {
        markForDeletion();
        return false;
    }
    const bool stopped = WaitUntilStopped(service.Get(), start, status);
    // A service that still runs can be marked as well: Windows removes it once it has stopped and
    // its handles are closed.
    markForDeletion();
    if (stopped)
        Sleep(kAfterStopMs);
    return stopped;
}
