/*
 * Collects facts about the machine and the product. CCPUInfo works each fact out when asked,
 * partly through the older class it wraps and partly by direct Windows calls; only the version tag
 * is cached, behind a lock. CSystemInfo::Initialize copies the results into static members,
 * together with the product's folders, registry keys and settings. Text members are computed only
 * while empty, whereas flags and settings are read again on each call. Some members are built from
 * others filled earlier in the same call, so the order of its lines matters.
 */
#include "suite/foundation/SystemInfo.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/PathText.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteRegistry.h"
#include "foundation/sysinfo/ProductInfo.h"
#include "foundation/sysinfo/SystemInfoText.h"
#include <shlobj.h>
#include <cwchar>
#include <mutex>

namespace suite {

namespace {

// Guards g_versionTag, which stays empty until a version query has succeeded.
std::mutex g_tagLock;
std::wstring g_versionTag;

// Gives an empty string when the shell cannot supply the folder.
std::wstring SpecialFolder(int id)
{
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : L"";
}

} // namespace

// Builds a version record from the arguments and has the older class's table name it, so a tag can
// be worked out for a machine other than the running one. A server of version 10.0 on AMD64, for
// example, is looked up as a 6.0 workstation and then gets the 64-bit suffix.
std::wstring CCPUInfo::VersionTag(BYTE productType, DWORD major, DWORD minor, WORD suiteMask, WORD architecture)
{
    const bool server = productType == VER_NT_SERVER;
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    version.dwPlatformId = VER_PLATFORM_WIN32_NT;
    // Product type and major version have to change together: servers from version 6 up are looked
    // up as version 6 workstations, with the minor version kept.
    version.wProductType = server && major >= 6 ? VER_NT_WORKSTATION : productType;
    version.dwMajorVersion = server && major >= 6 ? 6 : major;
    version.dwMinorVersion = minor;
    version.wSuiteMask = suiteMask;
    std::wstring tag = OsVersionTag(version).str();
    // Tests the caller's values, not the rewritten record, because there a server can no longer be
    // told from a workstation.
    const bool sixtyFourBitNamed = (productType == VER_NT_WORKSTATION && major == 6) ||
                                   (server && (major >= 6 || (major == 5 && minor == 2)));
    if (sixtyFourBitNamed && architecture == PROCESSOR_ARCHITECTURE_AMD64)
        tag += L" 64 bit";
    return Trimmed(tag);
}

// The lock is held for the whole computation, so threads that arrive together get one result. A
// failed version query returns the empty tag and stores nothing, so the next call tries again.
std::wstring CCPUInfo::GetOSVerTag()
{
    std::lock_guard<std::mutex> hold(g_tagLock);
    if (!g_versionTag.empty())
        return g_versionTag;
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)))
        return g_versionTag;
#pragma GCC diagnostic pop
    SYSTEM_INFO system{};
    // The native call reports the machine's real architecture even to a 32-bit process under
    // WOW64, where GetSystemInfo would report x86 and the suffix would be lost.
    GetNativeSystemInfo(&system);
    g_versionTag = VersionTag(version.wProductType, version.dwMajorVersion, version.dwMinorVersion, version.wSuiteMask,
                              system.wProcessorArchitecture);
    return g_versionTag;
}

std::wstring CCPUInfo::GetPCName() { return m_cpu.GetPCName().str(); }
std::wstring CCPUInfo::GetDate() { return m_cpu.GetDate().str(); }
std::wstring CCPUInfo::GetProgramFilesDir() { return m_cpu.GetProgramFilesDir().str(); }
std::wstring CCPUInfo::GetProgramFilesX86Dir() { return SpecialFolder(CSIDL_PROGRAM_FILESX86); }
std::wstring CCPUInfo::GetSystemDir() { return m_cpu.GetSystemDir().str(); }

// The function is looked up at run time, so a kernel32 without it gives an empty string instead of
// stopping the program from loading. A failed call is also empty.
std::wstring CCPUInfo::GetSystemWow64Dir()
{
    using Wow64Dir = UINT(WINAPI*)(LPWSTR, UINT);
    auto function = reinterpret_cast<Wow64Dir>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemWow64DirectoryW")));
    wchar_t path[261] = {};
    return function && function(path, 261) ? path : L"";
}

std::wstring CCPUInfo::GetWindowsDir() { return m_cpu.GetWindowsDir().str(); }

// Derived from the version tag alone; the screen is not asked.
int CCPUInfo::GetDpiValue() { return ::CCPUInfo::DpiValueOfTag(CString(GetOSVerTag())); }

// Checks the caller's effective token for an enabled Administrators group. An administrator
// running without elevation under UAC therefore gets FALSE, and so does any failure on the way.
BOOL CCPUInfo::CheckForAdminRights()
{
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators))
        return FALSE;
    BOOL member = FALSE;
    if (!CheckTokenMembership(nullptr, administrators, &member))
        member = FALSE;
    // The SID was allocated by the system and has to be released with FreeSid on both outcomes of
    // the membership check.
    FreeSid(administrators);
    return member;
}

std::wstring CCPUInfo::GetRootDrive() { return m_cpu.GetRootDrive().str(); }

// For "C:\bin\.;;D:\x" the result is "C:\bin" and "D:\x": the first piece loses its "\." and the
// empty one is dropped.
std::vector<std::wstring> CCPUInfo::SplitPath(const std::wstring& path)
{
    std::vector<std::wstring> folders;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. An empty path makes one pass and
    // yields nothing.
    while (start <= path.size()) {
        size_t end = path.find(L';', start);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring piece = path.substr(start, end - start);
        for (size_t at; (at = piece.find(L"\\.")) != std::wstring::npos;)
            piece.erase(at, 2);
        if (!piece.empty())
            folders.push_back(piece);
        start = end + 1;
    }
    return folders;
}

// Appends to folders without clearing it. An unset or empty PATH returns false and leaves the list
// as it was.
bool CCPUInfo::GetPathFolders(std::vector<std::wstring>& folders)
{
    // 32767 characters is the Windows limit for an environment variable, so one call is enough.
    std::vector<wchar_t> path(32767);
    if (!GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())))
        return false;
    for (const std::wstring& folder : SplitPath(path.data()))
        folders.push_back(folder);
    return true;
}

std::wstring CCPUInfo::GetProdInstallPath() { return FolderOfPath(OwnModulePath().c_str()).str(); }

std::wstring CSystemInfo::m_csProductInstallFolder, CSystemInfo::m_csInstallPath, CSystemInfo::m_csDataFolder,
    CSystemInfo::m_csUpdateDataFolder, CSystemInfo::m_csUpdateFolder, CSystemInfo::m_csWaitingForMergeFolder,
    CSystemInfo::m_csOSVerTag, CSystemInfo::m_csCSDVersion, CSystemInfo::m_csSystemDir, CSystemInfo::m_csSystemWow64Dir,
    CSystemInfo::m_csWindowsDir, CSystemInfo::m_csProgramFilesDir, CSystemInfo::m_csProgramFilesX86Dir,
    CSystemInfo::m_csPCName, CSystemInfo::m_csDate, CSystemInfo::m_csRootDrive, CSystemInfo::m_csLogFolder,
    CSystemInfo::m_csSettingFolder, CSystemInfo::m_csProductName, CSystemInfo::m_csProductRegKey,
    CSystemInfo::m_csScheduleKey, CSystemInfo::m_csBackupScheduleKey, CSystemInfo::m_csADTScheduleKey,
    CSystemInfo::m_csProtectionKey, CSystemInfo::m_csTQProductAppPath, CSystemInfo::m_csProductNum,
    CSystemInfo::m_csAppPathProdFolder, CSystemInfo::m_csProductProgramFolder;
std::vector<std::wstring> CSystemInfo::m_csaPathFolders;
BOOL CSystemInfo::m_bIsAdmin, CSystemInfo::m_bIsOS64Bit, CSystemInfo::m_bIsWindows2000Server,
    CSystemInfo::m_bIsFirewallInstalled;
int CSystemInfo::m_iDpiValue, CSystemInfo::m_iAVScan, CSystemInfo::m_iAVEEServer, CSystemInfo::m_iAVEEClient,
    CSystemInfo::m_iProductRectangleColor;

// Runs each time a CSystemInfo is constructed and can also be called directly. It takes no lock
// around the shared members.
void CSystemInfo::Initialize()
{
    CProductInfo product;
    CCPUInfo cpu;
    // A member that already has text is left alone; one whose computation came out empty is tried
    // again on the next call.
    auto fill = [](std::wstring& member, auto compute) {
        if (member.empty())
            member = compute();
    };
    fill(m_csProductInstallFolder, [&] { return product.GetRCInstallPath(); });
    fill(m_csInstallPath, [&] { return product.GetInstallPath(); });
    fill(m_csDataFolder, [&] { return product.GetDataFolder(); });
    fill(m_csUpdateDataFolder, [&] { return product.GetUpdateDataFolder(); });
    // This folder and the next are joined without a separator, so the install folder has to be
    // filled before them and end in a backslash.
    fill(m_csUpdateFolder, [&] { return m_csProductInstallFolder + L"TQFreshline"; });
    fill(m_csWaitingForMergeFolder, [&] { return m_csProductInstallFolder + L"WaitingForMerge"; });
    m_bIsAdmin = cpu.CheckForAdminRights();
    fill(m_csOSVerTag, [&] { return cpu.GetOSVerTag(); });
    fill(m_csCSDVersion, [&] {
        std::wstring text;
        CRegistry().Get(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"CSDVersion", text, HKEY_LOCAL_MACHINE);
        return text;
    });
    fill(m_csSystemDir, [&] { return cpu.GetSystemDir(); });
    fill(m_csSystemWow64Dir, [&] { return cpu.GetSystemWow64Dir(); });
    fill(m_csWindowsDir, [&] { return cpu.GetWindowsDir(); });
    fill(m_csProgramFilesDir, [&] { return cpu.GetProgramFilesDir(); });
    fill(m_csProgramFilesX86Dir, [&] { return cpu.GetProgramFilesX86Dir(); });
    // Zero means not yet computed.
    if (m_iDpiValue == 0)
        m_iDpiValue = cpu.GetDpiValue();
    if (m_csaPathFolders.empty())
        cpu.GetPathFolders(m_csaPathFolders);
    fill(m_csPCName, [&] { return cpu.GetPCName(); });
    fill(m_csDate, [&] { return cpu.GetDate(); });
    fill(m_csRootDrive, [&] { return cpu.GetRootDrive(); });
    fill(m_csLogFolder, [&] { return product.GetLogFolder(); });
    fill(m_csSettingFolder, [&] { return product.GetSettingFolder(); });
    fill(m_csProductName, [&] { return product.GetProductName(); });
    fill(m_csProductRegKey, [&] { return product.GetProductRegKey(); });
    fill(m_csScheduleKey, [&] { return product.GetScheduleKey(); });
    fill(m_csBackupScheduleKey, [&] { return product.GetBackupScheduleKey(); });
    fill(m_csADTScheduleKey, [&] { return product.GetADTScheduleKey(); });
    fill(m_csProtectionKey, [&] { return product.GetProtectionKey(); });
    fill(m_csTQProductAppPath, [&] { return product.GetTQProductAppPath(); });
    fill(m_csProductNum, [&] { return product.GetProductNum(); });
    fill(m_csAppPathProdFolder, [&] { return product.GetAppPathProdFolder(); });
    const std::wstring settings = product.GetSettingsFilePath();
    m_iAVScan = GetPrivateProfileIntW(L"Settings", L"AV_SCAN", 0, settings.c_str());
    m_iAVEEServer = GetPrivateProfileIntW(L"Settings", L"AVEE_SERVER", 0, settings.c_str());
    m_iAVEEClient = GetPrivateProfileIntW(L"Settings", L"AVEE_CLIENT", 0, settings.c_str());
    m_bIsOS64Bit = cpu.isOS64bit();
    // Needs m_csOSVerTag filled above. The rfind from position 0 is a test for a prefix, so the
    // tag has to begin with "Windows 2000" and contain "Server" somewhere.
    m_bIsWindows2000Server = m_csOSVerTag.rfind(L"Windows 2000", 0) == 0 &&
                             m_csOSVerTag.find(L"Server") != std::wstring::npos;
    const std::wstring firewall = product.GetFirewallAppFolder();
    // Product number 4 reports no firewall whatever is on the disk. For the others the program
    // file itself has to exist, not just its folder.
    m_bIsFirewallInstalled = product.GetProductNumber() != 4 && !firewall.empty() &&
                             GetFileAttributesW((firewall + L"SievelineUI.exe").c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!m_bIsFirewallInstalled)
        OutputDebugStringW(L"Firewall is not installed!");
    // Assigned on every call, after both of its parts have been filled.
    m_csProductProgramFolder = m_csProgramFilesX86Dir + L"\\" + m_csProductName;
    m_iProductRectangleColor = GetPrivateProfileIntW(L"colorcode", L"PRODUCT_RECTANGLE_COLOR", 0, settings.c_str());
}

} // namespace suite
