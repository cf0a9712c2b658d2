#include "engine/RegistryLinks.h"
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
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, name.data(), 0, KEY_READ | view, &child) != ERROR_SUCCESS)
            return true;
        bool found = SubtreeHasLink(child, view);
        RegCloseKey(child);
        if (found)
            return true;
    }
}

} // namespace

bool IsLink(HKEY parent, LPCWSTR name, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    bool link = RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
                type == REG_LINK;
    RegCloseKey(key);
    return link;
}

bool TreeHasLink(HKEY root, const CString& subKey, REGSAM view)
{
    if (IsLink(root, subKey, view))
        return true;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return true;
    bool found = SubtreeHasLink(key, view);
    RegCloseKey(key);
    return found;
}

} // namespace reglinks
