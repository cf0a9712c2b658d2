// What the removals of one clean run share, made once for the run rather
// than once a removal:
//  - the recover database lock's mutex, opened once and taken for each
//    removal (another program may still write between two removals);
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

class CSystemScanner;

class CRemovalSession {
public:
    CRemovalSession();
    ~CRemovalSession();
    CRemovalSession(const CRemovalSession&) = delete;
    CRemovalSession& operator=(const CRemovalSession&) = delete;

    // The mutex, opened at its first use.
    const CRecoverDatabaseMutex& Mutex();

    // root\subKey held for a check and the removal that follows it, as
    // reglinks::OpenUnlinkedKey gives it: the session's key when it holds
    // that one with that access and it still has its name, else opened now.
    // Owned by the session until the next call or its end.
    HKEY HoldUnlinkedKey(HKEY root, const CString& subKey, REGSAM access, bool& linked);

    // Closes the key held (a service keeps no key of a user's hive open
    // between two requests).
    void ReleaseHeldKey();
    // Forgets everything: the next removal opens and looks afresh.
    void Reset();

    // Whether there is room on the system drive for the records
    // (CBackupFiles::HasRoomForRecords), looked at again when the last look
    // is a moment old or found too little.
    bool HasRoomForRecords();

private:
    std::unique_ptr<CRecoverDatabaseMutex> m_mutex;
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
