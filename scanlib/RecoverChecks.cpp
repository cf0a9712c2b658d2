#include "scanlib/RecoverChecks.h"
#include "engine/scan/EngineBuild.h"
#include "engine/undo/RecoverDatabase.h"
#include "foundation/Constants.h"
#include "foundation/files/PathLinks.h"
#include <windows.h>
#include <vector>

namespace hivecomb {

bool IsBackupInsideBackupFolder(const CString& backupFile)
{
    if (backupFile.Find(L"..") >= 0 || backupFile.Find(L'/') >= 0)
        return false;
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = GetFullPathNameW(backupFile, MAX_PATH * 2, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 2 || backupFile.CompareNoCase(full) != 0)
        return false;
    const CString folder = engine::FilesFolder() + CSTR_BACKUP_FOLDER + L"\\";
    if (backupFile.GetLength() <= folder.GetLength() || backupFile.Left(folder.GetLength()).CompareNoCase(folder) != 0)
        return false;
    // Only what lies below the product folder is looked at.
    return !HasLinkOnPath(backupFile, engine::FilesFolder().GetLength() - 1);
}

bool IsRecoverListRecord(const CString& key, const CString& value, const CString& data, int valueType,
                         const CString& backupFile)
{
    std::vector<CRecoverRecord> records;
    if (!CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, records))
        return false;
    for (const CRecoverRecord& record : records)
        if (record.key == key && record.value == value && record.data == data && record.valueType == valueType &&
            record.backupFile == backupFile)
            return backupFile == L"-" || IsBackupInsideBackupFolder(backupFile);
    return false;
}

} // namespace hivecomb
