/*
 * Plants registry keys, values, links, files and folders for a test, runs a scanner and turns its
 * reports into text rows that can be compared. Planting notes an undo step for what it makes, and
 * its destructor plays the steps back in reverse. PlantedKeys plants through it and remembers the
 * keys and values, from which it builds the expected rows. Those rows and the ones CMarkedScanner
 * collects both come from Found, so its format can change in one place, while Row serves the
 * recording scanner's longer rows.
 */
#include "engine/tests/EngineTestSupport.h"
#include "engine/undo/BackupFiles.h"
#include "engine/scan/RegistryLinks.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Log.h"
#include "foundation/xp/RegistryTree.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

void PrintTo(const CRecoverRecord& r, std::ostream* out)
{
    *out << "[" << ToUtf8(r.key) << "|" << ToUtf8(r.value) << "|" << ToUtf8(r.data) << "|" << r.category << "|"
         << r.valueType << "|" << ToUtf8(r.backupFile) << (r.backupHash.IsEmpty() ? "" : "#" + ToUtf8(r.backupHash))
         << "]";
}

namespace enginetest {

bool KeyExists(HKEY root, const CString& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

Planting::~Planting()
{
    // Newest first, so that a value goes before the key made for it and a file before the folder
    // planted around it.
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) {
        HKEY key = nullptr;
        switch (undo->kind) {
        case Kind::Value:
            if (RegOpenKeyExW(undo->root, undo->path, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
                RegDeleteValueW(key, undo->value);
                RegCloseKey(key);
            }
            break;
        case Kind::KeyTree:
            xp::DeleteRegistryTree(undo->root, undo->path);
            // The result is ignored, so it does not matter whether the tree deletion has already
            // taken the key itself.
            RegDeleteKeyExW(undo->root, undo->path, KEY_WOW64_64KEY, 0);
            break;
        case Kind::Link:
            // Deleted as the link itself, not through it.
            if (RegOpenKeyExW(undo->root, undo->path, REG_OPTION_OPEN_LINK, DELETE, &key) == ERROR_SUCCESS) {
                using NtDeleteKeyFn = LONG(WINAPI*)(HANDLE);
                // NtDeleteKey deletes whatever the open handle refers to, here the link because of
                // REG_OPTION_OPEN_LINK. It is looked up by name in ntdll, which is loaded in every
                // Windows process.
                auto ntDeleteKey = reinterpret_cast<NtDeleteKeyFn>(
                    reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
                ntDeleteKey(key);
                RegCloseKey(key);
            }
            break;
        case Kind::File:
            DeleteFileW(undo->path);
            break;
        case Kind::Folder:
            testsupport::RemoveTree(undo->path);
            break;
        }
    }
}

void Planting::Key(HKEY root, const CString& path)
{
    // Tests each prefix from the top and records the first missing one, whose removal takes
    // everything below it. For A\B\C with only A present, "A" passes, "A\B" is recorded and the
    // loop stops. If the whole path exists, nothing is recorded and the key stays afterwards.
    for (int end = 0; end >= 0;) {
        end = path.Find(L'\\', end);
        const CString part = end < 0 ? path : path.Left(end);
        if (!KeyExists(root, part)) {
            m_undo.push_back({Kind::KeyTree, root, part, L""});
            break;
        }
        if (end >= 0)
            ++end;
    }
    HKEY key = nullptr;
    // One call is enough for a deep path, since RegCreateKeyExW also makes the missing keys
    // between and opens a key that exists.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                                             &key, nullptr))
        << ToUtf8(path);
    RegCloseKey(key);
}

void Planting::Raw(HKEY root, const CString& key, const CString& name, DWORD type, const void* data, DWORD size)
{
    Key(root, key);
    // Comes after the step Key may have recorded, so the value is undone first. The undo deletes
    // the value and does not restore earlier data, so the name should be one the key does not hold
    // yet.
    m_undo.push_back({Kind::Value, root, key, name});
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root, key, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &handle));
    LSTATUS status = RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size);
    // Closed before the check, because a failing ASSERT returns from the function at once.
    RegCloseKey(handle);
    ASSERT_EQ(ERROR_SUCCESS, status) << ToUtf8(key + L"\\" + name);
}

bool SameKey(HKEY root, const CString& path, const CString& other)
{
    const CString reached = reglinks::ReachedKeyName(root, path);
    // Without the test for empty, two paths that both give an empty name would count as one key.
    // Case is ignored, as the registry does for key names.
    return !reached.IsEmpty() && reached.CompareNoCase(reglinks::ReachedKeyName(root, other)) == 0;
}

void Planting::Link(HKEY root, const CString& path, const CString& target)
{
    HKEY link = nullptr;
    // Creates the link key itself. Being volatile, it does not survive a restart even if the test
    // program dies before the undo.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &link, nullptr))
        << ToUtf8(path);
    // Recorded only once the link exists: if creation fails, the undo must not delete a key that
    // was already at this path.
    m_undo.push_back({Kind::Link, root, path, L""});
    // The target is stored without a terminating null, so the size is the bare length, unlike the
    // REG_SZ values written by Text.
    LSTATUS status = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                                    reinterpret_cast<const BYTE*>(target.GetString()),
                                    DWORD(target.GetLength() * sizeof(wchar_t)));
    RegCloseKey(link);
    ASSERT_EQ(ERROR_SUCCESS, status);
}

void Planting::File(const CString& path)
{
    // Recorded before writing, so a partly written file is removed too.
    m_undo.push_back({Kind::File, nullptr, path, L""});
    testsupport::WriteFileBytes(path, {'M', 'Z'});
}

void Planting::Folder(const CString& path)
{
    m_undo.push_back({Kind::Folder, nullptr, path, L""});
    // Makes one level only, so the parent must already exist.
    ASSERT_TRUE(CreateDirectoryW(path, nullptr)) << ToUtf8(path);
}


std::string EngineLog::Text() const
{
    engine::AddLogEntry(nullptr, nullptr, nullptr);
    return testsupport::ReadFileText(m_folder + L"\\VeltrixLog.Log");
}

std::string Row(const CString& key, const CString& value, const CString& data, int flag1, int id, int flag2,
                int count)
{
    return ToUtf8(key) + "|" + ToUtf8(value) + "|" + ToUtf8(data) + "|" + std::to_string(flag1) + "|" +
           std::to_string(id) + "|" + std::to_string(flag2) + "|" + std::to_string(count);
}

std::vector<std::string> MarkedRows(const std::vector<std::string>& rows, const CString& marker)
{
    std::vector<std::string> kept;
    // The count is the last field, so cutting at the last bar removes just that, even if the data
    // contains bars: "k|v|d|0|3|1|7" becomes "k|v|d|0|3|1".
    for (const std::string& row : rows)
        if (row.find(ToUtf8(marker)) != std::string::npos)
            kept.push_back(row.substr(0, row.rfind('|')));
    std::sort(kept.begin(), kept.end());
    return kept;
}

std::string Found(const CString& key, const CString& value, const CString& data, int flag1, int id)
{
    return ToUtf8(key + L"|" + value + L"|" + data) + "|" + std::to_string(flag1) + "|" + std::to_string(id);
}

void CMarkedScanner::OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                  int id, int, const CString&, BYTE, int)
{
    // The marker is sought before the flag and id are appended, so digits in it cannot match
    // those. The match is case-sensitive. The base class is not called, so its found list stays
    // empty here.
    if ((key + L"|" + value + L"|" + data).Find(m_marker) >= 0)
        rows.push_back(Found(key, value, data, flag1, id));
}

void ExpectFindings(int id, const CString& marker, std::vector<std::string> expected)
{
    CMarkedScanner scanner(marker);
    // The list of ids is closed by -1.
    const int ids[] = {id, -1};
    EXPECT_EQ(1, scanner.StartSanning(ids));
    // Sorting both sides makes the order irrelevant, but a row reported twice still fails against
    // one expected once.
    std::sort(scanner.rows.begin(), scanner.rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, scanner.rows);
}

std::vector<std::string> WholeKey(const CString& key, int id, const std::vector<CString>& subKeys,
                                  const TextValues& values)
{
    // Flag 0 marks the reported key itself, and 1 each row that belongs to it.
    std::vector<std::string> rows = {Found(key, L"", L"", 0, id), Found(key, L"(Default)", L"", 1, id)};
    // Skips rows already present. An unnamed value with text "x" adds only "(Default)" with "x",
    // because the plain "(Default)" row is there from the start. A named value with empty text
    // likewise gives one row, not two.
    auto add = [&rows](const std::string& row) {
        if (std::find(rows.begin(), rows.end(), row) == rows.end())
            rows.push_back(row);
    };
    for (const auto& [name, text] : values) {
        const CString shown = name.IsEmpty() ? CString(L"(Default)") : name;
        add(Found(key, shown, L"", 1, id));
        add(Found(key, shown, text, 1, id));
    }
    for (const CString& sub : subKeys) {
        add(Found(key + L"\\" + sub, L"", L"", 1, id));
        add(Found(key + L"\\" + sub, L"(Default)", L"", 1, id));
    }
    return rows;
}

void CRecordingScanner::OnFoundEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                     int id, int, const CString&, BYTE flag2, int count)
{
    found.push_back(Row(key, value, data, flag1, id, flag2, count));
}

void CRecordingScanner::OnIgnoreEntry(const CString& key, const CString& value, const CString& data, BYTE flag1,
                                      int id, int, const CString&, BYTE admin, int count)
{
    ignored.push_back(Row(key, value, data, flag1, id, admin, count));
}

void CRecordingScanner::OnRecoverEntry(const CString& key, const CString& value, const CString& data, int id,
                                       int valueType, const CString& backupFile)
{
    recovered.push_back({key, value, data, id, valueType, backupFile});
}

// Clearing at the start as well removes what an aborted run may have left.
UndoStore::UndoStore() { Clear(); }
UndoStore::~UndoStore() { Clear(); }

void UndoStore::Clear()
{
    // Results are ignored throughout, since any of these files may be absent.
    DeleteFileW(CRecoverDatabase::NewDatabasePath());
    DeleteFileW(CRecoverDatabase::OldDatabasePath());
    for (const CString& aside : CRecoverDatabase::SetAsidePaths())
        DeleteFileW(aside);
    testsupport::RemoveTree(CBackupFiles::FolderPath());
    testsupport::RemoveTree(CRecoverDatabase::IndexFolderPath());
    // The index folder is made again empty, so a test can write IndexFile() at once. The backup
    // folder is left removed.
    CreateDirectoryW(CRecoverDatabase::IndexFolderPath(), nullptr);
}

CString UndoStore::IndexFile() const
{
    // Only builds the path, without creating the file. Nothing is put between folder and name, so
    // the folder path has to end in a backslash.
    return CRecoverDatabase::IndexFolderPath() + L"05_01_2013 09-07-03";
}

std::vector<CString> UndoStore::BackupFiles() const
{
    return testsupport::FileNames(CBackupFiles::FolderPath());
}

std::string RegistrySnapshot(HKEY root, const CString& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return "<missing>";
    std::string text;
    wchar_t name[256];
    // Enumeration stops at the first call that does not succeed, so a snapshot is complete only
    // for value names below 256 characters and data of up to 4096 bytes.
    BYTE data[4096];
    for (DWORD i = 0;; ++i) {
        // Set anew for each value, because the call overwrites both sizes with the lengths it
        // returned.
        DWORD nameLength = 256, size = sizeof(data), type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        text += "(" + ToUtf8(name) + ":" + std::to_string(type) + ":";
        // Bytes are written as decimal numbers, so a REG_DWORD n of 5 reads "(n:4:5,0,0,0,)".
        for (DWORD b = 0; b < size; ++b)
            text += std::to_string(data[b]) + ",";
        text += ")";
    }
    // Names are gathered first so that the key can be closed before the recursion, which keeps one
    // handle open at a time whatever the depth.
    std::vector<CString> subKeys;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 256;
        if (RegEnumKeyExW(key, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subKeys.push_back(name);
    }
    RegCloseKey(key);
    for (const CString& sub : subKeys)
        text += "{" + ToUtf8(sub) + RegistrySnapshot(root, path + L"\\" + sub) + "}";
    return text;
}

void PlantedKeys::Key(const CString& key)
{
    // The base is joined directly to the key, so it must end in a backslash. The key is remembered
    // without it, and Rows puts m_shown in front instead.
    m_plant.Key(m_root, m_base + key);
    m_keys.push_back(key);
}

void PlantedKeys::Text(const CString& key, const CString& name, const CString& text)
{
    m_plant.Text(m_root, m_base + key, name, text);
    Note(key, name, text);
}

void PlantedKeys::Raw(const CString& key, const CString& name, DWORD type, const void* data, DWORD size)
{
    m_plant.Raw(m_root, m_base + key, name, type, data, size);
    // The empty text makes Rows leave out the row with the value's text.
    Note(key, name, L"");
}

void PlantedKeys::Note(const CString& key, const CString& name, const CString& text)
{
    // A key holding several values is noted several times, which does no harm because Rows
    // collects keys in a set.
    m_keys.push_back(key);
    m_values.push_back({key, name, text});
}

std::vector<std::string> PlantedKeys::Rows(const CString& key) const
{
    // Every planted key at or below key, with the keys between.
    std::set<std::wstring> keys = {key.str()};
    // The added backslash keeps "AB" from counting as below "A". The comparison is case-sensitive,
    // so tests must spell a key the same way each time.
    for (const CString& planted : m_keys)
        if (planted.Find(key + L"\\") == 0) {
            // Adds the keys between, which were created but never noted. For key "A" and planted
            // "A\B\C" the search starts at index 2, finds the bar at 3 and inserts "A\B"; the full
            // path follows after the loop.
            for (int end = planted.Find(L'\\', key.GetLength() + 1); end >= 0; end = planted.Find(L'\\', end + 1))
                keys.insert(planted.Left(end).str());
            keys.insert(planted.str());
        }
    std::set<std::string> rows;
    for (const std::wstring& k : keys) {
        // Only the key asked for has flag 0. Asking for a subkey therefore gives that subkey 0,
        // though it has 1 in the rows of its parent.
        rows.insert(Found(m_shown + k.c_str(), L"", L"", k == key.str() ? 0 : 1, m_id));
        rows.insert(Found(m_shown + k.c_str(), L"(Default)", L"", 1, m_id));
    }
    for (const Value& v : m_values) {
        // Passes over values planted outside the requested tree.
        if (!keys.count(v.key.str()))
            continue;
        const CString shownName = v.name.IsEmpty() ? CString(L"(Default)") : v.name;
        rows.insert(Found(m_shown + v.key, shownName, L"", 1, m_id));
        if (!v.text.IsEmpty())
            rows.insert(Found(m_shown + v.key, shownName, v.text, 1, m_id));
    }
    // The set has already sorted the rows and dropped repeats, such as the "(Default)" row of an
    // unnamed value.
    return {rows.begin(), rows.end()};
}

} // namespace enginetest
