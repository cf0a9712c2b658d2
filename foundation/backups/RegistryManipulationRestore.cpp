// CRegistryManipulation: the restore of a backup at the next start of Windows.
#include "foundation/backups/RegistryManipulation.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/backups/PendingMoves.h"

// Per hive, in this order at the next start: the copy replaces the hive file,
// then a spare copy made now takes the copy's name, so the backup folder keeps
// its ".bk" files. All registrations stand or none: a hive file replaced while
// another's replacement is missing would leave a registry of two backups.
BYTE CRegistryManipulation::RestoreBackUp(LPCWSTR backupFolder)
{
    return Guarded({L"CRegistryManipulation::RestoreBackUp"}, BYTE(0), [&]() -> BYTE {
        CPendingMoveBatch batch;
        for (const HIVE_RECORD& hive : m_hives) {
            if (hive.strFilePath.IsEmpty() || hive.strKeyName.IsEmpty())
                continue;
            CString copy = GetBackupFilePath(backupFolder, hive.strKeyName);
            if (!IsFile(copy))
                continue;
            CString spare = copy + L".bak";
            if (!CopyFileW(copy, spare, FALSE)) {
                DWORD error = GetLastError();
                LogFailure(L"Error caught in CRegistryManipulation::RestoreBackUp > " + spare, error);
                return 0;
            }
            batch.Made(spare);
            if (!MoveAFile(copy, hive.strFilePath))
                return 0;
            batch.Registered(copy, hive.strFilePath);
            if (!MoveAFile(spare, copy))
                return 0;
            batch.Registered(spare, copy);
        }
        if (batch.IsEmpty())
            return 0;
        // A registration that Windows did not keep would leave a restore of some hives only.
        if (!batch.AllRegistered()) {
            AddLogEntry(L"Error caught in CRegistryManipulation::RestoreBackUp > a move for the next start is missing");
            return 0;
        }
        batch.Commit();
        return 1;
    });
}

BOOL CRegistryManipulation::MoveAFile(LPCWSTR existing, LPCWSTR newName)
{
    return Guarded({L"CRegistryManipulation::MoveAFile"}, FALSE, [&]() -> BOOL {
        if (MoveFileExW(existing, newName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT))
            return TRUE;
        DWORD error = GetLastError();
        LogFailure(CString(L"Error caught in CRegistryManipulation::MoveAFile > ") + existing, error);
        return FALSE;
    });
}
