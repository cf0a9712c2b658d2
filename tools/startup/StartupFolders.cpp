// The two Startup folders.
#include "tools/startup/StartupFolders.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <shlobj.h>

// Finds the Startup folders through the shell and decides which of them, if either, directly holds
// a given file. Trailing backslashes are trimmed because the classification compares this result
// with a parent path cut before its last backslash.
CString StartupFolderPath(int csidl, HANDLE userToken)
{
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, userToken, SHGFP_TYPE_CURRENT, folder)))
        return CString();
    CString path(folder);
    path.TrimRight(L'\\');
    return path;
}

bool CommonStartupFolderIsUsed()
{
    return CCPUInfo().GetOSVerTag() != L"Windows 98";
}

namespace {

bool IsPlainEntry(const CString& path, DWORD unwanted)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (unwanted | FILE_ATTRIBUTE_REPARSE_POINT));
}

} // namespace

StartupFolderKind StartupFolderOfFile(const CString& path, HANDLE userToken)
{
    wchar_t full[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
    // GetFullPathNameW resolves dot parts, so "C:\S\..\S\a.lnk" comes back as "C:\S\a.lnk" and
    // fails the comparison. A length of MAX_PATH or more means the result did not fit the buffer.
    if (length == 0 || length >= MAX_PATH || path.CompareNoCase(full) != 0)
        return StartupFolderKind::None;
    const int slash = path.ReverseFind(L'\\');
    if (slash <= 0 || !IsPlainEntry(path, FILE_ATTRIBUTE_DIRECTORY))
        return StartupFolderKind::None;
    const CString folder = path.Left(slash);
    if (!IsPlainEntry(folder, 0))
        return StartupFolderKind::None;
    const CString common = StartupFolderPath(CSIDL_COMMON_STARTUP, nullptr);
    // An empty folder path means the shell gave none, and it must not take part in the comparison.
    if (!common.IsEmpty() && folder.CompareNoCase(common) == 0)
        return StartupFolderKind::Common;
    const CString user = StartupFolderPath(CSIDL_STARTUP, userToken);
    if (!user.IsEmpty() && folder.CompareNoCase(user) == 0)
        return StartupFolderKind::User;
    return StartupFolderKind::None;
}
