// The lock of the recover databases and backup index files, shared by the
// main program and the service: a named mutex in the global namespace with
// the service link's security (the interactive user's programs and the
// service may both open it). Held for the life of the object.
#pragma once
#include "classlib/Afx.h"
#include "foundation/handles/KernelHandle.h"
#include <memory>
#include <utility>
#include <vector>

// The mutex itself, made or opened once for as many takes as its owner makes
// (a clean run takes it for a short run of removals at a time, so that
// another program may write between two runs).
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

    // The record files a writer keeps open while it holds the lock
    // (CRecoverDatabase): opened and checked at the first record of a hold,
    // used for the next records of the same hold, closed before the mutex is
    // given back. Nobody else writes them meanwhile: the other programs wait
    // for the lock, and the files are open to no one else. A second lock
    // taken on this thread during the hold closes them first, since what it
    // guards opens the files by name. Null when path is not kept.
    HANDLE KeptFile(const CString& path) const;
    // Keeps file open for path (not kept yet) for the rest of the hold when
    // this lock keeps files, that is when it is the first lock its thread
    // holds (file is left empty then); gives the handle to use either way.
    HANDLE KeepFile(const CString& path, KernelHandle& file) const;
    // Closes what is kept for path (to be opened by name again).
    void CloseKeptFile(const CString& path) const;

private:
    void Take(const CRecoverDatabaseMutex& mutex, DWORD waitMs);
    void CloseKeptFiles() const;

    std::unique_ptr<CRecoverDatabaseMutex> m_own;
    HANDLE m_mutex = nullptr;
    bool m_held = false;
    mutable std::vector<std::pair<CString, KernelHandle>> m_kept;
};
