// CBackupFiles: backup names, key and value backups and their restores.
#include "engine/scan/EngineBuild.h"
#include "engine/undo/BackupFiles.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/backups/BackupManifest.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include <cstring>

namespace {

// A value file: this mark, the value's type (a DWORD), then its bytes.
const char kValueMark[4] = {'V', 'T', 'R', 'V'};

bool FileExists(const CString& path)
{
    // True for folders as well, which FolderPath relies on. A path whose attributes cannot be read
    // counts as absent.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

CString LastComponent(const CString& path)
{
    // A path without a backslash is returned whole; one that ends in a backslash gives an empty
    // text.
    int slash = path.ReverseFind(L'\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

// Turns a full path into one file name: C:\Temp\a.txt becomes C-Temp-a.txt. The colon is dropped,
// not replaced as in KeyNamePart, so the two give different texts for the same path.
CString WholeFileNamePart(const CString& path)
{
    CString whole = path;
    whole.Replace(L'\\', L'-');
    whole.Replace(L":", L"");
    return whole;
}

CString ErrorText(DWORD error)
{
    CString text;
    text.Format(L"%lu", error);
    return text;
}

// The default value has an empty name, which would leave nothing after the dash in a backup's
// name.
CString ValueNamePart(const CString& valueName)
{
    return valueName.IsEmpty() ? CString(L"(Default)") : valueName;
}

// The view flag for keys opened directly with RegOpenKeyExW, so that they are looked up in the
// view the registry object works in. 0 leaves the process's default view.
REGSAM ViewOf(CRegistry& registry)
{
    return registry.Is64BitView() ? KEY_WOW64_64KEY : 0;
}

} // namespace

// Makes the folder on first use and returns it without a trailing backslash, the form that
// NameWith and the comparison in StateOfBackup need. If it cannot be made, the claim of a name in
// it fails later.
CString CBackupFiles::FolderPath()
{
    return EngineGuarded({L"CWorm::_GetBackupFolderPath"}, CString(), [] {
        CString folder = engine::FilesFolder() + CSTR_BACKUP_FOLDER;
        if (!FileExists(folder))
            CreateDirectoryW(folder, nullptr);
        return folder;
    });
}

// Replaces the characters Windows forbids in file names. The mapping cannot be undone: a\b and a-b
// both give a-b. StateOfBackup therefore maps the record's names the same way and compares the
// results.
CString CBackupFiles::KeyNamePart(const CString& text)
{
    CString part = text;
    for (wchar_t ch : {L'\\', L'/', L':', L'*', L'?', L'"', L'<', L'>', L'|'})
        part.Replace(ch, L'-');
    return part;
}

// The time uses dashes because a colon cannot stand in a file name: 14:05:09 gives 14-05-09. The
// text must stay free of "[", since StateOfBackup takes the first one as the start of the name
// part.
CString CBackupFiles::DatePart(const SYSTEMTIME& time)
{
    CString text;
    text.Format(L"%d %d %d %02d-%02d-%02d", time.wDay, time.wMonth, time.wYear, time.wHour, time.wMinute,
                time.wSecond);
    return text;
}

// StateOfBackup takes this form apart again, so a change to the brackets or the extension has to
// be made in both places, and backups already written would no longer be recognised.
CString CBackupFiles::NameWith(const CString& folder, const SYSTEMTIME& time, const CString& part)
{
    CString name;
    name.Format(L"%s\\%s[%s].dat", folder.GetString(), DatePart(time).GetString(), part.GetString());
    return name;
}

// Tries the short name, then the whole one, then the whole one with a number from 2 on: for
// Software\Test these are "Test", "Software-Test", "Software-Test 2". The name returned belongs to
// an empty file already on disk, which the caller must fill or delete. An empty result means that
// no name was claimed.
CString CBackupFiles::ClaimName(const CString& folder, const SYSTEMTIME& time, const CString& first,
                                const CString& whole)
{
    for (int counter = 0; counter < 100000; ++counter) {
        CString part = counter == 0 ? first : whole;
        if (counter > 1) {
            CString numbered;
            numbered.Format(L"%s %d", whole.GetString(), counter);
            part = numbered;
        }
        CString name = NameWith(folder, time, part);
        // CREATE_NEW tests for the name and takes it in one step, so two backups made in the same
        // second cannot get the same file.
        KernelHandle file(CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_ARCHIVE, nullptr));
        if (file)
            return name;
        // Only a name already taken is worth another try. Other errors, such as a missing folder,
        // would come back for each further name, so they end the loop at once.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            engine::AddLogEntry(L"Failed to create the backup file %s, error %s", name, ErrorText(GetLastError()));
            return CString();
        }
    }
    return CString();
}

CString CBackupFiles::ClaimKeyBackupName(const CString& folder, const SYSTEMTIME& time, const CString& subKey)
{
    return ClaimName(folder, time, KeyNamePart(LastComponent(subKey)), KeyNamePart(subKey));
}

CString CBackupFiles::ClaimFileBackupName(const CString& folder, const SYSTEMTIME& time, const CString& path)
{
    // Components of a file path hold no forbidden characters, so the last one is used as it is;
    // key names may hold some and go through KeyNamePart.
    return ClaimName(folder, time, LastComponent(path), WholeFileNamePart(path));
}

CString CBackupFiles::ClaimValueBackupName(const CString& folder, const SYSTEMTIME& time, const CString& subKey,
                                           const CString& valueName)
{
    // A value name may itself contain backslashes, so it is mapped whole and not cut to its last
    // component.
    CString value = KeyNamePart(ValueNamePart(valueName));
    return ClaimName(folder, time, KeyNamePart(LastComponent(subKey)) + L"-" + value,
                     KeyNamePart(subKey) + L"-" + value);
}

// Decides whether a record's backup file may be restored. Place and name are checked before the
// file is looked for, so Spent is returned only for a path that would have been accepted had the
// file been there. The accepted name parts are those ClaimName can produce for the record's entry;
// a new naming form must be added here too.
CBackupFiles::BackupState CBackupFiles::StateOfBackup(const CRecoverRecord& record)
{
    return Unlogged(BackupState::Refused, [&] {
        const CString& file = record.backupFile;
        auto refuse = [&](LPCWSTR why) {
            engine::AddLogEntry(L"Not recovered, %s: %s", why, file);
            return BackupState::Refused;
        };
        wchar_t full[MAX_PATH * 2] = {};
        LPWSTR namePart = nullptr;
        // Resolves relative parts and ".." first, so that the folder compared below is the one the
        // path really leads to. The disk is not consulted for this.
        DWORD length = GetFullPathNameW(file, MAX_PATH * 2, full, &namePart);
        // A length at or above the buffer's size means that the path did not fit. The name pointer
        // stays null when the path ends in a backslash.
        if (length == 0 || length >= MAX_PATH * 2 || !namePart)
            return refuse(L"the backup file's path is not a path");
        CString folder(full, int(namePart - full - 1)), name = namePart;
        if (folder.CompareNoCase(FolderPath()) != 0)
            return refuse(L"the backup file is not in the backup folder");
        // The name part, between the date part and "].dat".
        int open = name.Find(L'[');
        // At least one character must precede the bracket, and the 6 covers "[" and "].dat". With
        // "d[ab].dat" the bracket is at 1 and the length is 9, so the part has 9 - 1 - 6 = 2
        // characters: "ab".
        if (open <= 0 || name.GetLength() < open + 6 || name.Right(5).CompareNoCase(L"].dat") != 0)
            return refuse(L"the backup file's name is not a backup name");
        CString part = name.Mid(open + 1, name.GetLength() - open - 6);
        // Drops the root key's name, as backups are named after the subkey alone. Without a
        // backslash Find gives -1 and the whole text is kept.
        CString subKey = record.key.Mid(record.key.Find(L'\\') + 1), first, whole;
        switch (record.GetKind()) {
        case CRecoverRecord::Kind::Key:
            first = KeyNamePart(LastComponent(subKey));
            whole = KeyNamePart(subKey);
            break;
        case CRecoverRecord::Kind::Value: {
            // A record may name the default value as "(Default)" or by an empty text; both end up
            // as the same name part.
            CString value = KeyNamePart(ValueNamePart(record.value == L"(Default)" ? CString() : record.value));
            first = KeyNamePart(LastComponent(subKey)) + L"-" + value;
            whole = KeyNamePart(subKey) + L"-" + value;
            break;
        }
        case CRecoverRecord::Kind::File:
            first = LastComponent(record.key);
            whole = WholeFileNamePart(record.key);
            break;
        default:
            return refuse(L"the record names no entry");
        }
        // The numbered form needs the whole name, a space and then nothing but digits:
        // "Software-Test 2" passes, while "Software-Test " and "Software-Test 2x" do not.
        bool numbered = part.Left(whole.GetLength() + 1).CompareNoCase(whole + L" ") == 0 &&
                        part.GetLength() > whole.GetLength() + 1 &&
                        part.Mid(whole.GetLength() + 1).SpanIncluding(L"0123456789") == part.Mid(whole.GetLength() + 1);
        if (part.CompareNoCase(first) != 0 && part.CompareNoCase(whole) != 0 && !numbered)
            return refuse(L"the backup file was not made for this entry");
        DWORD attributes = GetFileAttributesW(full);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            engine::AddLogEntry(L"The backup file is missing: %s", file);
            return BackupState::Spent;
        }
        // The attributes are those of the link itself, not of its target, so a link put under a
        // valid backup name is recognised here.
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            return refuse(L"the backup file is a folder or a link");
        return BackupState::Usable;
    });
}

bool CBackupFiles::IsBackupOf(const CRecoverRecord& record)
{
    return StateOfBackup(record) == BackupState::Usable;
}

// Saves the key found by its path. A key that does not exist returns 0 before a name is claimed,
// so no empty file is left for it. Callers without a use for the digest pass null.
BYTE CBackupFiles::BackupRegistryKey(CRegistry& registry, HKEY root, const CString& subKey, CString& fileName,
                                     CString* digest)
{
    return EngineGuarded({L"CWorm::_BackupRegistryKey: ", subKey}, BYTE(0), [&]() -> BYTE {
        CString unused;
        fileName.Empty();
        if (!registry.KeyExists(subKey, root))
            return 0;
        return SaveKeyBackup(
            subKey, [&](const CString& file) { return registry.SaveRegKeyPath(root, subKey, file) != FALSE; },
            fileName, digest ? *digest : unused);
    });
}

// Saves through a handle the caller already holds, so the key saved is the one it opened even if
// the path has since come to mean another. subKey serves only for the name and the log; the handle
// stays the caller's to close.
BYTE CBackupFiles::BackupHeldRegistryKey(CRegistry& registry, HKEY key, const CString& subKey, CString& fileName,
                                         CString& digest)
{
    return EngineGuarded({L"CWorm::_BackupRegistryKey: ", subKey}, BYTE(0), [&]() -> BYTE {
        return SaveKeyBackup(
            subKey, [&](const CString& file) { return registry.SaveHeldKey(key, file) != FALSE; }, fileName, digest);
    });
}

// Shared by both key backups, which differ only in the save function. On success fileName and
// digest are both set; on failure both are empty and neither the working file nor the claimed one
// is meant to remain.
BYTE CBackupFiles::SaveKeyBackup(const CString& subKey, const std::function<bool(const CString& file)>& save,
                                 CString& fileName, CString& digest)
{
    fileName.Empty();
    digest.Empty();
    SYSTEMTIME now;
    GetLocalTime(&now);
    fileName = ClaimKeyBackupName(FolderPath(), now, subKey);
    if (fileName.IsEmpty())
        return 0;
    // The hive is saved under a name of its own in the files folder (the
    // save deletes a file of its name first, which would give the claimed
    // name up), digested there through a handle that shares no writing,
    // then moved onto the claimed name.
    static LONG counter = 0;
    CString saving;
    // The process id separates running processes and the counter separates calls within one, so
    // parallel backups do not write to the same working file.
    saving.Format(L"%sBacking up %lu-%ld.part", engine::FilesFolder().GetString(), GetCurrentProcessId(),
                  InterlockedIncrement(&counter));
    if (save(saving)) {
        KernelHandle saved(CreateFileW(saving, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (saved)
            digest = FileSha256(saved.Get());
        // The handle does not share deletion, so the move below would fail while it is open.
        saved.Close();
        // A backup without a digest counts as failed. Replacing must be allowed because the
        // claimed name already exists as an empty file.
        if (!digest.IsEmpty() && MoveFileExW(saving, fileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 1;
    }
    DeleteFileW(saving);
    DeleteFileW(fileName);
    fileName.Empty();
    digest.Empty();
    return 0;
}

BYTE CBackupFiles::RestoreRegistryKey(CRegistry& registry, HKEY root, const CString& subKey,
                                      const CString& fileName, bool deleteBackup)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryKey"}, BYTE(0), [&]() -> BYTE {
        if (!registry.RestoreRegKeyPath(root, subKey, fileName, TRUE))
            return 0;
        // The backup goes only after a successful restore, so a failed one can be tried again.
        if (deleteBackup)
            DeleteFileW(fileName);
        return 1;
    });
}

bool CBackupFiles::IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

BYTE CBackupFiles::BackupRegistryValue(CRegistry& registry, HKEY root, const CString& subKey,
                                       const CString& valueName, CString& fileName, CString* digest)
{
    fileName.Empty();
    HKEY key = nullptr;
    // Opened with query access only, in the registry object's view; without that flag a 32-bit
    // process could read the value of the other view.
    if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE | ViewOf(registry), &key) != ERROR_SUCCESS)
        return 0;
    CString unused;
    const BYTE saved = BackupHeldRegistryValue(key, subKey, valueName, fileName, digest ? *digest : unused);
    RegCloseKey(key);
    return saved;
}

// Writes the mark, the type and the raw bytes to one file, so a value of any type comes back
// unchanged. Only a complete, flushed and digested file returns 1; a failure after the name is
// claimed deletes it and empties fileName.
BYTE CBackupFiles::BackupHeldRegistryValue(HKEY key, const CString& subKey, const CString& valueName,
                                           CString& fileName, CString& digest)
{
    return EngineGuarded({L"CWorm::_BackupRegistryValue: ", subKey, L" #@# ", valueName}, BYTE(0), [&]() -> BYTE {
        fileName.Empty();
        digest.Empty();
        DWORD type = REG_NONE, size = 0;
        LONG status = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
        // The first query gave only the size. The header takes 4 + 4 bytes, so a REG_DWORD value
        // makes a file of 12 bytes.
        std::vector<BYTE> bytes(sizeof(kValueMark) + sizeof(DWORD) + size);
        // If the value has grown since the first query, this call fails and no backup is made.
        if (status == ERROR_SUCCESS)
            status = RegQueryValueExW(key, valueName, nullptr, &type, bytes.data() + 8, &size);
        if (status != ERROR_SUCCESS) {
            engine::AddLogEntry(L"Failed to read the value to back up: %s #@# %s", subKey, valueName);
            return 0;
        }
        // The second query stores the length really read in size, so a value that has shrunk
        // leaves no stray bytes at the end.
        bytes.resize(8 + size);
        SYSTEMTIME now;
        GetLocalTime(&now);
        fileName = ClaimValueBackupName(FolderPath(), now, subKey, valueName);
        if (fileName.IsEmpty())
            return 0;
        std::memcpy(bytes.data(), kValueMark, 4);
        std::memcpy(bytes.data() + 4, &type, 4);
        // Opens the file ClaimValueBackupName has created. If it has gone in the meantime the call
        // fails instead of making a new one.
        KernelHandle file(CreateFileW(fileName, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_ARCHIVE,
                                      nullptr));
        DWORD written = 0;
        // Flushed before success is reported, so that a caller who then removes the value does not
        // depend on data still in the cache.
        if (file && WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size() && FlushFileBuffers(file.Get())) {
            digest = BytesSha256(bytes.data(), bytes.size());
            if (!digest.IsEmpty())
                return 1;
        }
        // Opened without sharing, the file could not be deleted while this handle is open.
        file.Close();
        DeleteFileW(fileName);
        fileName.Empty();
        return 0;
    });
}

namespace {

// Reads back what BackupHeldRegistryValue writes. type and data are set only when true is
// returned.
bool ReadValueFile(const CString& fileName, DWORD& type, std::vector<BYTE>& data)
{
    HANDLE file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    std::vector<BYTE> bytes;
    DWORD read = 0;
    // A file of exactly 8 bytes is valid and holds an empty value. The upper bound keeps a wrong
    // file from being loaded into memory whole.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 8 && size.QuadPart < 0x10000000;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    }
    CloseHandle(file);
    // The order matters: after a failed read the buffer may be empty, and ok being false keeps the
    // comparison from touching it.
    if (!ok || std::memcmp(bytes.data(), kValueMark, 4) != 0)
        return false;
    std::memcpy(&type, bytes.data() + 4, 4);
    data.assign(bytes.begin() + 8, bytes.end());
    return true;
}

} // namespace

// Judges the content only, by size and mark; whether the file belongs to a certain entry is for
// StateOfBackup to say.
bool CBackupFiles::IsValueBackup(const CString& fileName)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    return Unlogged(false, [&] { return ReadValueFile(fileName, type, data); });
}

BYTE CBackupFiles::RestoreRegistryValue(CRegistry& registry, HKEY root, const CString& subKey,
                                        const CString& valueName, const CString& fileName, int recordedType)
{
    return EngineGuarded({L"CSystemScanner::_RecoverRegistryValue"}, BYTE(0), [&]() -> BYTE {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        if (!ReadValueFile(fileName, type, data))
            return 0;
        // The type written back is the file's, so it must agree with the record. A file of type
        // REG_NONE is accepted whatever type was recorded.
        if (type != REG_NONE && int(type) != recordedType) {
            engine::AddLogEntry(L"Not recovered, the value file's type is not the record's: %s #@# %s", subKey,
                                valueName);
            return 0;
        }
        CString name = valueName == L"(Default)" ? CString() : valueName;
        // An empty vector may return a null pointer, so a value without data passes the address of
        // this byte with a size of 0.
        static const BYTE kNothing = 0;
        if (!registry.Set(subKey, name, data.empty() ? &kNothing : data.data(), static_cast<DWORD>(data.size()),
                          type, root))
            return 0;
        // Reached only once the value is written; after a failed restore the file stays for
        // another try.
        DeleteFileW(fileName);
        return 1;
    });
}

bool CBackupFiles::HasRoomForRecords()
{
    // Measured anew on each call; a figure of exactly 0.098 counts as no room.
    return CCPUInfo().GetFreeSystemDiskSpace() > 0.098;
}
