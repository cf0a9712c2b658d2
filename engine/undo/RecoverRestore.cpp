// CRecoverRestore: the record's kind picks the restore.
#include "engine/undo/RecoverRestore.h"
#include "engine/undo/BackupFiles.h"
#include "foundation/Guard.h"
#include "foundation/Log.h"
#include "foundation/Registry.h"
#include <vector>

BYTE CRecoverRestore::Restore(CRegistry& registry, const CRecoverRecord& record)
{
    return EngineGuarded({L"CSystemScanner::Recover"}, BYTE(0), [&]() -> BYTE {
        // A record restores only from a backup the engine made for its entry,
        // in the backup folder: never from a file elsewhere, and never a key
        // from another key's backup.
        if (record.backupFile != L"-" && !CBackupFiles::IsBackupOf(record))
            return 0;
        switch (record.GetKind()) {
        case CRecoverRecord::Kind::Value:
            return RestoreValue(registry, record);
        case CRecoverRecord::Kind::File:
            return RestoreFile(record.key, record.backupFile);
        case CRecoverRecord::Kind::Key:
            return RestoreKey(registry, record.key, record.backupFile);
        default:
            return 0;
        }
    });
}

BYTE CRecoverRestore::RestoreKey(CRegistry& registry, const CString& key, const CString& backupFile)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryKey"}, BYTE(0), [&]() -> BYTE {
        CString subKey = key;
        HKEY root = nullptr;
        registry.FormulatePath(subKey, root);
        return CBackupFiles::RestoreRegistryKey(registry, root, subKey, backupFile);
    });
}

BYTE CRecoverRestore::RestoreValue(CRegistry& registry, const CRecoverRecord& record)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryValue"}, BYTE(0), [&]() -> BYTE {
        CString subKey = record.key;
        HKEY root = nullptr;
        if (!registry.FormulatePath(subKey, root))
            return 0;
        if (record.backupFile != L"-")
            return CBackupFiles::RestoreRegistryValue(registry, root, subKey, record.value, record.backupFile);
        if (record.valueType < REG_NONE || record.valueType > REG_QWORD) {
            engine::AddLogEntry(L"Not recovered, the record's value type is not a registry type: %s #@# %s",
                                record.key, record.value);
            return 0;
        }
        CString name = record.value == L"(Default)" ? CString() : record.value;
        if (record.valueType == REG_DWORD) {
            DWORD number = static_cast<DWORD>(CRecoverDatabase::ParseNumber(record.data));
            return registry.Set(subKey, name, reinterpret_cast<const BYTE*>(&number), sizeof(number), REG_DWORD,
                                root) != FALSE;
        }
        std::vector<wchar_t> buffer(record.data.GetString(), record.data.GetString() + record.data.GetLength());
        buffer.push_back(0);
        if (record.data.Find(L'^') >= 0)
            for (wchar_t& ch : buffer)
                if (ch == L'^')
                    ch = 0;
        return registry.Set(subKey, name, reinterpret_cast<const BYTE*>(buffer.data()),
                            DWORD(buffer.size() * sizeof(wchar_t)), DWORD(record.valueType), root) != FALSE;
    });
}

BYTE CRecoverRestore::RestoreFile(const CString& path, const CString& backupFile)
{
    return EngineGuarded({L"CSystemScanner::_RecoverWinFile"}, BYTE(0), [&]() -> BYTE {
        if (!CopyFileW(backupFile, path, FALSE))
            return 0;
        DeleteFileW(backupFile);
        return 1;
    });
}
