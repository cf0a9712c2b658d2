// CRecoverRestore: the record's kind picks the restore.
#include "engine/RecoverRestore.h"
#include "engine/BackupFiles.h"
#include "foundation/Guard.h"
#include "foundation/Registry.h"
#include <vector>

BYTE CRecoverRestore::Restore(CRegistry& registry, const CRecoverRecord& record)
{
    return EngineGuarded({L"CSystemScanner::Recover"}, BYTE(0), [&]() -> BYTE {
        switch (record.GetKind()) {
        case CRecoverRecord::Kind::Value:
            return RestoreValue(registry, record);
        case CRecoverRecord::Kind::File:
            return RestoreFile(record.key, record.backupFile);
        default:
            return RestoreKey(registry, record.key, record.backupFile);
        }
    });
}

BYTE CRecoverRestore::RestoreKey(CRegistry& registry, const CString& key, const CString& backupFile)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryKey"}, BYTE(0), [&]() -> BYTE {
        // FormulatePath gets a copy because the record's key is const; the path left in it goes on
        // to the restore together with root.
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
        // Any backup line other than "-" names a file that holds the value; otherwise the value is
        // rebuilt from the record's text below.
        if (record.backupFile != L"-")
            return CBackupFiles::RestoreRegistryValue(registry, root, subKey, record.value, record.backupFile);
        // The registry knows the unnamed value by an empty name, not by its display text.
        CString name = record.value == L"(Default)" ? CString() : record.value;
        if (record.valueType == REG_DWORD) {
            DWORD number = static_cast<DWORD>(CRecoverDatabase::ParseNumber(record.data));
            return registry.Set(subKey, name, reinterpret_cast<const BYTE*>(&number), sizeof(number), REG_DWORD,
                                root) != FALSE;
        }
        // The terminating null is part of the stored size. A caret stands for the null between
        // strings, so "a^b^" becomes a, 0, b, 0, 0: five units, 10 bytes, ending with the double
        // null of a REG_MULTI_SZ.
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
        // FALSE lets the copy replace a file now at the path. The backup is deleted only after the
        // copy succeeded, so a failed restore can be tried again.
        if (!CopyFileW(backupFile, path, FALSE))
            return 0;
        DeleteFileW(backupFile);
        return 1;
    });
}
