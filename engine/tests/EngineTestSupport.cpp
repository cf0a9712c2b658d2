#include "engine/tests/EngineTestSupport.h"
#include "engine/BackupFiles.h"
#include "foundation/CPUInfo.h"
#include <gtest/gtest.h>

void PrintTo(const CRecoverRecord& r, std::ostream* out)
{
    *out << "[" << ToUtf8(r.key) << "|" << ToUtf8(r.value) << "|" << ToUtf8(r.data) << "|" << r.category << "|"
         << r.valueType << "|" << ToUtf8(r.backupFile) << "]";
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
            RegDeleteTreeW(undo->root, undo->path);
            RegDeleteKeyExW(undo->root, undo->path, KEY_WOW64_64KEY, 0);
            break;
        case Kind::Link:
            // Deleted as the link itself, not through it.
            if (RegOpenKeyExW(undo->root, undo->path, REG_OPTION_OPEN_LINK, DELETE, &key) == ERROR_SUCCESS) {
                using NtDeleteKeyFn = LONG(WINAPI*)(HANDLE);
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
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                                             &key, nullptr))
        << ToUtf8(path);
    RegCloseKey(key);
}

void Planting::Raw(HKEY root, const CString& key, const CString& name, DWORD type, const void* data, DWORD size)
{
    Key(root, key);
    m_undo.push_back({Kind::Value, root, key, name});
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(root, key, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &handle));
    LSTATUS status = RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(handle);
    ASSERT_EQ(ERROR_SUCCESS, status) << ToUtf8(key + L"\\" + name);
}

void Planting::Link(HKEY root, const CString& path, const CString& target)
{
    HKEY link = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &link, nullptr))
        << ToUtf8(path);
    m_undo.push_back({Kind::Link, root, path, L""});
    LSTATUS status = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                                    reinterpret_cast<const BYTE*>(target.GetString()),
                                    DWORD(target.GetLength() * sizeof(wchar_t)));
    RegCloseKey(link);
    ASSERT_EQ(ERROR_SUCCESS, status);
}

void Planting::File(const CString& path)
{
    m_undo.push_back({Kind::File, nullptr, path, L""});
    testsupport::WriteFileBytes(path, {'M', 'Z'});
}

void Planting::Folder(const CString& path)
{
    m_undo.push_back({Kind::Folder, nullptr, path, L""});
    ASSERT_TRUE(CreateDirectoryW(path, nullptr)) << ToUtf8(path);
}


std::string Row(const CString& key, const CString& value, const CString& data, int flag1, int id, int flag2,
                int count)
{
    return ToUtf8(key) + "|" + ToUtf8(value) + "|" + ToUtf8(data) + "|" + std::to_string(flag1) + "|" +
           std::to_string(id) + "|" + std::to_string(flag2) + "|" + std::to_string(count);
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

UndoStore::UndoStore() { Clear(); }
UndoStore::~UndoStore() { Clear(); }

void UndoStore::Clear()
{
    DeleteFileW(CRecoverDatabase::NewDatabasePath());
    DeleteFileW(CRecoverDatabase::OldDatabasePath());
    testsupport::RemoveTree(CBackupFiles::FolderPath());
    testsupport::RemoveTree(CRecoverDatabase::IndexFolderPath());
    CreateDirectoryW(CRecoverDatabase::IndexFolderPath(), nullptr);
}

CString UndoStore::IndexFile() const
{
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
    BYTE data[4096];
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = 256, size = sizeof(data), type = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        text += "(" + ToUtf8(name) + ":" + std::to_string(type) + ":";
        for (DWORD b = 0; b < size; ++b)
            text += std::to_string(data[b]) + ",";
        text += ")";
    }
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

} // namespace enginetest
