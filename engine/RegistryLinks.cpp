/*
 * Finds out whether a registry key or a key below it is a symbolic link. TreeHasLink tests the top
 * key, then SubtreeHasLink descends depth first. Each child is tested before it is opened, because
 * an ordinary open would follow the link. A key that cannot be opened or listed counts as a link.
 */
#include "engine/RegistryLinks.h"
#include "foundation/RegistryKey.h"
#include <vector>

namespace reglinks {

namespace {

bool SubtreeHasLink(HKEY key, REGSAM view)
{
    std::vector<wchar_t> name(256);
    for (DWORD i = 0;; ++i) {
        DWORD length = DWORD(name.size());
        LSTATUS status = RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return false;
        if (status != ERROR_SUCCESS || IsLink(key, name.data(), view))
            return true;
        const RegistryKey child = OpenRegistryKey(key, name.data(), KEY_READ | view);
        if (!child || SubtreeHasLink(child.Get(), view))
            return true;
    }
}

} // namespace

bool IsLink(HKEY parent, LPCWSTR name, REGSAM view)
{
    RegistryKey key;
    // Without REG_OPTION_OPEN_LINK the target would be opened and the link itself missed.
    if (RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | view, key.Receive()) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    return RegQueryValueExW(key.Get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

bool TreeHasLink(HKEY root, const CString& subKey, REGSAM view)
{
    if (IsLink(root, subKey, view))
        return true;
    const RegistryKey key = OpenRegistryKey(root, subKey, KEY_READ | view);
    return !key || SubtreeHasLink(key.Get(), view);
}

} // namespace reglinks
