// CRecoverDatabaseLock: create or open the mutex, take it, give it back.
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/logs/Log.h"
#include "foundation/servicelink/ServiceLinkSecurity.h"

CRecoverDatabaseLock::CRecoverDatabaseLock(LPCWSTR name, DWORD waitMs)
{
    CServiceLinkSecurity security;
    m_mutex = CreateMutexW(security.Attributes(), FALSE, name);
    if (!m_mutex)
        m_mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name);
    if (!m_mutex) {
        CString error;
        error.Format(L"%lu", GetLastError());
        engine::AddLogEntry(L"Failed to open the recover database lock %s, error %s", name, error);
        return;
    }
    DWORD wait = WaitForSingleObject(m_mutex, waitMs);
    // An owner that ended without releasing left whole records behind: every
    // write is one WriteFile.
    m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    if (!m_held)
        engine::AddLogEntry(L"Timed out waiting for the recover database lock %s", name);
}

CRecoverDatabaseLock::~CRecoverDatabaseLock()
{
    if (m_held)
        ReleaseMutex(m_mutex);
    if (m_mutex)
        CloseHandle(m_mutex);
}
