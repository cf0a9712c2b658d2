// The console user's scope: the profile list read once per request.
#include "service/ConsoleUserScope.h"
#include "foundation/Constants.h"
#include "foundation/registry/Registry.h"
#include "service/RequestChecks.h"
#include "service/options/ConsoleUser.h"
#include <vector>

namespace {

// The folder as the file system names it: variables expanded, the long form
// of each name when it exists, no final backslash.
CString FolderForm(const CString& text)
{
    if (text.IsEmpty())
        return CString();
    std::vector<wchar_t> expanded(32767);
    CString folder = ExpandEnvironmentStringsW(text, expanded.data(), DWORD(expanded.size())) ? expanded.data() : text;
    std::vector<wchar_t> longForm(32767);
    if (GetLongPathNameW(folder, longForm.data(), DWORD(longForm.size())))
        folder = longForm.data();
    while (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == L'\\')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// The path's long form when it exists (a short name could hide whose folder
// it lies in), else as it stands.
CString PathForm(const CString& path)
{
    std::vector<wchar_t> longForm(32767);
    return GetLongPathNameW(path, longForm.data(), DWORD(longForm.size())) ? CString(longForm.data()) : path;
}

bool IsIn(const CString& path, const CString& folder)
{
    if (folder.IsEmpty())
        return false;
    return IsInsideFolder(path, folder[folder.GetLength() - 1] == L'\\' ? folder : folder + L"\\");
}

bool StartsWithNoCase(const CString& text, LPCWSTR start)
{
    int length = static_cast<int>(wcslen(start));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(start) == 0;
}

// The first name of text (up to a backslash or its end).
CString FirstName(const CString& text)
{
    int slash = text.Find(L'\\');
    return slash < 0 ? text : text.Left(slash);
}

} // namespace

bool CConsoleUserScope::Load()
{
    ConsoleUser user;
    if (!OpenConsoleUser(user)) {
        m_sid.Empty();
        return false;
    }
    const ULONGLONG now = GetTickCount64();
    if (user.sid.CompareNoCase(m_sid) != 0 || !m_foldersReadAt || now - m_foldersReadAt >= kProfilesLifetimeMs) {
        m_sid = user.sid;
        LoadProfileFolders();
        m_foldersReadAt = now;
    }
    return true;
}

void CConsoleUserScope::LoadProfileFolders()
{
    m_folders = ProfileFolders();
    CRegistry registry;
    registry.Set64BitView(TRUE);
    const CString list = CSTR_PROFILE_LIST_KEY + L"\\";
    CString text;
    if (registry.Get(list, L"ProfilesDirectory", text, HKEY_LOCAL_MACHINE))
        m_folders.root = FolderForm(text);
    if (registry.Get(list, L"Public", text, HKEY_LOCAL_MACHINE))
        m_folders.shared.push_back(FolderForm(text));
    if (registry.Get(list, L"AllUsersProfile", text, HKEY_LOCAL_MACHINE) && !m_folders.root.IsEmpty())
        m_folders.shared.push_back(FolderForm(m_folders.root + L"\\" + text));
    CStringArray sids;
    registry.EnumSubKeys(CSTR_PROFILE_LIST_KEY, sids, HKEY_LOCAL_MACHINE);
    for (INT_PTR i = 0; i < sids.GetSize(); ++i) {
        if (!registry.Get(list + sids[i], L"ProfileImagePath", text, HKEY_LOCAL_MACHINE) || text.IsEmpty())
            continue;
        if (sids[i].CompareNoCase(m_sid) == 0)
            m_folders.own = FolderForm(text);
        else
            m_folders.others.push_back(FolderForm(text));
    }
}

bool CConsoleUserScope::IsOtherUsersEntry(const CString& entry) const
{
    return LooksLikeFilePath(entry) ? IsOtherUsersFile(PathForm(entry)) : IsOtherUsersKey(entry);
}

bool CConsoleUserScope::IsInOwnProfile(const CString& path) const
{
    return IsIn(PathForm(path), m_folders.own);
}

bool CConsoleUserScope::IsOtherUsersKey(const CString& key) const
{
    CString below;
    if (StartsWithNoCase(key, L"HKEY_USERS\\"))
        below = key.Mid(11);
    else if (StartsWithNoCase(key, L"HKU\\"))
        below = key.Mid(4);
    else
        return FirstName(key).CompareNoCase(L"HKEY_USERS") == 0 || FirstName(key).CompareNoCase(L"HKU") == 0;
    // The user's classes hive is loaded beside the user's own as "<SID>_Classes".
    CString hive = FirstName(below);
    return hive.CompareNoCase(m_sid) != 0 && hive.CompareNoCase(m_sid + L"_Classes") != 0;
}

bool CConsoleUserScope::IsOtherUsersFile(const CString& path) const
{
    if (IsIn(path, m_folders.own))
        return false;
    // A folder holding the profiles folder holds every user's files.
    if (IsIn(m_folders.root, path))
        return true;
    for (const CString& other : m_folders.others)
        if (IsIn(path, other) || IsIn(other, path))
            return true;
    // Each SID's recycle bin folder on a drive: "X:\$Recycle.Bin\<SID>",
    // before Vista "X:\RECYCLER\<SID>".
    for (LPCWSTR bin : {L"$Recycle.Bin\\", L"RECYCLER\\"}) {
        CString start = path.Left(3) + bin;
        if (StartsWithNoCase(path, start)) {
            CString owner = FirstName(path.Mid(start.GetLength()));
            if (StartsWithNoCase(owner, L"S-1-") && owner.CompareNoCase(m_sid) != 0)
                return true;
        }
    }
    if (!IsIn(path, m_folders.root))
        return false;
    for (const CString& shared : m_folders.shared)
        if (IsIn(path, shared))
            return false;
    return true;
}
