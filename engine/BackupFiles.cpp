// CBackupFiles: backup names, key and value backups and their restores.
#include "engine/BackupFiles.h"
#include "foundation/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/Guard.h"
#include "foundation/Log.h"
#include "foundation/Registry.h"
#include <cstring>

namespace {

// A value file: this mark, the value's type (a DWORD), then its bytes.
const char kValueMark[4] = {'V', 'T', 'R', 'V'};

bool FileExists(const CString& path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Text without a backslash comes back whole; text that ends in one gives an empty string.
CString LastComponent(const CString& path)
{
    int slash = path.ReverseFind(L'\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString ValueNamePart(const CString& valueName)
{
    return valueName.IsEmpty() ? CString(L"(Default)") : valueName;
}

// Code that calls the registry API directly must add this flag, or it could read a different view
// from the one the CRegistry object works on.
REGSAM ViewOf(CRegistry& registry)
{
    return registry.Is64BitView() ? KEY_WOW64_64KEY : 0;
}

} // namespace

CString CBackupFiles::FolderPath()
{
    return EngineGuarded({L"CWorm::_GetBackupFolderPath"}, CString(), [] {
        CString folder = CCPUInfo().GetInstallPath() + CSTR_BACKUP_FOLDER;
        // CreateDirectoryW makes only the last level, so the install folder itself must exist.
        if (!FileExists(folder))
            CreateDirectoryW(folder, nullptr);
        return folder;
    });
}

CString CBackupFiles::KeyNamePart(const CString& text)
{
    CString part = text;
    // Windows forbids these characters in file names. Different texts can become equal here, as
    // "a/b" and "a:b" both give "a-b"; FreeName then keeps their files apart.
    for (wchar_t ch : {L'\\', L'/', L':', L'*', L'?', L'"', L'<', L'>', L'|'})
        part.Replace(ch, L'-');
    return part;
}

// The time is joined with dashes because a colon cannot stand in a file name. Only the time is
// padded: 9:05:07 gives "09-05-07", while day and month stay as short as they are.
CString CBackupFiles::DatePart(const SYSTEMTIME& time)
{
    CString text;
    text.Format(L"%d %d %d %02d-%02d-%02d", time.wDay, time.wMonth, time.wYear, time.wHour, time.wMinute,
                time.wSecond);
    return text;
}

CString CBackupFiles::NameWith(const CString& folder, const SYSTEMTIME& time, const CString& part)
{
    CString name;
    name.Format(L"%s\\%s[%s].dat", folder.GetString(), DatePart(time).GetString(), part.GetString());
    return name;
}

// Tries the short name, then the whole one, then the whole one with a number from 2 upwards. For
// the key "Software\Vendor\Run" in one second the bracketed parts are "Run",
// "Software-Vendor-Run", "Software-Vendor-Run 2" and so on. The name is only looked up, not
// reserved: the caller creates the file.
CString CBackupFiles::FreeName(const CString& folder, const SYSTEMTIME& time, const CString& first,
                               const CString& whole)
{
    CString name = NameWith(folder, time, first);
    if (!FileExists(name))
        return name;
    name = NameWith(folder, time, whole);
    for (int counter = 2; FileExists(name); ++counter) {
        CString numbered;
        numbered.Format(L"%s %d", whole.GetString(), counter);
        name = NameWith(folder, time, numbered);
    }
    return name;
}

CString CBackupFiles::NewKeyBackupName(const CString& folder, const SYSTEMTIME& time, const CString& subKey)
{
    return FreeName(folder, time, KeyNamePart(LastComponent(subKey)), KeyNamePart(subKey));
}

CString CBackupFiles::NewFileBackupName(const CString& folder, const SYSTEMTIME& time, const CString& path)
{
    CString whole = path;
    whole.Replace(L'\\', L'-');
    // The colon is dropped rather than replaced, so "C:\Temp\a.txt" becomes "C-Temp-a.txt";
    // KeyNamePart would give "C--Temp-a.txt". The short name tried first is "a.txt".
    whole.Replace(L":", L"");
    return FreeName(folder, time, LastComponent(path), whole);
}

CString CBackupFiles::NewValueBackupName(const CString& folder, const SYSTEMTIME& time, const CString& subKey,
                                         const CString& valueName)
{
    // The value's part stands in both the short and the whole name, so two values of one key
    // backed up in the same second usually differ already in the short name.
    CString value = KeyNamePart(ValueNamePart(valueName));
    return FreeName(folder, time, KeyNamePart(LastComponent(subKey)) + L"-" + value,
                    KeyNamePart(subKey) + L"-" + value);
}

BYTE CBackupFiles::BackupRegistryKey(CRegistry& registry, HKEY root, const CString& subKey, CString& fileName)
{
    return EngineGuarded({L"CWorm::_BackupRegistryKey: ", subKey}, BYTE(0), [&]() -> BYTE {
        SYSTEMTIME now;
        GetLocalTime(&now);
        fileName = NewKeyBackupName(FolderPath(), now, subKey);
        // fileName is already set at this point, even if the key does not exist or the save fails,
        // so callers must go by the result and not by the name.
        return registry.KeyExists(subKey, root) && registry.SaveRegKeyPath(root, subKey, fileName);
    });
}

BYTE CBackupFiles::RestoreRegistryKey(CRegistry& registry, HKEY root, const CString& subKey,
                                      const CString& fileName)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryKey"}, BYTE(0), [&]() -> BYTE {
        if (!registry.RestoreRegKeyPath(root, subKey, fileName, TRUE))
            return 0;
        // The backup goes only after the restore has succeeded; a failed restore leaves it for
        // another attempt.
        DeleteFileW(fileName);
        return 1;
    });
}

bool CBackupFiles::IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Queries the value twice, first for its size and then for its bytes, and writes them behind an
// 8-byte header: the mark at 0, the type at 4, the data from 8. ReadValueFile depends on this
// layout. As with keys, fileName is set before anything can fail.
BYTE CBackupFiles::BackupRegistryValue(CRegistry& registry, HKEY root, const CString& subKey,
                                       const CString& valueName, CString& fileName)
{
    return EngineGuarded({L"CWorm::_BackupRegistryValue: ", subKey, L" #@# ", valueName}, BYTE(0), [&]() -> BYTE {
        SYSTEMTIME now;
        GetLocalTime(&now);
        fileName = NewValueBackupName(FolderPath(), now, subKey, valueName);
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE | ViewOf(registry), &key) != ERROR_SUCCESS)
            return 0;
        DWORD type = REG_NONE, size = 0;
        LONG status = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
        // The header's room is always included, so the data pointer passed below is not null even
        // for a value of size 0. That matters because a null pointer would make the call a mere
        // size query.
        std::vector<BYTE> bytes(sizeof(kValueMark) + sizeof(DWORD) + size);
        // If the value has grown since the first query, this fails with ERROR_MORE_DATA and the
        // backup is refused instead of being cut short.
        if (status == ERROR_SUCCESS)
            status = RegQueryValueExW(key, valueName, nullptr, &type, bytes.data() + 8, &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS) {
            engine::AddLogEntry(L"Failed to read the value to back up: %s #@# %s", subKey, valueName);
            return 0;
        }
        // The second query sets size to the bytes really read, so a value that has shrunk leaves
        // no padding in the file.
        bytes.resize(8 + size);
        std::memcpy(bytes.data(), kValueMark, 4);
        std::memcpy(bytes.data() + 4, &type, 4);
        HANDLE file = CreateFileW(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        DWORD written = 0;
        BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        if (ok && written == bytes.size())
            return 1;
        // A partly written file is removed, since its mark could be intact and it would then pass
        // for a complete backup.
        DeleteFileW(fileName);
        return 0;
    });
}

namespace {

// Sets type and data only when the whole file was read and the mark fits; on failure both keep
// what the caller put in.
bool ReadValueFile(const CString& fileName, DWORD& type, std::vector<BYTE>& data)
{
    HANDLE file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    std::vector<BYTE> bytes;
    DWORD read = 0;
    // Eight bytes is the header alone, a valid backup of a value without data. The upper limit
    // bounds the allocation and keeps the size within the DWORD that ReadFile takes.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 8 && size.QuadPart < 0x10000000;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(file);
    // ok must be tested first: after a failed size check bytes is empty and there is nothing to
    // compare.
    if (!ok || std::memcmp(bytes.data(), kValueMark, 4) != 0)
        return false;
    std::memcpy(&type, bytes.data() + 4, 4);
    data.assign(bytes.begin() + 8, bytes.end());
    return true;
}

} // namespace

bool CBackupFiles::IsValueBackup(const CString& fileName)
{
    // The file is read in full and its content dropped, so the answer rests on the same checks
    // that a restore makes.
    DWORD type = 0;
    std::vector<BYTE> data;
    return Unlogged(false, [&] { return ReadValueFile(fileName, type, data); });
}

BYTE CBackupFiles::RestoreRegistryValue(CRegistry& registry, HKEY root, const CString& subKey,
                                        const CString& valueName, const CString& fileName)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryValue"}, BYTE(0), [&]() -> BYTE {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        if (!ReadValueFile(fileName, type, data))
            return 0;
        // Undoes ValueNamePart: the registry knows a key's default value by an empty name.
        CString name = valueName == L"(Default)" ? CString() : valueName;
        // data() of an empty vector may be null, so a value of size 0 gets a real address instead.
        static const BYTE kNothing = 0;
        if (!registry.Set(subKey, name, data.empty() ? &kNothing : data.data(), static_cast<DWORD>(data.size()),
                          type, root))
            return 0;
        DeleteFileW(fileName);
        return 1;
    });
}

bool CBackupFiles::HasRoomForRecords()
{
    return CCPUInfo().GetFreeSystemDiskSpace() > 0.098;
}
