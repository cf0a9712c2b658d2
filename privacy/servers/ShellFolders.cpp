/*
 * Finds and joins folder paths for the sweeps. Failures come back as empty strings or empty lists,
 * which the other functions accept, so callers can chain them without checking each step.
 */
#include "privacy/servers/ShellFolders.h"
#include "foundation/handles/FindHandle.h"
#include <shlobj.h>

namespace shellfolders {

std::wstring Folder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    std::wstring text(path);
    // A drive root such as "C:\" has three characters and keeps its backslash, since "C:" would
    // mean the current folder of that drive.
    while (text.size() > 3 && text.back() == L'\\')
        text.pop_back();
    return text;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty())
        return {};
    return folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> Subfolders(const std::wstring& folder)
{
    std::vector<std::wstring> found;
    if (folder.empty())
        return found;
    WIN32_FIND_DATAW data;
    FindHandle find(FindFirstFileW(Join(folder, L"*").c_str(), &data));
    if (!find)
        return found;
    do {
        const std::wstring name = data.cFileName;
        // Reparse points are left out, so a walk cannot leave the tree through a link or run in
        // circles.
        if (name == L"." || name == L".." || (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            found.push_back(Join(folder, name));
    } while (FindNextFileW(find.Get(), &data));
    return found;
}

std::vector<std::wstring> FixedDrives()
{
    std::vector<std::wstring> drives;
    wchar_t names[512] = {};
    // The names lie one after another, each with its own null, and an empty name ends the list.
    // For "C:\" the step is 3 + 1 = 4 characters. A length of 0 is a failure and one of 512 or
    // more a buffer too small; both give no drives.
    const DWORD length = GetLogicalDriveStringsW(511, names);
    for (const wchar_t* name = names; length && length < 512 && *name; name += wcslen(name) + 1)
        if (GetDriveTypeW(name) == DRIVE_FIXED)
            drives.emplace_back(name);
    return drives;
}

} // namespace shellfolders
