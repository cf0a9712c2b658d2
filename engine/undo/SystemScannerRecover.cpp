// The scan driver's removal of found entries and their recovery from the
// recover databases and the clean runs' backup index files.
#include "engine/scan/EngineBuild.h"
#include "engine/undo/BackupFiles.h"
#include "engine/scan/CategoryTable.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include "foundation/backups/RecoverFile.h"
#include "engine/undo/RecoverRestore.h"
#include "engine/scan/SystemScanner.h"
#include "engine/scan/WormList.h"
#include "engine/scan/WormListFactory.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include <memory>
#include <vector>


// Gives 1 when the entry is gone or flag1 is set, and 0 when the removal was refused or the name
// has no category. A registry removal that finds something other than the expected state sets
// differed in expected, which tells the caller this refusal from the others.
BYTE CSystemScanner::Quarantine(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                const CString& name, BYTE flag2, ExpectedEntryState* expected)
{
    return EngineGuarded({L"CSystemScanner::Quarantine"}, BYTE(0), [&]() -> BYTE {
        int id = _GetCategoryId(name);
        // The scan could not leave out what the user ignored in this category.
        if (id < 0 || IsIgnoreListUnreadable(id))
            return 0;
        // Tested after the category, so an unknown name gives 0 even with flag1 set; past that
        // test flag1 alone gives 1 and nothing is touched.
        if (flag1)
            return 1;
        std::unique_ptr<CWorm> item(CreateWorm(id, key, value, data, flag1, flag2));
        if (!item)
            return 0;
        item->SetBackupDBFile(m_strBackupDBFile);
        // Both pointers are borrowed for this one call and may be null: without an expected state
        // nothing is compared, and without a session the removal makes one of its own.
        item->SetExpectedState(expected);
        item->SetRemovalSession(m_pRemovalSession);
        return item->Quarantine();
    });
}

void CSystemScanner::UpdateRemoveDB(const CString& key, const CString& value, const CString& data,
                                    const CString& name, const CString& backupFile)
{
    EngineGuarded({L"CSystemScanner::UpdateRemoveDB"}, [&] {
        // The item only lends its type id and value type to the record; the entry itself is not
        // removed here. When no item can be made, a log line is all that is written.
        std::unique_ptr<CWorm> item(CreateWorm(_GetCategoryId(name), key, value, data, 1, m_byShowAdminIgnoreDb));
        if (!item) {
            engine::AddLogEntry(L"Unknow type of Worm: -1");
            return;
        }
        item->WriteToRemoveDB(key, value, data, item->GetValueType(), backupFile);
    });
}

BYTE CSystemScanner::LoadRecoverList()
{
    return EngineGuarded({L"CSystemScanner::LoadRecoverList"}, BYTE(0), [&]() -> BYTE {
        m_unreadableRecoverFiles.clear();
        m_unreadableRecoverRecords.clear();
        // The record's digest is not handed on: Recover later builds a record without one, and
        // CRecoverRestore looks it up in the databases.
        for (const CRecoverRecord& r : CRecoverDatabase::ReadAll(&m_unreadableRecoverFiles, &m_unreadableRecoverRecords))
            OnRecoverEntry(r.key, r.value, r.data, r.category, r.valueType, r.backupFile);
        // 0 means at least one file could not be read, although the entries that were read have
        // already been passed on; unreadable records alone still give 1.
        return m_unreadableRecoverFiles.empty();
    });
}

void CSystemScanner::LoadBackupList()
{
    EngineGuarded({L"CSystemScanner::LoadBackupList"}, [&] {
        CString folder = engine::FilesFolder();
        _ReadFromBackupDB(folder + L"BackupDB\\", m_arrOldBackupDBNames, 1);
        _ReadFromBackupDB(folder + L"NewBackupDB\\", m_arrNewBackupDBNames, 0);
    });
}

BYTE CSystemScanner::_ReadFromBackupDB(const CString& folder, const CStringArray& names, BYTE oldFormat)
{
    return EngineGuarded({L"CSystemScanner::_ReadFromBackupDB "}, BYTE(0), [&]() -> BYTE {
        // The flag sets the format and the line end together: five-line records end their lines
        // with a bare line feed, six-line ones with carriage return and line feed.
        auto format = oldFormat ? CRecoverDatabase::Format::Old5Lines : CRecoverDatabase::Format::New6Lines;
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            CString path = folder + names[i];
            CRecoverFile index(path, format, oldFormat ? L"\n" : L"\r\n");
            {
                // Held for the load alone, so it is given back before the backup folder is
                // searched and OnRecoverEntry is called.
                CRecoverDatabaseLock lock(CRecoverDatabase::MutexName());
                if (index.Load() != CRecoverFile::State::Loaded)
                    continue;
            }
            bool listed = false;
            for (const CRecoverRecord& r : index.Records()) {
                // One restorable record keeps the whole file: of three records with two spent, one
                // is listed and all three stay on disk.
                if (!CanStillRestore(r))
                    continue;
                OnRecoverEntry(r.key, r.value, r.data, r.category, r.valueType, r.backupFile);
                listed = true;
            }
            // A spent index file goes; one holding lines that are no record is
            // kept, since what it holds was not understood.
            if (!listed && index.IsWhole())
                DeleteFileW(path);
        }
        return 1;
    });
}

bool CSystemScanner::CanStillRestore(const CRecoverRecord& record)
{
    return EngineGuarded({L"CSystemScanner::CanStillRestore"}, false, [&] {
        // With a backup, the record is good while that file is in the backup folder. Only the last
        // part of the path counts: "C:\old\a.dat" is looked for as "a.dat", and a bare "a.dat" as
        // it stands.
        if (record.backupFile != L"-") {
            int slash = record.backupFile.ReverseFind(L'\\');
            return CWormList::FindFileInBackupFolder(slash < 0 ? record.backupFile : record.backupFile.Mid(slash + 1)) != 0;
        }
        // Without a backup, "-" as the value means a whole key, and the record holds nothing to
        // rebuild it from.
        if (record.value == L"-")
            return false;
        // A value kept as text is offered only while it is missing from the registry. The key
        // splits at its first backslash: "HKEY_CURRENT_USER\Software\X" gives the root's name and
        // "Software\X", and a root alone gives an empty subkey.
        int slash = record.key.Find(L'\\');
        HKEY root = nullptr;
        m_objRegistry.StringRoot2key(slash < 0 ? record.key : record.key.Left(slash), root);
        CString name = record.value == L"(Default)" ? CString() : record.value;
        return !m_objRegistry.ValueExists(slash < 0 ? CString() : record.key.Mid(slash + 1), name, root);
    });
}

BYTE CSystemScanner::Recover(const CString& key, const CString& value, const CString& data, int valueType,
                             const CString& backupFile)
{
    return CRecoverRestore::Restore(m_objRegistry, {key, value, data, CATEGORY_NONE, valueType, backupFile});
}

// Compares the name with each "*.dat" entry instead of building a path from it, so a wildcard or a
// folder part in the name cannot match some other file. The comparison is exact, including case.
BYTE CWormList::FindFileInBackupFolder(const CString& fileName)
{
    return EngineGuarded({L"CWormList::FindFileInBackupFolder()"}, BYTE(0), [&]() -> BYTE {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW(CBackupFiles::FolderPath() + L"\\*.dat", &entry);
        if (find == INVALID_HANDLE_VALUE)
            return 0;
        BYTE found = 0;
        do {
            CString name = entry.cFileName;
            if (name != L"." && name != L".." && name == fileName)
                found = 1;
        } while (!found && FindNextFileW(find, &entry));
        FindClose(find);
        return found;
    });
}
