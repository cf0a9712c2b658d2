/*
 * Copies and deletes registry trees with advapi32's functions where present and shlwapi's
 * otherwise. Results are returned as status codes, not through the last error.
 */
#include "foundation/xp/RegistryTree.h"
#include "foundation/xp/LaterFunction.h"
#include <shlwapi.h>

namespace xp {

namespace {

using CopyTreeFn = LSTATUS(WINAPI*)(HKEY, LPCWSTR, HKEY);
using DeleteTreeFn = LSTATUS(WINAPI*)(HKEY, LPCWSTR);

// Registry names are at most 255 characters for keys, 16383 for values.
const DWORD kNameChars = 16384;

// What RegDeleteTreeW (key, null) leaves: the key itself, empty.
LSTATUS EmptyKey(HKEY key)
{
    wchar_t name[kNameChars];
    for (;;) {
        // The call overwrites the count with the length of the name found, so it must be reset
        // each time round.
        DWORD chars = kNameChars;
        // The index stays 0 because deleting a subkey moves the next one into its place; counting
        // up would skip entries. This is also why an error must return: the same entry would come
        // up forever.
        LSTATUS status = RegEnumKeyExW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status == ERROR_SUCCESS)
            status = SHDeleteKeyW(key, name);
        if (status != ERROR_SUCCESS)
            return status;
    }
    for (;;) {
        DWORD chars = kNameChars;
        LSTATUS status = RegEnumValueW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return ERROR_SUCCESS;
        if (status == ERROR_SUCCESS)
            status = RegDeleteValueW(key, name);
        if (status != ERROR_SUCCESS)
            return status;
    }
}

} // namespace

LSTATUS CopyRegistryTree(HKEY key, LPCWSTR subKey, HKEY target)
{
    static const LaterFunction<CopyTreeFn> copyTree(L"advapi32.dll", "RegCopyTreeW");
    if (CopyTreeFn copy = copyTree.Get())
        return copy(key, subKey, target);
    return SHCopyKeyW(key, subKey, target, 0);
}

LSTATUS DeleteRegistryTree(HKEY key, LPCWSTR subKey)
{
    static const LaterFunction<DeleteTreeFn> deleteTree(L"advapi32.dll", "RegDeleteTreeW");
    if (DeleteTreeFn deleteTreeOf = deleteTree.Get())
        return deleteTreeOf(key, subKey);
    // SHDeleteKeyW removes the named key as well, so a null subKey goes to EmptyKey, which leaves
    // the key in place.
    return subKey ? SHDeleteKeyW(key, subKey) : EmptyKey(key);
}

} // namespace xp
