// CWorm's removals of registry keys and values, and the records they write.
//
// Every removal runs in the order of WormRecords.h: records first, removal
// last, so that nothing is ever removed without a way back.
#include "engine/undo/BackupFiles.h"
#include "engine/undo/EntryState.h"
#include "foundation/backups/RecoverDatabase.h"
#include "engine/scan/RegistryLinks.h"
#include "engine/scan/Worm.h"
#include "engine/undo/StopPoint.h"
#include "engine/undo/WormRecords.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include <iterator>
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

// Whether the held key holds a value of exactly this name (no "(Default)"
// reading).
bool HasValueNamedExactly(HKEY key, const CString& name)
{
    return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// NtDeleteKey: ntdll's, reached at run time; it deletes the key a handle
// holds, where a delete by name would follow a link put in its place.
using DeleteKeyFunction = LONG(WINAPI*)(HANDLE key);

// Deletes the held key and everything below it, each subkey opened through
// its parent's handle without following a link (a link is deleted, never
// its target); false at the first key that cannot be deleted.
bool DeleteHeldTree(HKEY key, REGSAM view)
{
    static const auto deleteKey = reinterpret_cast<DeleteKeyFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    if (!deleteKey)
        return false;
    wchar_t name[256 + 1];
    for (;;) {
        DWORD chars = DWORD(std::size(name));
        const LSTATUS status = RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        RegistryKey child;
        if (status != ERROR_SUCCESS ||
            RegOpenKeyExW(key, name, REG_OPTION_OPEN_LINK, KEY_READ | DELETE | view, child.Receive()) != ERROR_SUCCESS ||
            !DeleteHeldTree(child.Get(), view))
            return false;
    }
    return deleteKey(key) >= 0;
}

// Whether the entry's state now is what the removal was asked to find:
// false, logged and noted in expected, when it holds something else.
bool MatchesExpected(const std::wstring& state, const CString& key, const CString& value,
                     ExpectedEntryState& expected)
{
    if (state == expected.state)
        return true;
    expected.differed = true;
    engine::AddLogEntry(L"Not removed, the entry is no longer what its scan found: %s #@# %s", key, value);
    return false;
}

// Whether the entry, read through the held key, holds what the removal was
// asked to find (always, when it was asked for nothing).
bool HoldsExpected(HKEY held, const CString& key, const CString& value, ExpectedEntryState* expected)
{
    return !expected || MatchesExpected(RegistryEntryState(held, value), key, value, *expected);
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
        wormrecords::CRemovalLock lock(*this);
        if (!lock.Held())
            return 0;
        const REGSAM view = ViewOf(m_objRegistry);
        // The key is held from the checks to the delete: a key of the path
        // made a link meanwhile never leads the backup or the delete
        // elsewhere. A delete through a link would delete its target, which
        // the backup does not hold, and a key reached through one is another
        // key than the finding names.
        bool linked = false;
        const RegistryKey held = reglinks::OpenUnlinkedKey(root, subKey, KEY_READ | DELETE | view, linked);
        if (!held && !linked)
            return m_objRegistry.KeyExists(subKey, root) ? 0 : 1;   // gone already: nothing to remove or record
        if (linked || reglinks::TreeHasLink(held.Get(), CString(), view)) {
            engine::AddLogEntry(L"Not removed, the key holds a registry link: %s", key);
            return 0;
        }
        engine::StopPoint(L"checked");
        if (!HoldsExpected(held.Get(), key, m_strValue, m_expectedState))
            return 0;
        wormrecords::RemovalSteps steps;
        steps.backup = [&](CRecoverRecord& record) {
            return CBackupFiles::BackupHeldRegistryKey(m_objRegistry, held.Get(), subKey, record.backupFile,
                                                       record.backupHash) != 0;
        };
        steps.dropBackup = [](const CRecoverRecord& record) { DeleteFileW(record.backupFile); };
        steps.remove = [&](const CRecoverRecord& record) {
            if (DeleteHeldTree(held.Get(), view))
                return true;
            // What was deleted before the failure comes back from the backup.
            if (m_objRegistry.KeyExists(subKey, root) && !reglinks::PathHasLink(root, subKey, view))
                CBackupFiles::RestoreRegistryKey(m_objRegistry, root, subKey, record.backupFile, false);
            return false;
        };
        return wormrecords::RemoveRecorded(*this, lock, {key, L"-", L"-", GetTypeID(), 0, L"-"}, steps);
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
        wormrecords::CRemovalLock lock(*this);
        if (!lock.Held())
            return 0;
        CString name = WithoutDefaultName(value);
        // The key is held from the checks to the delete: a key of the path
        // made a link meanwhile never leads the delete elsewhere. An
        // expected state of the whole key lists its subkeys too. The run's
        // next value of the same key is removed through it as well.
        bool linked = false;
        const REGSAM access =
            KEY_QUERY_VALUE | KEY_SET_VALUE | (m_expectedState ? KEY_ENUMERATE_SUB_KEYS : 0) | ViewOf(m_objRegistry);
        const HKEY held = lock.Session().HoldUnlinkedKey(root, subKey, access, linked);
        // A value reached through a link lies in another key than the one
        // its record names: refused, as a key tree holding a link is.
        if (linked) {
            engine::AddLogEntry(L"Not removed, its key is reached through a registry link: %s #@# %s", key, value);
            return 0;
        }
        if (!held)
            return m_objRegistry.ValueExists(subKey, name, root) ? 0 : 1;
        // "(Default)" names the unnamed value, unless a value is really named so.
        if (value == L"(Default)" && HasValueNamedExactly(held, value)) {
            engine::AddLogEntry(L"Not removed, \"(Default)\" names two values of the key: %s", key);
            return 0;
        }
        DWORD type = REG_NONE;
        std::vector<BYTE> stored;
        if (!HasValueNamedExactly(held, name))
            return 1;
        engine::StopPoint(L"checked");
        // A value is read once for both its comparison and its backup; an
        // empty name stands for the whole key, whose state is read apart.
        const bool read = ReadStoredValue(held, name.GetString(), type, stored);
        const bool expectedHeld =
            value.IsEmpty() ? HoldsExpected(held, key, value, m_expectedState)
                            : !m_expectedState || MatchesExpected(StoredValueState(read, type, stored), key, value,
                                                                  *m_expectedState);
        if (!expectedHeld || !read)
            return 0;
        m_nValueType = type ? int(type) : valueType;
        // A value its record does not give back exactly (a number, bytes, a
        // text other than the one found or holding "^", a type of its own
        // other than the one recorded) is kept in a value file.
        bool needsValueFile = DWORD(m_nValueType) != type || BytesOfRecordText(data, type) != stored;
        wormrecords::RemovalSteps steps;
        steps.backup = [&](CRecoverRecord& record) {
            return !needsValueFile ||
                   CBackupFiles::BackupHeldRegistryValue(held, subKey, name, record.backupFile,
                                                         record.backupHash) != 0;
        };
        steps.dropBackup = [](const CRecoverRecord& record) {
            if (record.backupFile != L"-")
                DeleteFileW(record.backupFile);
        };
        steps.remove = [&](const CRecoverRecord&) { return RegDeleteValueW(held, name) == ERROR_SUCCESS; };
        return wormrecords::RemoveRecorded(*this, lock, {key, name, data, GetTypeID(), m_nValueType, L"-"}, steps);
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
