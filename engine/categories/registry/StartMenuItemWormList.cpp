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
        CString commonFolder = m_pExpander->GetCommonStartMenuFolder();
        commonFolder.Trim();
        const CString menuOrder = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\MenuOrder\\";
        auto check = [&](HKEY root, const CString& userPath, CString userFolder) {
            userFolder.Trim();
            if (userFolder.IsEmpty() || commonFolder.IsEmpty())
                return;
            for (LPCWSTR key : {L"Start Menu\\&Programs", L"Start Menu\\Menu", L"Start Menu\\Programs",
                                L"Start Menu2\\Programs"})
                _CheckMenuOrderKey(root, userPath + menuOrder + key, L"Programs", userFolder, commonFolder);
        };
        if constexpr (!engine::kScanLibraryBuild) {
            check(HKEY_CURRENT_USER, L"", m_pExpander->GetStartMenuFolder());
        } else {
            // Each user but the service accounts, with the Start menu folder of its own hive.
            for (INT_PTR i = 0; m_pSIDArray && i < m_pSIDArray->GetSize() && !IsScanStopped(); ++i) {
                const CString& user = m_pSIDArray->GetAt(i);
                if (user.Find(L"S-1-5-18") >= 0 || user.Find(L"S-1-5-19") >= 0 || user.Find(L"S-1-5-20") >= 0)
                    continue;
                CString folder;
                m_pRegistry->Get(user + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                 L"Start Menu", folder, HKEY_USERS);
                check(HKEY_USERS, user + L"\\", folder);
            }
        }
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
