#include "netopt/IndexDatFiles.h"
#include "foundation/handles/KernelHandle.h"
#include "netopt/NetbriskRegistry.h"
#include <windows.h>

namespace {

const char kProfileListKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

std::string Expanded(const std::string& text)
{
    char expanded[MAX_PATH * 2] = {};
    const DWORD length = ExpandEnvironmentStringsA(text.c_str(), expanded, sizeof(expanded));
    return length && length <= sizeof(expanded) ? std::string(expanded) : std::string();
}

// The attributes of what path names itself, a link not followed; false when
// it cannot be opened.
bool OwnAttributes(const std::string& path, DWORD& attributes)
{
    KernelHandle handle(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !GetFileInformationByHandle(handle.Get(), &information))
        return false;
    attributes = information.dwFileAttributes;
    return true;
}

bool IsPlainFolder(const std::string& path)
{
    DWORD attributes = 0;
    return OwnAttributes(path, attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

std::vector<std::string> RealUserProfileFolders()
{
    std::vector<std::string> sids, folders;
    netbrisk::CRegistry registry{std::string()};
    registry.EnumSubKeys(kProfileListKey, sids, HKEY_LOCAL_MACHINE);
    for (const std::string& sid : sids) {
        if (sid.rfind("S-1-5-21-", 0) != 0)
            continue;
        std::string folder;
        netbrisk::CRegistry(std::string())
            .Get((std::string(kProfileListKey) + "\\" + sid).c_str(), "ProfileImagePath", folder, HKEY_LOCAL_MACHINE);
        folder = Expanded(folder);
        while (!folder.empty() && folder.back() == '\\')
            folder.pop_back();
        if (!folder.empty() && IsPlainFolder(folder))
            folders.push_back(folder);
    }
    return folders;
}

const std::vector<std::string>& BrowserCacheFolders()
{
    static const std::vector<std::string> folders = {
        "Local Settings\\Temporary Internet Files",
        "Local Settings\\History",
        "Cookies",
        "UserData",
        "AppData\\Local\\Microsoft\\Windows\\Temporary Internet Files",
        "AppData\\Local\\Microsoft\\Windows\\History",
        "AppData\\Local\\Microsoft\\Windows\\INetCache",
        "AppData\\Local\\Microsoft\\Windows\\INetCookies",
        "AppData\\Local\\Microsoft\\Feeds Cache",
        "AppData\\Roaming\\Microsoft\\Windows\\Cookies",
        "AppData\\Roaming\\Microsoft\\Internet Explorer\\UserData",
    };
    return folders;
}

namespace {

bool IsPlainBelow(const std::string& folder, const std::string& path, bool wantFolder)
{
    if (path.size() <= folder.size() + 1 || _strnicmp(path.c_str(), folder.c_str(), folder.size()) != 0 ||
        path[folder.size()] != '\\')
        return false;
    for (size_t end = path.find('\\', folder.size() + 1); end != std::string::npos; end = path.find('\\', end + 1))
        if (!IsPlainFolder(path.substr(0, end)))
            return false;
    DWORD attributes = 0;
    return OwnAttributes(path, attributes) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == wantFolder;
}

} // namespace

bool IsPlainFileBelow(const std::string& folder, const std::string& path)
{
    return IsPlainBelow(folder, path, false);
}

bool IsPlainFolderBelow(const std::string& folder, const std::string& path)
{
    return IsPlainBelow(folder, path, true);
}
