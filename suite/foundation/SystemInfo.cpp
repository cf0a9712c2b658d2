#include "suite/foundation/SystemInfo.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/PathText.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteRegistry.h"
#include <shlobj.h>
#include <cwchar>
#include <mutex>

namespace suite {

namespace {

std::mutex g_tagLock;
std::wstring g_versionTag;

std::wstring SpecialFolder(int id)
{
    wchar_t path[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : L"";
}

} // namespace

std::wstring CCPUInfo::VersionTag(BYTE productType, DWORD major, DWORD minor, WORD suiteMask, WORD architecture)
{
    const bool amd64 = architecture == PROCESSOR_ARCHITECTURE_AMD64;
    std::wstring tag;
    if (productType == VER_NT_WORKSTATION) {
        if (major == 6) {
            tag = minor == 0 ? L"Windows Vista" : minor == 1 ? L"Windows 7" : minor == 2 ? L"Windows 8" : L"";
            if (amd64)
                tag += L" 64 bit";
        } else if (major == 5 && minor == 2) {
            tag = L"Windows XP 64 bit";
        } else if (major >= 7) {
            tag = L"Windows NT 4.0";
        }
    } else if (productType == VER_NT_SERVER) {
        if (major >= 6) {
            tag = minor == 0 ? L"Windows Vista" : minor == 1 ? L"Windows 7" : minor == 2 ? L"Windows 8" : L"";
            if (amd64)
                tag += L" 64 bit";
        } else if (major == 5 && minor == 2) {
            tag = L"Windows .Net";
            tag += (suiteMask & 0x80) ? L" DataCenter Server"
                 : (suiteMask & 0x2)  ? L" Enterprise Server"
                 : suiteMask == 0x400 ? L" Web Server"
                                      : L" Server";
            if (amd64)
                tag += L" 64 bit";
        }
    }
    return Trimmed(tag);
}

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
    GetNativeSystemInfo(&system);
    g_versionTag = VersionTag(version.wProductType, version.dwMajorVersion, version.dwMinorVersion, version.wSuiteMask,
                              system.wProcessorArchitecture);
    return g_versionTag;
}

std::wstring CCPUInfo::GetPCName()
{
    wchar_t name[260] = {};
    DWORD size = 260;
    return GetComputerNameW(name, &size) ? Trimmed(name) : L"";
}

std::wstring CCPUInfo::GetDate()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[64];
    swprintf(text, 64, L"[%d/%d/%d %02d-%02d-%02d]", now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute,
             now.wSecond);
    return text;
}

std::wstring CCPUInfo::GetProgramFilesDir() { return SpecialFolder(CSIDL_PROGRAM_FILES); }
std::wstring CCPUInfo::GetProgramFilesX86Dir() { return SpecialFolder(CSIDL_PROGRAM_FILESX86); }

std::wstring CCPUInfo::GetSystemDir()
{
    wchar_t path[261] = {};
    return GetSystemDirectoryW(path, 261) ? path : L"";
}

std::wstring CCPUInfo::GetSystemWow64Dir()
{
    using Wow64Dir = UINT(WINAPI*)(LPWSTR, UINT);
    auto function = reinterpret_cast<Wow64Dir>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemWow64DirectoryW")));
    wchar_t path[261] = {};
    return function && function(path, 261) ? path : L"";
}

std::wstring CCPUInfo::GetWindowsDir()
{
    wchar_t path[261] = {};
    return GetWindowsDirectoryW(path, 261) ? path : L"";
}

int CCPUInfo::GetDpiValue()
{
    const std::wstring tag = GetOSVerTag();
    CRegistry registry;
    DWORD dpi = 0;
    const bool read = (tag.find(L"Windows 7") != std::wstring::npos || tag.find(L"Windows 8") != std::wstring::npos)
        ? registry.Get(L"Control Panel\\Desktop", L"LogPixels", dpi, HKEY_CURRENT_USER)
        : registry.Get(L"system\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts", L"LogPixels", dpi,
                       HKEY_LOCAL_MACHINE);
    return read ? static_cast<int>(dpi) : 96;
}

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
    FreeSid(administrators);
    return member;
}

std::wstring CCPUInfo::GetRootDrive()
{
    const std::wstring system = Trimmed(GetSystemDir());
    return system.empty() ? L"" : system.substr(0, 1) + L":";
}

std::vector<std::wstring> CCPUInfo::SplitPath(const std::wstring& path)
{
    std::vector<std::wstring> folders;
    size_t start = 0;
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

bool CCPUInfo::GetPathFolders(std::vector<std::wstring>& folders)
{
    std::vector<wchar_t> path(32767);
    if (!GetEnvironmentVariableW(L"PATH", path.data(), static_cast<DWORD>(path.size())))
        return false;
    for (const std::wstring& folder : SplitPath(path.data()))
        folders.push_back(folder);
    return true;
}

std::wstring CCPUInfo::GetProdInstallPath()
{
    const std::wstring module = OwnModulePath();
    const size_t last = module.rfind(L'\\');
    return last == std::wstring::npos ? module + L"\\" : module.substr(0, last + 1);
}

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

void CSystemInfo::Initialize()
{
    CProductInfo product;
    CCPUInfo cpu;
    auto fill = [](std::wstring& member, auto compute) {
        if (member.empty())
            member = compute();
    };
    fill(m_csProductInstallFolder, [&] { return product.GetRCInstallPath(); });
    fill(m_csInstallPath, [&] { return product.GetInstallPath(); });
    fill(m_csDataFolder, [&] { return product.GetDataFolder(); });
    fill(m_csUpdateDataFolder, [&] { return product.GetUpdateDataFolder(); });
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
    m_bIsWindows2000Server = m_csOSVerTag.rfind(L"Windows 2000", 0) == 0 &&
                             m_csOSVerTag.find(L"Server") != std::wstring::npos;
    const std::wstring firewall = product.GetFirewallAppFolder();
    m_bIsFirewallInstalled = product.GetProductNumber() != 4 && !firewall.empty() &&
                             GetFileAttributesW((firewall + L"SievelineUI.exe").c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!m_bIsFirewallInstalled)
        OutputDebugStringW(L"Firewall is not installed!");
    m_csProductProgramFolder = m_csProgramFilesX86Dir + L"\\" + m_csProductName;
    m_iProductRectangleColor = GetPrivateProfileIntW(L"colorcode", L"PRODUCT_RECTANGLE_COLOR", 0, settings.c_str());
}

} // namespace suite
