// The Start menu item category: Explorer keeps the order of each Start menu
// folder's entries in a MenuOrder key of the same name; a key whose folder is
// gone from both the user's and the common Start menu is left over.
#include "engine/pathexpander/PathExpander.h"
#include "engine/categories/registry/SystemRegistryLists.h"
#include "foundation/logs/Guard.h"

namespace {

bool IsFolder(const CString& path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void CStartMenuItemWormList::Scan()
{
    EngineGuarded({L"CStartMenuItemWormList::Scan"}, [&] {
        CString userFolder = m_pExpander->GetStartMenuFolder();
        CString commonFolder = m_pExpander->GetCommonStartMenuFolder();
        userFolder.Trim();
        commonFolder.Trim();
        if (userFolder.IsEmpty() || commonFolder.IsEmpty())
            return;
        const CString menuOrder = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\";
        for (LPCWSTR key : {L"Start Menu\\&Programs", L"Start Menu\\Menu", L"Start Menu\\Programs",
                            L"Start Menu2\\Programs"})
            _CheckMenuOrderKey(HKEY_CURRENT_USER, menuOrder + key, L"Programs", userFolder, commonFolder);
    });
}

void CStartMenuItemWormList::_CheckMenuOrderKey(HKEY root, const CString& key, const CString& folder,
                                                const CString& userFolder, const CString& commonFolder)
{
    if (!IsFolder(userFolder + L"\\" + folder) && !IsFolder(commonFolder + L"\\" + folder)) {
        __ReportInvalidKey(key, root);
        return;
    }
    CStringArray names;
    m_pRegistry->EnumSubKeys(key, names, root);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        _CheckMenuOrderKey(root, key + L"\\" + names[i], folder + L"\\" + names[i], userFolder, commonFolder);
}
