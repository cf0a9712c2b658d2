#include "app/AppServiceRemover.h"
#include "app/VantorelApp.h"
#include "app/startup/ServiceAvailability.h"
#include "foundation/logs/Log.h"

RemovalAnswer CAppServiceRemover::Quarantine(const CString& key, const CString& value, const CString& data,
                                             BYTE childFlag, const CString& categoryName, BYTE secondFlag,
                                             const CString& backupPath)
{
    if (childFlag)
        return RemovalAnswer::Removed;
    if (!IsServiceRunning(kSuiteServiceName)) {
        AddLogEntry(L"The service %s is not running: QuarantineUsingService not sent", kSuiteServiceName);
        return RemovalAnswer::NoService;
    }
    return CLinkRemover(m_app.m_ipcMgr).Quarantine(key, value, data, childFlag, categoryName, secondFlag, backupPath);
}
