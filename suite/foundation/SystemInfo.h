// CCPUInfo of the 2016 suite computes facts of the machine on request;
// CSystemInfo gathers them with the product's folders and settings into
// process-wide members, filled once (or every time, where noted).
//
// CCPUInfo is built over the 2013 programs' one (foundation/sysinfo): the
// folders, names, date and DPI rule are that class's; this one adds the
// 32-bit folders, the PATH folders, the library's own folder and the
// administrator test by token, and names the versions by the 2013 table
// with the 64-bit suffix and the servers of version 6 and later named as
// their workstations.
#pragma once
#include "foundation/sysinfo/CPUInfo.h"
#include <windows.h>
#include <string>
#include <vector>

namespace suite {

class CCPUInfo {
public:
    CCPUInfo() = default;
    CCPUInfo(const CCPUInfo&) = delete;
    CCPUInfo& operator=(const CCPUInfo&) = delete;

    std::wstring GetOSVerTag();
    std::wstring GetPCName();
    // "[month/day/year H-M-S]", e.g. "[8/20/2015 16-11-46]".
    std::wstring GetDate();
    std::wstring GetProgramFilesDir();
    std::wstring GetProgramFilesX86Dir();
    std::wstring GetSystemDir();
    std::wstring GetSystemWow64Dir();
    std::wstring GetWindowsDir();
    int GetDpiValue();
    BOOL CheckForAdminRights();
    std::wstring GetRootDrive();
    BOOL isOS64bit() { return TRUE; }
    bool GetPathFolders(std::vector<std::wstring>& folders);
    std::wstring GetProdInstallPath();

    // The tag of a version record: platform, product type, version, suite
    // mask and processor architecture.
    static std::wstring VersionTag(BYTE productType, DWORD major, DWORD minor, WORD suiteMask, WORD architecture);
    // The folders of a PATH text: split at ';', empty pieces skipped, "\." removed.
    static std::vector<std::wstring> SplitPath(const std::wstring& path);

private:
    ::CCPUInfo m_cpu;
};

class CSystemInfo {
public:
    CSystemInfo() { Initialize(); }
    virtual ~CSystemInfo() = default;
    static void Initialize();

    static std::wstring m_csProductInstallFolder, m_csInstallPath, m_csDataFolder, m_csUpdateDataFolder,
        m_csUpdateFolder, m_csWaitingForMergeFolder, m_csOSVerTag, m_csCSDVersion, m_csSystemDir,
        m_csSystemWow64Dir, m_csWindowsDir, m_csProgramFilesDir, m_csProgramFilesX86Dir, m_csPCName, m_csDate,
        m_csRootDrive, m_csLogFolder, m_csSettingFolder, m_csProductName, m_csProductRegKey, m_csScheduleKey,
        m_csBackupScheduleKey, m_csADTScheduleKey, m_csProtectionKey, m_csTQProductAppPath, m_csProductNum,
        m_csAppPathProdFolder, m_csProductProgramFolder;
    static std::vector<std::wstring> m_csaPathFolders;
    static BOOL m_bIsAdmin, m_bIsOS64Bit, m_bIsWindows2000Server, m_bIsFirewallInstalled;
    static int m_iDpiValue, m_iAVScan, m_iAVEEServer, m_iAVEEClient, m_iProductRectangleColor;
};

} // namespace suite
