/*
 * Lets the remover use the service link only while the service control manager reports the suite
 * service as running.
 */
#include "app/AppServiceRemover.h"
#include "app/VantorelApp.h"
#include "app/startup/ServiceAvailability.h"
#include "foundation/logs/Log.h"

CAppServiceRemover::CAppServiceRemover(CVantorelApp& app) : CLinkRemover(app.m_ipcMgr) {}

bool CAppServiceRemover::IsServiceThere()
{
    // The state is asked anew on each call, so a service that stops or starts between two calls is
    // noticed.
    if (IsServiceRunning(kSuiteServiceName))
        return true;
    AddLogEntry(L"The service %s is not running: QuarantineUsingService not sent", kSuiteServiceName);
    return false;
}
