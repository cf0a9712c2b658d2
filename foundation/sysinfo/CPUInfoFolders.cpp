// The Windows, system and shell folders.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include <shlobj.h>

namespace {

// Asks Windows for its own folders and for the shell's. The getters for the shell folders differ
// only in the CSIDL they pass here, and GetRootDrive derives its letter from GetSystemDir. Path
// buffers start zeroed, so a call that writes nothing gives the empty text.
CString ShellFolder(int csidl)
{
    wchar_t path[MAX_PATH + 1] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return CString(path);
}

} // namespace

CString CCPUInfo::GetWindowsDir()
{
    return Guarded({L"CCPUInfo::GetWindowsDir"}, CString(), [&] {
        wchar_t path[MAX_PATH + 1] = {};
        GetWindowsDirectoryW(path, MAX_PATH + 1);
        return CString(path);
    });
}

CString CCPUInfo::GetSystemDir()
{
    return Guarded({L"CCPUInfo::GetSystemDir"}, CString(), [&] {
        wchar_t path[MAX_PATH + 1] = {};
        GetSystemDirectoryW(path, MAX_PATH + 1);
        return CString(path);
    });
}

CString CCPUInfo::GetProgramFilesDir()
{
    // The answer follows the process: a 32-bit program on 64-bit Windows gets the "Program Files
    // (x86)" folder.
    return Guarded({L"CCPUInfo::GetProgramFilesDir"}, CString(), [&] { return ShellFolder(CSIDL_PROGRAM_FILES); });
}

CString CCPUInfo::GetAPPDataPath()
{
    return Guarded({L"CCPUInfo::GetAPPDataPath"}, CString(), [&] { return ShellFolder(CSIDL_APPDATA); });
}

CString CCPUInfo::GetLocalAPPDataPath()
{
    // This folder stays on the machine, while the CSIDL_APPDATA one can roam with the user's
    // profile.
    return Guarded({L"CCPUInfo::GetLocalAPPDataPath"}, CString(), [&] { return ShellFolder(CSIDL_LOCAL_APPDATA); });
}

CString CCPUInfo::GetAllUserAppDataPath()
{
    return Guarded({L"CCPUInfo::GetAllUserAppDataPath"}, CString(), [&] { return ShellFolder(CSIDL_COMMON_APPDATA); });
}

CString CCPUInfo::GetRootDrive()
{
    return Guarded({L"CCPUInfo::GetRootDrive"}, CString(), [&] {
        CString systemFolder = GetSystemDir();
        // "C:\Windows\system32" gives "C:" without a backslash. The empty check keeps a failure
        // from turning into a bare ":".
        return systemFolder.IsEmpty() ? CString() : systemFolder.Left(1) + L":";
    });
}
