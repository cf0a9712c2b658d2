/*
 * Decides by text alone whether a path lies in a folder, and uses that to hold the install folder
 * named by the settings to the product's own. Both paths get a trailing slash before they are
 * compared. An empty or refused path falls back to the product folder.
 */
#include "suite/modules/privacy/ProductBoundPaths.h"
#include "suite/foundation/ProductInfo.h"
#include <windows.h>

namespace suite::privacy {

namespace {

std::wstring WithSlash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

// Looks at whole parts of the path, so a name such as a..b passes.
bool HasParentStep(const std::wstring& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of(L"\\/", start);
        const std::wstring part = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        if (part == L".." || part == L".")
            return true;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

bool IsInsideFolder(const std::wstring& folder, const std::wstring& root)
{
    if (folder.size() < 3 || root.size() < 3 || HasParentStep(folder) || folder.find(L'/') != std::wstring::npos)
        return false;
    // A drive path only ("C:\..."): no device, UNC or stream names.
    if (folder[1] != L':' || folder[2] != L'\\' || folder.find(L':', 2) != std::wstring::npos)
        return false;
    // The slashes keep C:\App2 out of C:\App: "C:\App2" is held against "C:\App\" and differs in
    // the last character. The root itself counts as inside.
    const std::wstring inner = WithSlash(folder), outer = WithSlash(root);
    return inner.size() >= outer.size() &&
           ::CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, inner.c_str(), int(outer.size()), outer.c_str(),
                            int(outer.size())) == CSTR_EQUAL;
}

std::wstring ProductFolder() { return WithSlash(CProductInfo().GetInstallPath()); }

std::wstring SettingsBoundInstallFolder()
{
    const std::wstring own = ProductFolder();
    const std::wstring named = WithSlash(CProductInfo().GetRCInstallPath());
    return !named.empty() && IsInsideFolder(named, own) ? named : own;
}

} // namespace suite::privacy
