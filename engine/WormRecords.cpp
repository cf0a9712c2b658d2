/*
 * Guards the two ends of a removal: CanKeep runs before anything is deleted, KeepOrPutBack after
 * it. The recover record is written first, so it is the only one that may have to be taken back.
 */
#include "engine/WormRecords.h"
#include "engine/BackupFiles.h"
#include "engine/Worm.h"
#include "foundation/Log.h"

namespace wormrecords {

bool CanKeep(const CRecoverRecord& record)
{
    if (!CRecoverDatabase::IsWritable(record))
        return false;
    if (!CBackupFiles::HasRoomForRecords()) {
        engine::AddLogEntry(L"Not removed, too little room on the system drive for its records: %s",
                            record.key + L"\\" + record.value);
        return false;
    }
    return true;
}

BYTE KeepOrPutBack(CWorm& item, const CRecoverRecord& record, const std::function<void()>& putBack)
{
    if (item.WriteToRemoveDB(record.key, record.value, record.data, record.valueType, record.backupFile)) {
        // An item without a backup index file needs only the recover record, and that counts as
        // success.
        if (item.GetBackupDBFile().IsEmpty() ||
            item._WriteToBackupDB(record.key, record.value, record.data, record.valueType, record.backupFile))
            return 1;
        CRecoverDatabase::RemoveRecords({record});
    }
    engine::AddLogEntry(L"Put back, its recover records could not be written: %s", record.key + L"\\" + record.value);
    putBack();
    return 0;
}

} // namespace wormrecords
