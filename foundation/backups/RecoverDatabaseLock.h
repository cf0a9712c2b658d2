// The lock of the recover databases and backup index files, shared by the
// main program and the service: a named mutex in the global namespace with
// the service link's security (the interactive user's programs and the
// service may both open it). Held for the life of the object.
#pragma once
#include "classlib/Afx.h"

class CRecoverDatabaseLock {
public:
    // Waits at most waitMs for the mutex.
    static constexpr DWORD kDefaultWaitMs = 30000;
    explicit CRecoverDatabaseLock(LPCWSTR name, DWORD waitMs = kDefaultWaitMs);
    ~CRecoverDatabaseLock();
    CRecoverDatabaseLock(const CRecoverDatabaseLock&) = delete;
    CRecoverDatabaseLock& operator=(const CRecoverDatabaseLock&) = delete;

    // False when the mutex could not be made or not taken within the timeout.
    bool Held() const { return m_held; }

private:
    HANDLE m_mutex = nullptr;
    bool m_held = false;
};
