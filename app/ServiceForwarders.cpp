// The forwarders of the windows' privileged requests to the service link.
#include "app/VantorelApp.h"
#include "app/startup/ServiceAvailability.h"
#include "foundation/logs/Log.h"

// The template's body lives in this source file, so the forwarders that use it must stay here too.
// The request runs before this method returns, which is why the lambdas may capture their caller's
// parameters by reference.
template <class Request>
BYTE CVantorelApp::ForwardToService(LPCWSTR operation, Request&& request)
{
    // When the service is down the request is not run at all, so output parameters such as
    // sizeBefore or sequence keep what the caller put in them. A caller cannot tell this 0 from a
    // 0 returned by the link; only the log line differs.
    if (!IsServiceRunning(kSuiteServiceName)) {
        AddLogEntry(L"The service %s is not running: %s not sent", kSuiteServiceName, operation);
        return 0;
    }
    return request();
}

BYTE CVantorelApp::CheckBackupSpaceUsingService()
{
    // This request has no text to pass, so it goes out as a bare command number, unlike the folder
    // requests below.
    return ForwardToService(L"CheckBackupSpaceUsingService", [&] { return m_ipcMgr.CommandUsingService(8); });
}

BYTE CVantorelApp::DefragUsingService(UINT64* sizeBefore, UINT64* sizeAfter, UINT64* percentSaved, BYTE mode)
{
    // The three size pointers are handed on unchecked and are filled, if at all, by the link
    // during this call.
    return ForwardToService(L"DefragUsingService", [&] {
        return m_ipcMgr.DefragUsingService(sizeBefore, sizeAfter, percentSaved, mode);
    });
}

BYTE CVantorelApp::RecoverUsingService(LPCWSTR key, LPCWSTR valueName, LPCWSTR data, int valueType,
                                       LPCWSTR backupFile)
{
    return ForwardToService(L"RecoverUsingService", [&] {
        return m_ipcMgr.RecoverUsingService(key, valueName, data, valueType, backupFile);
    });
}

BYTE CVantorelApp::CreateRestorePointUsingService(LPCWSTR description, CString& sequence, int& result)
{
    return ForwardToService(L"CreateRestorePointUsingService", [&] {
        return m_ipcMgr.RestorePointUsingService(description, sequence, result);
    });
}

BYTE CVantorelApp::InsertStartupEntryUsingService(LPCWSTR entry)
{
    // The startup entry and backup forwarders share ProcessUsingService; the number alone tells
    // the service what to do with the text. Here 1 inserts, 2 deletes and 3 exports, so a changed
    // number turns one request into another.
    return ForwardToService(L"InsertStartupEntryUsingService", [&] { return m_ipcMgr.ProcessUsingService(entry, 1); });
}

BYTE CVantorelApp::DeleteStartupEntryUsingService(LPCWSTR entry)
{
    return ForwardToService(L"DeleteStartupEntryUsingService", [&] { return m_ipcMgr.ProcessUsingService(entry, 2); });
}

BYTE CVantorelApp::ExportStartupEntriesUsingService(LPCWSTR file)
{
    return ForwardToService(L"ExportStartupEntriesUsingService", [&] { return m_ipcMgr.ProcessUsingService(file, 3); });
}

BYTE CVantorelApp::StartBackupUsingService(LPCWSTR folder)
{
    // The backup requests continue the same numbering: 9 starts, 10 restores and 11 deletes, each
    // with the folder as its text.
    return ForwardToService(L"StartBackupUsingService", [&] { return m_ipcMgr.ProcessUsingService(folder, 9); });
}

BYTE CVantorelApp::RestoreBackupUsingService(LPCWSTR folder)
{
    return ForwardToService(L"RestoreBackupUsingService", [&] { return m_ipcMgr.ProcessUsingService(folder, 10); });
}

BYTE CVantorelApp::DeleteBackupUsingService(LPCWSTR folder)
{
    return ForwardToService(L"DeleteBackupUsingService", [&] { return m_ipcMgr.ProcessUsingService(folder, 11); });
}
