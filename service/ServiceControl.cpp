/*
 * Hands the process to the control manager's dispatcher and runs the caller's start hook ahead of
 * ServiceMain. The hook and its context travel through globals, because a service entry receives
 * only its arguments, so both are set before the dispatcher connects.
 */
#include "service/ServiceControl.h"
#include "classlib/String.h"
#include "foundation/servicelink/ServiceEntry.h"

namespace {

void (*g_onStart)(void*) = nullptr;
void* g_startContext = nullptr;

void WINAPI StartingServiceMain(DWORD argc, LPWSTR* argv)
{
    if (g_onStart)
        g_onStart(g_startContext);
    ServiceMain(argc, argv);
}

} // namespace

CServiceControl::Dispatch CServiceControl::RunDispatcher(LPCWSTR name, void (*onStart)(void*), void* context)
{
    SetServiceName(name);
    g_onStart = onStart;
    g_startContext = context;
    CString serviceName = name;
    SERVICE_TABLE_ENTRYW table[] = {{serviceName.GetBuffer(), StartingServiceMain}, {nullptr, nullptr}};
    if (StartServiceCtrlDispatcherW(table))
        return Dispatch::Served;
    return GetLastError() == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT ? Dispatch::NotAService : Dispatch::Failed;
}
