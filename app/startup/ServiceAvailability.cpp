/*
 * Asks the service control manager for one service's state, with only the rights this needs; a
 * failure at any step counts as not running, as does a service still starting.
 */
#include "app/startup/ServiceAvailability.h"
#include <winsvc.h>

bool IsServiceRunning(LPCWSTR serviceName)
{
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager)
        return false;
    bool running = false;
    if (SC_HANDLE service = OpenServiceW(manager, serviceName, SERVICE_QUERY_STATUS)) {
        SERVICE_STATUS status{};
        running = QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_RUNNING;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return running;
}
