// CRecoverDatabaseLock: create or open the mutex, take it, give it back.
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/logs/Log.h"
#include "foundation/servicelink/ServiceLinkSecurity.h"

namespace {

// The first lock this thread holds now: the one whose files are kept.
thread_local const CRecoverDatabaseLock* t_keeper = nullptr;

} // namespace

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
    if (!m_held) {
        engine::AddLogEntry(L"Timed out waiting for the recover database lock %s", mutex.Name());
        return;
    }
    m_mutex = mutex.Get();
    if (!t_keeper)
        t_keeper = this;
    else
        t_keeper->CloseKeptFiles();
}

CRecoverDatabaseLock::~CRecoverDatabaseLock()
{
    if (!m_held)
        return;
    CloseKeptFiles();
    if (t_keeper == this)
        t_keeper = nullptr;
    ReleaseMutex(m_mutex);
}

HANDLE CRecoverDatabaseLock::KeptFile(const CString& path) const
{
    for (const auto& [keptPath, file] : m_kept)
        if (keptPath.CompareNoCase(path) == 0)
            return file.Get();
    return nullptr;
}

HANDLE CRecoverDatabaseLock::KeepFile(const CString& path, KernelHandle& file) const
{
    // Only the thread's first lock keeps files: any other one is released
    // before it, and would close them while the first still holds the lock.
    if (!m_held || t_keeper != this || !file)
        return file.Get();
    m_kept.emplace_back(path, std::move(file));
    return m_kept.back().second.Get();
}

void CRecoverDatabaseLock::CloseKeptFile(const CString& path) const
{
    for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept)
        if (kept->first.CompareNoCase(path) == 0) {
            m_kept.erase(kept);
            return;
        }
}

void CRecoverDatabaseLock::CloseKeptFiles() const
{
    m_kept.clear();
}
