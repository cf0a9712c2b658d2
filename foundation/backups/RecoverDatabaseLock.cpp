// CRecoverDatabaseLock: create or open the mutex, take it, give it back.
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/logs/Log.h"
#include "foundation/servicelink/ServiceLinkSecurity.h"

CRecoverDatabaseMutex::CRecoverDatabaseMutex(LPCWSTR name) : m_name(name)
{
    CServiceLinkSecurity security;
    m_mutex = CreateMutexW(security.Attributes(), FALSE, name);
    if (!m_mutex)
        m_mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name);
    if (!m_mutex) {
        CString error;
        error.Format(L"%lu", GetLastError());
        engine::AddLogEntry(L"Failed to open the recover database lock %s, error %s", name, error);
    }
}

CRecoverDatabaseMutex::~CRecoverDatabaseMutex()
{
    if (m_mutex)
        CloseHandle(m_mutex);
}

CRecoverDatabaseLock::CRecoverDatabaseLock(LPCWSTR name, DWORD waitMs)
    : m_own(std::make_unique<CRecoverDatabaseMutex>(name))
{
    Take(*m_own, waitMs);
}

CRecoverDatabaseLock::CRecoverDatabaseLock(const CRecoverDatabaseMutex& mutex, DWORD waitMs)
{
    Take(mutex, waitMs);
}

void CRecoverDatabaseLock::Take(const CRecoverDatabaseMutex& mutex, DWORD waitMs)
{
    if (!mutex.Get())
        return;
    DWORD wait = WaitForSingleObject(mutex.Get(), waitMs);
    // An owner that ended without releasing left whole records behind: every
    // write is one WriteFile.
    m_held = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    if (m_held)
        m_mutex = mutex.Get();
    else
        engine::AddLogEntry(L"Timed out waiting for the recover database lock %s", mutex.Name());
}

CRecoverDatabaseLock::~CRecoverDatabaseLock()
{
    if (m_held)
        ReleaseMutex(m_mutex);
}
