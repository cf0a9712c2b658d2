/*
 * Puts a saved hive file back over an open key: on Windows with RegRestoreKeyW, on Wine by loading
 * the file under HKEY_USERS, clearing the key, copying the loaded tree in and unloading it. Both
 * ways need the backup and restore privileges enabled beforehand.
 */
#include "foundation/registry/RegistryRestoreLayer.h"
#include "classlib/String.h"
#include "foundation/registry/RegistryKey.h"
#include "foundation/xp/RegistryTree.h"
#include <atomic>

namespace registry_access {

namespace {

CString ScratchHiveName()
{
    static std::atomic<unsigned> counter{0};
    CString name;
    name.Format(L"VeltrixRestore-%lu-%u", GetCurrentProcessId(), ++counter);
    return name;
}

LSTATUS CopyLoadedFileOver(HKEY key, LPCWSTR file)
{
    const CString scratch = ScratchHiveName();
    LSTATUS status = RegLoadKeyW(HKEY_USERS, scratch, file);
    if (status != ERROR_SUCCESS)
        return status;
    // The key is cleared only once the file is loaded and open, so a file that cannot be loaded
    // leaves it as it was.
    if (const RegistryKey loaded = OpenRegistryKey(HKEY_USERS, scratch, KEY_READ, &status)) {
        status = xp::DeleteRegistryTree(key, nullptr);
        if (status == ERROR_SUCCESS)
            status = xp::CopyRegistryTree(loaded.Get(), nullptr, key);
    }
    // The loaded handle ended with the if statement; a hive with an open handle cannot be
    // unloaded.
    RegUnLoadKeyW(HKEY_USERS, scratch);
    return status;
}

} // namespace

bool IsRunningOnWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

LSTATUS RestoreKeyFromFile(HKEY key, LPCWSTR file, DWORD flags)
{
    return IsRunningOnWine() ? CopyLoadedFileOver(key, file) : RegRestoreKeyW(key, file, flags);
}

} // namespace registry_access
