// CWorm's removals of registry keys and values, and the records they write.
//
// Every removal runs in the order of WormRecords.h: records first, removal
// last, so that nothing is ever removed without a way back.
#include "engine/undo/BackupFiles.h"
#include "foundation/backups/RecoverDatabase.h"
#include "engine/scan/RegistryLinks.h"
#include "engine/scan/Worm.h"
#include "engine/undo/WormRecords.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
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

// Whether the key holds a value of exactly this name (no "(Default)" reading).
bool HasValueNamedExactly(CRegistry& registry, HKEY root, const CString& subKey, const CString& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE | ViewOf(registry), &key) != ERROR_SUCCESS)
        return false;
    bool found = RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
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
        wormrecords::CRemovalLock lock;
        if (!lock.Held())
            return 0;
        int slash = subKey.ReverseFind(L'\\');
        CString parent = slash < 0 ? subKey : subKey.Left(slash), leaf = slash < 0 ? CString() : subKey.Mid(slash + 1);
        if (!m_objRegistry.KeyExists(parent, root) || !m_objRegistry.KeyExists(subKey, root))
            return 1;   // gone already: nothing to remove or record
        // A delete through a link would delete its target, which the backup
        // does not hold, and a key reached through one is another key than
        // the finding names.
        if (reglinks::PathHasLink(root, subKey, ViewOf(m_objRegistry)) ||
            reglinks::TreeHasLink(root, subKey, ViewOf(m_objRegistry))) {
            engine::AddLogEntry(L"Not removed, the key holds a registry link: %s", key);
            return 0;
        }
        wormrecords::RemovalSteps steps;
        steps.backup = [&](CRecoverRecord& record) {
            return CBackupFiles::BackupRegistryKey(m_objRegistry, root, subKey, record.backupFile) != 0;
        };
        steps.dropBackup = [](const CRecoverRecord& record) { DeleteFileW(record.backupFile); };
        steps.remove = [&](const CRecoverRecord& record) {
            if (m_objRegistry.DeleteKey(parent, leaf, root))
                return true;
            // What was deleted before the failure comes back from the backup.
            if (m_objRegistry.KeyExists(subKey, root))
                CBackupFiles::RestoreRegistryKey(m_objRegistry, root, subKey, record.backupFile, false);
            return false;
        };
        return wormrecords::RemoveRecorded(*this, {key, L"-", L"-", GetTypeID(), 0, L"-"}, steps);
    });
}

BYTE CWorm::__QuarantineRegistryValue(const CString& key, const CString& value, const CString& data, int valueType)
{
    return EngineGuarded({L"CWorm::__QuarantineRegistryValue: ", key, L" #@# ", value}, BYTE(0), [&]() -> BYTE {
        CString subKey;
        HKEY root = nullptr;
        if (!__SplitKeyAndHive(key, subKey, root))
            return 0;
        // Names a record cannot carry exactly: "-" stands for "no value", and
        // the record's lines and the registry calls end a name at a NUL.
        if (value == L"-" || value.Find(L'\0') >= 0) {
            CString shown = value;
            shown.Replace(L'\0', L'?');
            engine::AddLogEntry(L"Not removed, its record cannot name the value exactly: %s #@# %s", key, shown);
            return 0;
        }
        wormrecords::CRemovalLock lock;
        if (!lock.Held())
            return 0;
        CString name = WithoutDefaultName(value);
        // "(Default)" names the unnamed value, unless a value is really named so.
        if (value == L"(Default)" && HasValueNamedExactly(m_objRegistry, root, subKey, value)) {
            engine::AddLogEntry(L"Not removed, \"(Default)\" names two values of the key: %s", key);
            return 0;
        }
        DWORD type = REG_NONE;
        std::vector<BYTE> stored;
        if (!m_objRegistry.ValueExists(subKey, name, root))
            return 1;
        // A value reached through a link lies in another key than the one
        // its record names: refused, as a key tree holding a link is.
        if (reglinks::PathHasLink(root, subKey, ViewOf(m_objRegistry))) {
            engine::AddLogEntry(L"Not removed, its key is reached through a registry link: %s #@# %s", key, value);
            return 0;
        }
        if (!ReadStoredValue(m_objRegistry, root, subKey, name, type, stored))
            return 0;
        m_nValueType = type ? int(type) : valueType;
        // A value its record does not give back exactly (a number, bytes, a
        // text other than the one found or holding "^", a type of its own
        // other than the one recorded) is kept in a value file.
        bool needsValueFile = DWORD(m_nValueType) != type || BytesOfRecordText(data, type) != stored;
        wormrecords::RemovalSteps steps;
        steps.backup = [&](CRecoverRecord& record) {
            return !needsValueFile ||
                   CBackupFiles::BackupRegistryValue(m_objRegistry, root, subKey, name, record.backupFile) != 0;
        };
        steps.dropBackup = [](const CRecoverRecord& record) {
            if (record.backupFile != L"-")
                DeleteFileW(record.backupFile);
        };
        steps.remove = [&](const CRecoverRecord&) { return m_objRegistry.DeleteValue(subKey, name, root) != FALSE; };
        return wormrecords::RemoveRecorded(*this, {key, name, data, GetTypeID(), m_nValueType, L"-"}, steps);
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
