// The lock of the recover databases and backup index files, shared by the
// main program and the service: a named mutex in the global namespace with
// the service link's security (the interactive user's programs and the
// service may both open it). Held for the life of the object.
#pragma once
#include "classlib/Afx.h"
#include <memory>

// The mutex itself, made or opened once for as many takes as its owner makes
// (a clean run takes it for each removal, so that another program may write
// between two).
class CRecoverDatabaseMutex {
public:
    explicit CRecoverDatabaseMutex(LPCWSTR name);
    ~CRecoverDatabaseMutex();
    CRecoverDatabaseMutex(const CRecoverDatabaseMutex&) = delete;
    CRecoverDatabaseMutex& operator=(const CRecoverDatabaseMutex&) = delete;

    // Null when it could not be made or opened (logged).
    HANDLE Get() const { return m_mutex; }
    const CString& Name() const { return m_name; }

private:
    CString m_name;
    HANDLE m_mutex = nullptr;
};

class CRecoverDatabaseLock {
public:
    // Waits at most waitMs for the mutex.
    static constexpr DWORD kDefaultWaitMs = 30000;
    explicit CRecoverDatabaseLock(LPCWSTR name, DWORD waitMs = kDefaultWaitMs);
    // Takes a mutex its owner keeps open.
    explicit CRecoverDatabaseLock(const CRecoverDatabaseMutex& mutex, DWORD waitMs = kDefaultWaitMs);
    ~CRecoverDatabaseLock();
    CRecoverDatabaseLock(const CRecoverDatabaseLock&) = delete;
    CRecoverDatabaseLock& operator=(const CRecoverDatabaseLock&) = delete;

    // False when the mutex could not be made or not taken within the timeout.
    bool Held() const { return m_held; }

private:
    void Take(const CRecoverDatabaseMutex& mutex, DWORD waitMs);

    std::unique_ptr<CRecoverDatabaseMutex> m_own;
    HANDLE m_mutex = nullptr;
    bool m_held = false;
};
