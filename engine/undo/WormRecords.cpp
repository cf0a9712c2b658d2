/*
 * Carries one removal through its backup, its records and the deletion, and undoes the finished
 * steps in reverse when a later one fails. The caller first takes a CRemovalLock, tests the entry
 * under it, then hands RemoveRecorded the callbacks that know how to back up and delete that kind
 * of entry. Both appends and their undoing use that same lock.
 */
#include "engine/undo/WormRecords.h"
#include "engine/undo/BackupFiles.h"
#include "engine/undo/StopPoint.h"
#include "engine/scan/Worm.h"
#include "foundation/logs/Log.h"

namespace wormrecords {

// The members are initialized in declaration order: m_use needs m_session, which may point into
// m_own. On the way out m_use ends first, so a session of its own has no user left when its
// destructor gives the lock back. A session of the item is borrowed and must outlive this object.
CRemovalLock::CRemovalLock(CWorm& item)
    : m_own(item.GetRemovalSession() ? nullptr : std::make_unique<CRemovalSession>()),
      m_session(item.GetRemovalSession() ? item.GetRemovalSession() : m_own.get()),
      m_use(*m_session)
{
    if (!Held())
        engine::AddLogEntry(L"Not removed, the recover database lock could not be taken");
}

bool CanKeep(const CRecoverRecord& record, CRemovalSession& session)
{
    if (!CRecoverDatabase::IsWritable(record))
        return false;
    if (!session.HasRoomForRecords()) {
        engine::AddLogEntry(L"Not removed, too little room on the system drive for its records: %s",
                            record.key + L"\\" + record.value);
        return false;
    }
    return true;
}

BYTE RemoveRecorded(CWorm& item, CRemovalLock& lock, CRecoverRecord record, const RemovalSteps& steps)
{
    const CString shown = record.key + L"\\" + record.value;
    if (!CanKeep(record, lock.Session()))
        return 0;
    // A backup step that fails must clean up after itself, as dropBackup is not called here.
    if (!steps.backup(record)) {
        engine::AddLogEntry(L"Not removed, the entry could not be backed up: %s", shown);
        return 0;
    }
    engine::StopPoint(L"backup");
    // Only for use once the backup step has succeeded, and after any written record was taken
    // back, so that no record is left naming a deleted backup. The text needs one %s for the
    // entry.
    auto refuse = [&](LPCWSTR why) -> BYTE {
        steps.dropBackup(record);
        engine::AddLogEntry(why, shown);
        return 0;
    };
    // The record proves the backup: a recover restores only the bytes it
    // names (the backup folder is open to every user, the records are not).
    // The backup step digests what it wrote itself: read back from the
    // backup folder, the bytes could already be a user's.
    if (record.backupFile != L"-" && record.backupHash.IsEmpty())
        return refuse(L"Not removed, its backup has no digest of the bytes written: %s");
    CRecoverDatabase::AppendReceipt recoverReceipt, indexReceipt;
    if (!CRecoverDatabase::AppendToRecoverDB(lock.Lock(), record, &recoverReceipt))
        return refuse(L"Not removed, its recover record could not be written: %s");
    engine::StopPoint(L"record");
    // An item without an index file counts as indexed. Its receipt then keeps an empty file name,
    // which the undoing below reads as nothing to take back.
    bool indexed = item.GetBackupDBFile().IsEmpty() ||
                   CRecoverDatabase::AppendToIndexFile(lock.Lock(), item.GetBackupDBFile(), record, &indexReceipt);
    if (!indexed) {
        CRecoverDatabase::TakeBack(lock.Lock(), recoverReceipt);
        return refuse(L"Not removed, its backup index record could not be written: %s");
    }
    engine::StopPoint(L"index");
    if (!steps.remove(record)) {
        if (!indexReceipt.file.IsEmpty())
            CRecoverDatabase::TakeBack(lock.Lock(), indexReceipt);
        CRecoverDatabase::TakeBack(lock.Lock(), recoverReceipt);
        return refuse(L"Not removed, the entry could not be deleted: %s");
    }
    engine::StopPoint(L"removed");
    return 1;
}

} // namespace wormrecords
