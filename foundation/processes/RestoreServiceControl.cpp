/*
 * Opens the service control manager, then one service, and runs a step on the service's handle.
 * Stopping and starting differ only in the step they pass to WithRestoreService, which skips it
 * when either handle cannot be opened.
 */
#include "foundation/processes/RestoreServiceControl.h"
#include "foundation/handles/ServiceHandle.h"

namespace {

LPCWSTR RestoreServiceName(BYTE xpService) { return xpService ? L"srservice" : L"VSS"; }

template <class Step>
void WithRestoreService(BYTE xpService, Step step)
{
    ServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    ServiceHandle service(manager ? OpenServiceW(manager.Get(), RestoreServiceName(xpService), SERVICE_ALL_ACCESS)
                                  : nullptr);
    if (service)
        step(service.Get());
}

} // namespace

void StopRestoreService(BYTE xpService)
{
    WithRestoreService(xpService, [](SC_HANDLE service) {
        SERVICE_STATUS status{};
        // This returns once the request is sent; the service may still be stopping.
        ControlService(service, SERVICE_CONTROL_STOP, &status);
    });
}

void StartRestoreService(BYTE xpService)
{
    WithRestoreService(xpService, [](SC_HANDLE service) { StartServiceW(service, 0, nullptr); });
}
