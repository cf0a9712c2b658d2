/*
 * Finds users' profile folders in the registry and schedules files below them for deletion at the
 * next restart. A path is first checked by name, part by part, for links; then the file is opened
 * and the path behind its handle must again lie below the profile's real path. That resolved path,
 * not the one passed in, is what gets scheduled.
 */
#include "netopt/IndexDatFiles.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/registry/Registry.h"
#include "foundation/xp/FinalPath.h"
#include <windows.h>

namespace {

const wchar_t kProfileListKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

std::wstring Expanded(const std::wstring& text)
{
    // 32768 characters is the most that ExpandEnvironmentStringsW handles. Its returned length
    // counts the null, so "C:\x" gives 5 and the string is cut to 4.
    std::wstring expanded(32768, L'\0');
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), DWORD(expanded.size()));
    if (length == 0 || length > expanded.size())
        return std::wstring();
    expanded.resize(length - 1);
    return expanded;
}

// What path names itself, a link not followed, held without delete sharing:
// while it is open no one can rename or delete it.
KernelHandle OpenOwn(const std::wstring& path)
{
    // Backup semantics are needed to open a folder at all, and the reparse flag opens a link
    // itself so that its own attributes are read.
    return KernelHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The attributes of an open entry; false when they cannot be read.
bool AttributesOf(const KernelHandle& handle, DWORD& attributes)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!handle || !GetFileInformationByHandle(handle.Get(), &information))
        return false;
    attributes = information.dwFileAttributes;
    return true;
}

// An entry that is missing or cannot be read counts as not plain, because AttributesOf fails
// first.
bool IsPlain(const std::wstring& path, bool wantFolder)
{
    DWORD attributes = 0;
    return AttributesOf(OpenOwn(path), attributes) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == wantFolder;
}

// Expects folder without a trailing backslash. With "C:\Users\a" (10 characters), "C:\Users\ab\x"
// fails since index 10 holds "b", and "C:\Users\a\" fails since nothing follows the backslash.
bool IsBelow(const std::wstring& folder, const std::wstring& path)
{
    return path.size() > folder.size() + 1 && _wcsnicmp(path.c_str(), folder.c_str(), folder.size()) == 0 &&
           path[folder.size()] == L'\\';
}

// The handle's real path in its drive form: "\\?\C:\x" becomes "C:\x",
// "\\?\UNC\server\share\x" becomes "\\server\share\x".
std::wstring RealPathOf(const KernelHandle& handle)
{
    std::wstring path = xp::FinalPathOf(handle.Get());
    // The UNC form must be tested first, as it also begins with "\\?\". Index 7 is the backslash
    // before the server name; one more in front makes the usual two.
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return L"\\" + path.substr(7);
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

} // namespace

std::vector<std::wstring> RealUserProfileFolders()
{
    CStringArray sids;
    std::vector<std::wstring> folders;
    CRegistry registry;
    registry.EnumSubKeys(kProfileListKey, sids, HKEY_LOCAL_MACHINE);
    for (int i = 0; i < sids.GetSize(); ++i) {
        const CString& sid = sids[i];
        // Keeps the SIDs of local and domain accounts; those of built-in services, such as
        // S-1-5-18, are passed over.
        if (sid.Find(L"S-1-5-21-") != 0)
            continue;
        CString image;
        registry.Get(CString(kProfileListKey) + L"\\" + sid, L"ProfileImagePath", image, HKEY_LOCAL_MACHINE);
        std::wstring folder = Expanded(image.GetString());
        // IsBelow looks for the separator right after the folder's last character, so a trailing
        // backslash here would make its test fail.
        while (!folder.empty() && folder.back() == L'\\')
            folder.pop_back();
        if (!folder.empty() && IsPlain(folder, true))
            folders.push_back(folder);
    }
    return folders;
}

// Paths relative to a profile, for both the XP layout and the AppData layout of later Windows. One
// profile seldom has them all, so callers must expect some to be absent.
const std::vector<std::wstring>& BrowserCacheFolders()
{
    static const std::vector<std::wstring> folders = {
        L"Local Settings\\Temporary Internet Files",
        L"Local Settings\\History",
        L"Cookies",
        L"UserData",
        L"AppData\\Local\\Microsoft\\Windows\\Temporary Internet Files",
        L"AppData\\Local\\Microsoft\\Windows\\History",
        L"AppData\\Local\\Microsoft\\Windows\\INetCache",
        L"AppData\\Local\\Microsoft\\Windows\\INetCookies",
        L"AppData\\Local\\Microsoft\\Feeds Cache",
        L"AppData\\Roaming\\Microsoft\\Windows\\Cookies",
        L"AppData\\Roaming\\Microsoft\\Internet Explorer\\UserData",
    };
    return folders;
}

bool IsPlainFolderBelow(const std::wstring& folder, const std::wstring& path)
{
    if (!IsBelow(folder, path))
        return false;
    // The reparse flag in OpenOwn covers just the last part of a path, so each folder on the way
    // is opened by itself. For "C:\Users\a" and "C:\Users\a\AppData\Local" the search starts at
    // 11, finds the backslash at 18 and tests "C:\Users\a\AppData"; the full path is tested after
    // the loop. The starting folder itself is not tested here.
    for (size_t end = path.find(L'\\', folder.size() + 1); end != std::wstring::npos; end = path.find(L'\\', end + 1))
        if (!IsPlain(path.substr(0, end), true))
            return false;
    return IsPlain(path, true);
}

// On NotPlain, scheduled stays empty; on Scheduled and Refused it holds the resolved path for the
// caller to report. A file lying directly in the profile folder is NotPlain, since its folder is
// not below the profile.
IndexFileSchedule ScheduleIndexFileDeletion(const std::wstring& profile, const std::wstring& path,
                                            std::wstring& scheduled)
{
    scheduled.clear();
    const size_t folderEnd = path.rfind(L'\\');
    if (folderEnd == std::wstring::npos || !IsPlainFolderBelow(profile, path.substr(0, folderEnd)))
        return IndexFileSchedule::NotPlain;
    // From here on the decision rests on the open file, not on its name.
    const KernelHandle file = OpenOwn(path);
    DWORD attributes = 0;
    if (!AttributesOf(file, attributes) || (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
        return IndexFileSchedule::NotPlain;
    // The profile is resolved the same way as the file, so that short names or links in its path
    // do not make the two differ.
    const KernelHandle profileFolder = OpenOwn(profile);
    const std::wstring realProfile = profileFolder ? RealPathOf(profileFolder) : std::wstring();
    const std::wstring real = RealPathOf(file);
    // The empty test matters: with an empty folder, IsBelow would accept any longer path that
    // starts with a backslash, such as a UNC one.
    if (realProfile.empty() || !IsBelow(realProfile, real))
        return IndexFileSchedule::NotPlain;
    scheduled = real;
    // Windows records the name and acts on it at the next start, when this handle is long gone, so
    // the name must be the resolved one.
    return MoveFileExW(real.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? IndexFileSchedule::Scheduled
                                                                          : IndexFileSchedule::Refused;
}
