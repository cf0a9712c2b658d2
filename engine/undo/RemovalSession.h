// What the removals of one clean run share, made once for the run rather
// than once a removal:
//  - the recover database lock, its mutex opened once and taken for a short
//    run of removals (about kHoldMs, or until EndHold), with the record
//    files it writes kept open for that run: another program may still write
//    between two runs. A caller gives it back with EndHold before it waits
//    on anything else (a message pump, the next request);
//  - the key the last value removal held, held again by the next removal of
//    a value of the same key while the key still has the very name the path
//    spells (a key renamed, deleted or reached through a link meanwhile is
//    opened and checked afresh);
//  - a look at the room left on the system drive, taken again after a
//    moment or at once when it found too little.
// The caller keeps a session for the run and gives it to the scanner
// (CSystemScanner::SetRemovalSession); a removal without one makes one of its
// own, which lasts that removal.
#pragma once
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/registry/RegistryKey.h"
#include <memory>
#include <optional>

class CSystemScanner;

class CRemovalSession {
public:
    CRemovalSession();
    ~CRemovalSession();
    CRemovalSession(const CRemovalSession&) = delete;
    CRemovalSession& operator=(const CRemovalSession&) = delete;

    // How long after its take a hold of the lock still serves the next
    // removal (a hold lasts that long and the removal under way then).
    static constexpr DWORD kHoldMs = 50;

    // The lock held for the next removal: the session's hold when it has one
    // younger than kHoldMs or a removal under way still uses it, else taken
    // now (the old one given back first, so that a program waiting for it
    // comes first). Check Held(). Each Lock() is ended with LockDone().
    const CRecoverDatabaseLock& Lock();
    void LockDone();
    // Gives the lock back (and closes the record files kept open).
    void EndHold();

    // root\subKey held for a check and the removal that follows it, as
    // reglinks::OpenUnlinkedKey gives it: the session's key when it holds
    // that one with that access and it still has its name, else opened now.
    // Owned by the session until the next call or its end.
    HKEY HoldUnlinkedKey(HKEY root, const CString& subKey, REGSAM access, bool& linked);

    // Whether the session holds root\subKey and it still has the name it had
    // when it was checked: then the path reaches it without a link, told by
    // one look at its name.
    bool HoldsUnlinked(HKEY root, const CString& subKey);

    // Closes the key held (a service keeps no key of a user's hive open
    // between two requests).
    void ReleaseHeldKey();
    // Forgets everything (the lock given back): the next removal opens and
    // looks afresh.
    void Reset();

    // Whether there is room on the system drive for the records
    // (CBackupFiles::HasRoomForRecords), looked at again when the last look
    // is a moment old or found too little.
    bool HasRoomForRecords();

private:
    const CRecoverDatabaseMutex& Mutex();

    std::unique_ptr<CRecoverDatabaseMutex> m_mutex;
    std::optional<CRecoverDatabaseLock> m_lock;
    DWORD m_lockTakenAt = 0;
    int m_lockUsers = 0;
    HKEY m_root = nullptr;
    CString m_subKey;
    REGSAM m_access = 0;
    CString m_heldName;
    RegistryKey m_held;
    bool m_hadRoom = false;
    DWORD m_roomLookedAt = 0;
};

// Gives a session to a scanner for the scope of a run and takes it back.
class CScopedRemovalSession {
public:
    CScopedRemovalSession(CSystemScanner& scanner, CRemovalSession& session);
    ~CScopedRemovalSession();
    CScopedRemovalSession(const CScopedRemovalSession&) = delete;
    CScopedRemovalSession& operator=(const CScopedRemovalSession&) = delete;

private:
    CSystemScanner& m_scanner;
};
