// CWorm's removals of files and folder trees. Each entry is deleted through
// a checked handle (CheckedDelete.h): a link put in the place of a file or
// folder between the walk and the deletion is never followed.
#include "engine/undo/BackupFiles.h"
#include "engine/undo/CheckedDelete.h"
#include "foundation/backups/RecoverDatabase.h"
#include "engine/scan/Worm.h"
#include "engine/undo/WormRecords.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"

namespace {

// Deletes what the held folder holds (subfolders too with recurse); each
// subfolder is held in turn while its contents go.
void DeleteContents(CCheckedEntry& folder, const CString& path, bool recurse)
{
    // Failures are not reported: a child that cannot be opened or deleted stays and the walk goes
    // on with the next one. Its parent then stays too, since Windows does not delete a folder that
    // still holds something.
    folder.ForEachChild([&](const CString& name, DWORD attributes) {
        bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (CCheckedEntry::IsReparsePoint(attributes) || (isFolder && !recurse))
            return;
        CString childPath = path + L"\\" + name;
        CCheckedEntry child;
        if (!child.Open(childPath))
            return;
        // Contents go before their folder, which must be empty to be deleted. Attributes are reset
        // before the deletion because Windows refuses to delete a read-only file.
        if (isFolder)
            DeleteContents(child, childPath, true);
        child.SetArchiveOnly();
        child.Delete();
    });
}

} // namespace

BYTE CWorm::__DeleteWinFile(const CString& path, const CString& value, const CString& data, int valueType)
{
    return EngineGuarded({L"CWorm::__DeleteWinFile: ", path}, BYTE(0), [&]() -> BYTE {
        // A bare name such as "a.tmp" would be looked up in the current directory, whatever that
        // is at the time.
        if (path.Find(L'\\') < 0)
            return 0;
        wormrecords::CRemovalLock lock(*this);
        if (!lock.Held())
            return 0;
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            return 1;
        // This one open entry serves the copy, the attribute changes and the deletion, so what is
        // backed up is the file that goes.
        CCheckedEntry file;
        if (!file.Open(path) || (file.OriginalAttributes() & FILE_ATTRIBUTE_DIRECTORY))
            return 0;
        const DWORD attributes = file.OriginalAttributes();
        wormrecords::RemovalSteps steps;
        steps.backup = [&](CRecoverRecord& record) {
            // RemoveRecorded does not call dropBackup when this step fails, so a partial copy is
            // deleted here. The record gets the file name only after the copy is whole and its
            // digest is set.
            SYSTEMTIME now;
            GetLocalTime(&now);
            CString name = CBackupFiles::ClaimFileBackupName(_GetBackupFolderPath(), now, path);
            if (name.IsEmpty())
                return false;
            if (!file.CopyTo(name, record.backupHash)) {
                DeleteFileW(name);
                return false;
            }
            record.backupFile = name;
            return true;
        };
        steps.dropBackup = [](const CRecoverRecord& record) {
            if (record.backupFile != L"-")
                DeleteFileW(record.backupFile);
        };
        // The attributes are already changed when the deletion fails, so the original ones are put
        // back to leave the file as it was found; that takes an entry that is still open.
        steps.remove = [&](const CRecoverRecord&) {
            if (file.SetArchiveOnly() && file.Delete())
                return true;
            if (file.IsOpen())
                file.SetAttributes(attributes);
            return false;
        };
        return wormrecords::RemoveRecorded(*this, lock, {path, value, data, GetTypeID(), valueType, L"-"}, steps);
    });
}

// Takes no lock, backup or record, unlike __DeleteWinFile. 1 means the walk is over or there was
// no folder to open, not that everything is gone.
BYTE CWorm::DeleteFolder(const CString& folder, BYTE recurse)
{
    return EngineGuarded({L"CInternetTempFileWorm::DeleteFolder"}, BYTE(0), [&]() -> BYTE {
        CCheckedEntry top;
        if (!top.Open(folder) || !(top.OriginalAttributes() & FILE_ATTRIBUTE_DIRECTORY))
            return 1;
        DeleteContents(top, CCheckedEntry::NormalPath(folder), recurse != 0);
        top.SetArchiveOnly();
        top.Delete();
        return 1;
    });
}
