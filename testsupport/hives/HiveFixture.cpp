/*
 * Builds small registry hives from a temporary key, loads them under a root and names them in the
 * hivelist key. AddLoadedHive chains the three steps, while undoing them with Unload and Unlist is
 * left to the caller. Saving, loading and unloading each switch on the needed privileges first, so
 * the functions can be called in any order.
 */
#include "testsupport/hives/HiveFixture.h"
#include "testsupport/TestSupport.h"
#include "foundation/xp/RegistryTree.h"

namespace hivefixture {

const wchar_t kHiveListKey[] = L"SYSTEM\\CurrentControlSet\\Control\\hivelist";

namespace {

// Saving needs SeBackupPrivilege, loading SeRestorePrivilege.
void EnablePrivileges()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    for (LPCWSTR name : {SE_BACKUP_NAME, SE_RESTORE_NAME}) {
        // One privilege per call. Failures are not reported here; they show when the later save or
        // load is refused.
        TOKEN_PRIVILEGES privileges{1};
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (LookupPrivilegeValueW(nullptr, name, &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    CloseHandle(token);
}

} // namespace

// For "C:\a\b.hiv" the drive "C:" is looked up, say as "\Device\HarddiskVolume1", and "\a\b.hiv"
// is appended. A path without a drive letter, or an unknown drive, gives empty text.
CString DevicePath(LPCWSTR drivePath)
{
    CString path(drivePath);
    wchar_t device[MAX_PATH] = {};
    if (path.GetLength() < 2 || path[1] != L':' || !QueryDosDeviceW(path.Left(2), device, MAX_PATH))
        return CString();
    return CString(device) + path.Mid(2);
}

bool MakeHiveFile(LPCWSTR file, LPCWSTR marker, size_t fillerChars)
{
    EnablePrivileges();
    CString scratch;
    // Process id and tick count keep the key apart from those of programs running at the same
    // time.
    scratch.Format(L"%s\\hive-%lu-%lu", testsupport::OwnKeyPath().GetString(), GetCurrentProcessId(), GetTickCount());
    HKEY key = nullptr;
    LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, scratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS)
        return false;
    bool saved = RegSetValueExW(key, L"marker", 0, REG_SZ, reinterpret_cast<const BYTE*>(marker),
                                static_cast<DWORD>((wcslen(marker) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    if (fillerChars) {
        CString filler(L'f', static_cast<int>(fillerChars));
        saved = saved && RegSetValueExW(key, L"filler", 0, REG_SZ, reinterpret_cast<const BYTE*>(filler.GetString()),
                                        static_cast<DWORD>((fillerChars + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    // RegSaveKeyW fails when the file already exists.
    DeleteFileW(file);
    saved = saved && RegSaveKeyW(key, file, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    // Runs whether or not the save worked, so a failure leaves no scratch key behind.
    xp::DeleteRegistryTree(HKEY_CURRENT_USER, scratch);
    return saved;
}

// The hive is loaded only for the read. A hive without the value gives empty text too, since the
// buffer starts zeroed.
CString MarkerOfHiveFile(LPCWSTR file)
{
    CString name;
    name.Format(L"VeltrixHiveCheck-%lu", GetCurrentProcessId());
    if (!Load(HKEY_LOCAL_MACHINE, name, file))
        return CString();
    wchar_t marker[256] = {};
    DWORD size = sizeof(marker) - sizeof(wchar_t);
    // Opens and closes the key within the call; a handle still open would make the unload fail.
    RegGetValueW(HKEY_LOCAL_MACHINE, name, L"marker", RRF_RT_REG_SZ, nullptr, marker, &size);
    Unload(HKEY_LOCAL_MACHINE, name);
    return CString(marker);
}

bool Load(HKEY root, LPCWSTR name, LPCWSTR file)
{
    EnablePrivileges();
    return RegLoadKeyW(root, name, file) == ERROR_SUCCESS;
}

void Unload(HKEY root, LPCWSTR name)
{
    EnablePrivileges();
    RegUnLoadKeyW(root, name);
}

// Any root other than HKEY_USERS counts as the machine: HKEY_LOCAL_MACHINE and "Test" give
// "\REGISTRY\MACHINE\Test".
CString ListName(HKEY root, LPCWSTR name)
{
    return CString(root == HKEY_USERS ? L"\\REGISTRY\\USER\\" : L"\\REGISTRY\\MACHINE\\") + name;
}

bool List(LPCWSTR valueName, LPCWSTR data)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHiveListKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the terminator: two characters make 6.
    bool listed = RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                 static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return listed;
}

void Unlist(LPCWSTR valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kHiveListKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, valueName);
    RegCloseKey(key);
}

bool AddLoadedHive(HKEY root, LPCWSTR name, LPCWSTR file, LPCWSTR marker, size_t fillerChars)
{
    // Stops at the first failure without undoing earlier steps: a hive that loaded but could not
    // be listed stays loaded until Unload.
    return MakeHiveFile(file, marker, fillerChars) && Load(root, name, file) &&
           List(ListName(root, name), DevicePath(file));
}

} // namespace hivefixture
