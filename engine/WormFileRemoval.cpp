// CWorm's removals of files and folder trees. Each entry is deleted through
// a checked handle (CheckedDelete.h): a link put in the place of a file or
// folder between the walk and the deletion is never followed.
#include "engine/BackupFiles.h"
#include "engine/CheckedDelete.h"
#include "engine/RecoverDatabase.h"
#include "engine/Worm.h"
#include "engine/WormRecords.h"
#include "foundation/Guard.h"
#include "foundation/Log.h"

namespace {

// Deletes what the held folder holds (subfolders too with recurse); each
// subfolder is held in turn while its contents go.
void DeleteContents(CCheckedEntry& folder, const CString& path, bool recurse)
{
    folder.ForEachChild([&](const CString& name, DWORD attributes) {
        bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (CCheckedEntry::IsReparsePoint(attributes) || (isFolder && !recurse))
            return;
        CString childPath = path + L"\\" + name;
        CCheckedEntry child;
        if (!child.Open(childPath))
            return;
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
        if (path.Find(L'\\') < 0)
            return 0;
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            return 1;
        CRecoverRecord record{path, value, data, GetTypeID(), valueType, L"-"};
        if (!wormrecords::CanKeep(record))
            return 0;
        CCheckedEntry file;
        if (!file.Open(path) || (file.OriginalAttributes() & FILE_ATTRIBUTE_DIRECTORY))
            return 0;
        SYSTEMTIME now;
        GetLocalTime(&now);
        record.backupFile = CBackupFiles::NewFileBackupName(_GetBackupFolderPath(), now, path);
        if (!file.CopyTo(record.backupFile))
            return 0;
        DWORD attributes = file.OriginalAttributes();
        if (!file.SetArchiveOnly() || !file.Delete()) {
            if (file.IsOpen())
                file.SetAttributes(attributes);
            DeleteFileW(record.backupFile);
            return 0;
        }
        return wormrecords::KeepOrPutBack(*this, record, [&] {
            if (CopyFileW(record.backupFile, path, TRUE)) {
                SetFileAttributesW(path, attributes);
                DeleteFileW(record.backupFile);
            }
        });
    });
}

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
