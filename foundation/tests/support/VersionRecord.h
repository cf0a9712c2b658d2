// Windows version records built by hand, for the tests of what the foundation
// makes of a version.
#pragma once
#include <windows.h>

namespace versiontest {

inline OSVERSIONINFOEXW VersionRecord(DWORD platform, BYTE productType, DWORD major, DWORD minor, WORD suiteMask = 0)
{
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    version.dwPlatformId = platform;
    version.wProductType = productType;
    version.dwMajorVersion = major;
    version.dwMinorVersion = minor;
    version.wSuiteMask = suiteMask;
    return version;
}

} // namespace versiontest
