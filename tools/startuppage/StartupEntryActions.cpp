/*
 * Carries out export, delete and insert either on a temporary CStartUpList or as a coded request
 * over the link, whose nonzero answer becomes TRUE.
 */
#include "tools/startuppage/StartupEntryActions.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "tools/startup/StartUpList.h"

BOOL CInProcessStartupActions::Export(const CString& reportPath)
{
    return CStartUpList().ExportStartUpEntries(reportPath, L"");
}

BOOL CInProcessStartupActions::Delete(const CString& entryText)
{
    return CStartUpList().DeleteStartupEntry(entryText, L"");
}

BOOL CInProcessStartupActions::Insert(const CString& entryText)
{
    return CStartUpList().InsertStartupEntry(entryText, L"");
}

BOOL CLinkStartupActions::Export(const CString& reportPath)
{
    return m_link.ProcessUsingService(reportPath, 3) != 0;
}

BOOL CLinkStartupActions::Delete(const CString& entryText)
{
    return m_link.ProcessUsingService(entryText, 2) != 0;
}

BOOL CLinkStartupActions::Insert(const CString& entryText)
{
    return m_link.ProcessUsingService(entryText, 1) != 0;
}

bool StartupWorkInProcess()
{
    // Either condition is enough, so the answer is false only for a standard user on Vista or
    // later.
    return CCPUInfo().IsAdmin() || !QRDIPCMgr::IsVistaOrLater();
}
