// The order of one removal, shared by the removals of CWorm: the records of
// an entry are written before the entry goes, so that no kill or failure
// between the steps can leave an entry removed without a way back.
//   1. the records can be kept at all (no line break or NUL, room on the drive)
//   2. the backup is taken and flushed, the SHA-256 of the bytes the backup
//      step wrote (never read back from the backup folder, which every user
//      may write) kept in the record
//   3. the recover record is appended to NewRecoverDB.db, then the backup
//      index record to the clean run's index file, each flushed
//   4. the entry is removed; when that fails, both records are taken back and
//      the backup is deleted
// A removal runs under the recover database lock from the test of whether the
// entry is there to its last step, so that two programs cleaning at once
// never both remove and record one entry. A record whose entry is still there
// (a kill after step 3) is harmless to recover: it puts back what is there.
#pragma once
#include "engine/undo/RemovalSession.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include <functional>
#include <memory>

class CWorm;

namespace wormrecords {

// The lock a removal holds, the hold of the item's removal session (one of
// its own when the item has none, given back with the removal's end); a
// removal that cannot take it is refused.
class CRemovalLock {
public:
    explicit CRemovalLock(CWorm& item);
    CRemovalLock(const CRemovalLock&) = delete;
    CRemovalLock& operator=(const CRemovalLock&) = delete;
    bool Held() const { return m_use.lock.Held(); }
    const CRecoverDatabaseLock& Lock() const { return m_use.lock; }
    CRemovalSession& Session() { return *m_session; }

private:
    // One use of the session's lock, ended however the removal ends (also
    // when what follows its start in the constructor throws).
    struct LockUse {
        explicit LockUse(CRemovalSession& session) : session(session), lock(session.Lock()) {}
        ~LockUse() { session.LockDone(); }
        LockUse(const LockUse&) = delete;
        LockUse& operator=(const LockUse&) = delete;
        CRemovalSession& session;
        const CRecoverDatabaseLock& lock;
    };

    std::unique_ptr<CRemovalSession> m_own;
    CRemovalSession* m_session;
    LockUse m_use;
};

// Whether the records of a removal can be written at all: no line break or
// NUL in a text, and room for them on the system drive. Logs why not.
bool CanKeep(const CRecoverRecord& record, CRemovalSession& session);

struct RemovalSteps {
    // Takes the backup and names it and its digest in the record (left "-"
    // when the record text is the backup); false when none could be taken.
    std::function<bool(CRecoverRecord& record)> backup;
    // Removes the entry; false when it is still there (anything removed part
    // way has been put back).
    std::function<bool(const CRecoverRecord& record)> remove;
    // Deletes the backup that this removal made.
    std::function<void(const CRecoverRecord& record)> dropBackup;
};

// Runs steps 1 to 4 for the item's entry: 1 when the entry is gone and both
// records are kept, else 0 with nothing changed (a log line says why).
// Runs them under the lock the removal holds.
BYTE RemoveRecorded(CWorm& item, CRemovalLock& lock, CRecoverRecord record, const RemovalSteps& steps);

} // namespace wormrecords
