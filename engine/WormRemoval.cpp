// CWorm's removals of registry keys and values, and the records they write.
//
// Every removal runs in the same order: it checks that its records can be
// written (no line break in a text, room on the system drive), takes its
// backup, removes the entry, then writes the recover record and the backup
// index record. When a record fails, the entry is put back from its backup
// and the removal answers 0: nothing is ever removed without a way back.
#include "engine/BackupFiles.h"
#include "engine/RecoverDatabase.h"
#include "engine/RegistryLinks.h"
#include "engine/Worm.h"
#include "engine/WormRecords.h"
#include "foundation/Guard.h"
#include "foundation/Log.h"
#include <vector>

namespace {

CString WithoutDefaultName(const CString& valueName)
{
    return valueName == L"(Default)" ? CString() : valueName;
}

REGSAM ViewOf(CRegistry& registry)
{
    return registry.Is64BitView() ? KEY_WOW64_64KEY : 0;
}

// A value as it is stored: type and bytes; false when it cannot be read.
bool ReadStoredValue(CRegistry& registry, HKEY root, const CString& subKey, const CString& name, DWORD& type,
                     std::vector<BYTE>& bytes)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE | ViewOf(registry), &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        bytes.resize(size);
        status = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
        bytes.resize(size);
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// The bytes the recovery writes back from a record's data text for a value
// of the type (CRecoverRestore::RestoreValue): the text and its end mark, each
// "^" made a zero character whatever the type; empty for a number, which a
// text does not give back.
std::vector<BYTE> BytesOfRecordText(const CString& data, DWORD type)
{
    if (type == REG_DWORD)
        return {};
    std::vector<wchar_t> units(data.GetString(), data.GetString() + data.GetLength());
    units.push_back(0);
    for (wchar_t& ch : units)
        if (ch == L'^')
            ch = 0;
    const BYTE* first = reinterpret_cast<const BYTE*>(units.data());
    return std::vector<BYTE>(first, first + units.size() * sizeof(wchar_t));
}

} // namespace

BYTE CWorm::__SplitKeyAndHive(const CString& key, CString& subKey, HKEY& root)
{
    return EngineGuarded({L"CWorm::__SplitKeyAndHive: ", key}, BYTE(0), [&]() -> BYTE {
        if (key.IsEmpty())
            return 0;
        int backslash = key.Find(L'\\');
        HKEY named = m_objRegistry.GetHiveByName(backslash < 0 ? key : key.Left(backslash));
        if (!named)
            return 0;
        root = named;
        subKey = backslash < 0 ? CString() : key.Mid(backslash + 1);
        return 1;
    });
}

CString CWorm::_GetBackupFolderPath()
{
    return CBackupFiles::FolderPath();
}

BYTE CWorm::_BackupRegistryKey(const CString& subKey, HKEY root, CString& fileName)
{
    return CBackupFiles::BackupRegistryKey(m_objRegistry, root, subKey, fileName);
}

BYTE CWorm::__QuarantineRegistryKey(const CString& key)
{
    return EngineGuarded({L"CWorm::__QuarantineRegistryKey: ", key}, BYTE(0), [&]() -> BYTE {
        CString subKey;
        HKEY root = nullptr;
        // A whole root is never a finding: refused, as a key without a path.
        if (!__SplitKeyAndHive(key, subKey, root) || subKey.IsEmpty())
            return 0;
        CRecoverRecord record{key, L"-", L"-", GetTypeID(), 0, L"-"};
        if (!wormrecords::CanKeep(record))
            return 0;

        if (!_BackupRegistryKey(subKey, root, record.backupFile)) {
            DeleteFileW(record.backupFile);
            engine::AddLogEntry(L"Not removed, the key could not be backed up: %s", key);
            return 0;
        }
        // A delete through a link would delete its target, which the backup
        // does not hold.
        if (reglinks::TreeHasLink(root, subKey, ViewOf(m_objRegistry))) {
            DeleteFileW(record.backupFile);
            engine::AddLogEntry(L"Not removed, the key holds a registry link: %s", key);
            return 0;
        }
        int slash = subKey.ReverseFind(L'\\');
        CString parent = slash < 0 ? subKey : subKey.Left(slash), leaf = slash < 0 ? CString() : subKey.Mid(slash + 1);
        auto putBack = [&] { CBackupFiles::RestoreRegistryKey(m_objRegistry, root, subKey, record.backupFile); };
        if (!m_objRegistry.DeleteKey(parent, leaf, root)) {
            // What was deleted before the failure comes back from the backup.
            if (m_objRegistry.KeyExists(subKey, root))
                putBack();
            DeleteFileW(record.backupFile);
            return 0;
        }
        return wormrecords::KeepOrPutBack(*this, record, putBack);
    });
}

BYTE CWorm::__QuarantineRegistryValue(const CString& key, const CString& value, const CString& data, int valueType)
{
    return EngineGuarded({L"CWorm::__QuarantineRegistryValue: ", key, L" #@# ", value}, BYTE(0), [&]() -> BYTE {
        CString subKey;
        HKEY root = nullptr;
        if (!__SplitKeyAndHive(key, subKey, root))
            return 0;
        CString name = WithoutDefaultName(value);
        DWORD type = REG_NONE;
        std::vector<BYTE> stored;
        if (!m_objRegistry.ValueExists(subKey, name, root))
            return 1;
        if (!ReadStoredValue(m_objRegistry, root, subKey, name, type, stored))
            return 0;
        m_nValueType = type ? int(type) : valueType;
        CRecoverRecord record{key, name, data, GetTypeID(), m_nValueType, L"-"};
        if (!wormrecords::CanKeep(record))
            return 0;
        // A value its record does not give back exactly (a number, bytes, a
        // text other than the one found or holding "^", a type of its own
        // other than the one recorded) is kept in a value file.
        if ((DWORD(m_nValueType) != type || BytesOfRecordText(data, type) != stored) &&
            !CBackupFiles::BackupRegistryValue(m_objRegistry, root, subKey, name, record.backupFile)) {
            engine::AddLogEntry(L"Not removed, the value could not be backed up: %s #@# %s", key, value);
            return 0;
        }
        auto dropBackup = [&] {
            if (record.backupFile != L"-")
                DeleteFileW(record.backupFile);
        };
        if (!m_objRegistry.DeleteValue(subKey, name, root)) {
            dropBackup();
            return 0;
        }
        return wormrecords::KeepOrPutBack(*this, record, [&] {
            m_objRegistry.Set(subKey, name, stored.data(), DWORD(stored.size()), type, root);
            dropBackup();
        });
    });
}

BYTE CWorm::WriteToRemoveDB(const CString& key, const CString& value, const CString& data, int valueType,
                            const CString& backupFile)
{
    return CRecoverDatabase::AppendToRecoverDB({key, value, data, GetTypeID(), valueType, backupFile});
}

BYTE CWorm::_WriteToBackupDB(const CString& key, const CString& value, const CString& data, int valueType,
                             const CString& backupFile)
{
    return CRecoverDatabase::AppendToIndexFile(m_strBackupDBFile, {key, value, data, GetTypeID(), valueType, backupFile});
}

BYTE CWorm::WriteToFile(HANDLE file, const CString& text)
{
    return CRecoverDatabase::AppendUnits(file, text);
}
