/*
 * Works out which product hosts the library and where it is installed, from the module's path, the
 * settings file and the registry. The settings file lies below the install path and names the
 * product's registry key, and that key leads to the AppFolder value from which the data, log and
 * setting folders are built. Inside msiexec.exe the module path says nothing about the product, so
 * the install path comes from a search for the folder that holds the resource library. The
 * square-corners flag is shared by the whole process; the settings path and product key belong to
 * each object.
 */
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/PathText.h"
#include "suite/foundation/SuiteLog.h"
#include "foundation/sysinfo/ProductInfo.h"
#include <algorithm>
#include <atomic>

namespace suite {

namespace {

struct Product {
    const wchar_t* folder;
    const wchar_t* key;
};

// The maker's products; the suite is 5, its firewall 7.
const Product kProducts[15] = {
    {L"KelShield", L"KelShield"},           {L"KelAntivirus", L"KelAntivirus"},
    {L"KelMailGuard", L"KelMailGuard"},     {L"KelNetSecurity", L"KelNetSecurity"},
    {L"KelAVServer", L"KelAVServer"},       {L"Ardentis", L"Ardentis"},
    {L"KelUtilities", nullptr},             {L"Sieveline", L"Sieveline"},
    {L"KelBackupVault", L"KelBackupVault"}, {L"KelTuneUp", L"KelTuneUp"},
    {L"KelTotalGuard", L"KelTotalGuard"},   {L"KelAVClient", L"KelAVClient"},
    {L"KelSpyShield", L"KelSpyShield"},     {L"KelFamilyWatch", L"KelFamilyWatch"},
    {L"KelMobileLink", L"KelMobileLink"},
};
// The index is not checked here, so callers pass 0-14 only. A product without a key gives an empty
// text.
std::wstring SoftwareKey(int product)
{
    return kProducts[product].key ? L"SOFTWARE\\" + std::wstring(kProducts[product].key) : L"";
}

// The first match wins in each of these orders. The firewall, 7, is in none of them because the
// code that walks them handles it separately, before or after the loop.
const int kFolderOrder[] = {0, 12, 13, 14, 11, 1, 2, 9, 5, 8, 4, 3, 6, 10};
const int kFirewallProbeOrder[] = {0, 12, 13, 14, 11, 1, 3, 5, 8, 10};
const int kResourceDllOrder[] = {0, 12, 13, 14, 11, 1, 3, 5, 10};
constexpr wchar_t kResourceLibrary[] = L"KelTQResourceDll.dll";

std::atomic<bool> g_squareCorners{false};
std::atomic<bool> g_squareCornersLoaded{false};

std::wstring WithBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

void WriteMsiexecDebugLines(const std::wstring& result, const std::wstring& module)
{
    const std::wstring hashes(82, L'#');
    for (int i = 0; i < 2; ++i)
        OutputDebugStringW((hashes + L"\n").c_str());
    OutputDebugStringW((L"##### " + result + L" " + module + L"\n").c_str());
    for (int i = 0; i < 2; ++i)
        OutputDebugStringW((hashes + L"\n").c_str());
}

} // namespace

const wchar_t* ProductFolderName(int product)
{
    return product >= 0 && product < 15 ? kProducts[product].folder : nullptr;
}

const wchar_t* ProductKeyName(int product)
{
    return product >= 0 && product < 15 ? kProducts[product].key : nullptr;
}

CProductInfo::CProductInfo()
{
    // The path has to be set first, since GetSetting reads from m_settingsFile.
    m_settingsFile = GetSettingsFilePath();
    m_productKey = GetSetting(L"PRODUCT_REG");
}

std::wstring CProductInfo::InstallPathOfModule(const std::wstring& modulePath)
{
    return ProductFolderOfModule(modulePath);
}

std::wstring CProductInfo::GetInstallPath()
{
    const std::wstring module = OwnModulePath();
    if (module.find(L"msiexec.exe") != std::wstring::npos) {
        int product = kNoProduct;
        const std::wstring folder = FindProductByResourceDll(product);
        WriteMsiexecDebugLines(folder, module);
        return folder;
    }
    return InstallPathOfModule(module);
}

std::wstring CProductInfo::GetModulePath()
{
    const std::wstring module = OwnModulePath();
    if (module.find(L"msiexec.exe") == std::wstring::npos)
        return module;
    // Under msiexec.exe the result is the found product's folder, not the path of a module file.
    int product = kNoProduct;
    const std::wstring folder = FindProductByResourceDll(product);
    WriteMsiexecDebugLines(folder, module);
    return folder;
}

std::wstring CProductInfo::GetSettingsFilePath()
{
    // Storing the path also decides which file later GetSetting calls read.
    m_settingsFile = GetInstallPath() + L"setting\\CurrentSettings.ini";
    return m_settingsFile;
}

std::wstring CProductInfo::GetSetting(const wchar_t* key)
{
    return ::CProductInfo::GetSettingValueOf(m_settingsFile.c_str(), L"Settings", key).str();
}

std::wstring CProductInfo::GetProductRegKey()
{
    m_productKey = GetSetting(L"PRODUCT_REG");
    return m_productKey;
}

std::wstring CProductInfo::AppFolderOf(const wchar_t* keyName)
{
    std::wstring folder;
    if (keyName)
        CRegistry().Get(keyName, L"AppFolder", folder, HKEY_LOCAL_MACHINE);
    return folder;
}

std::wstring CProductInfo::AppFolderPlus(const wchar_t* tail)
{
    // The key is the one stored by the constructor or the last GetProductRegKey. The tail is
    // appended without a separator, so the registry value itself has to end with a backslash.
    return AppFolderOf(m_productKey.c_str()) + tail;
}

std::wstring CProductInfo::GetRCInstallPath() { return Trimmed(AppFolderOf(m_productKey.c_str())); }
std::wstring CProductInfo::GetDataFolder() { return AppFolderPlus(L"Data"); }
std::wstring CProductInfo::GetUpdateDataFolder() { return AppFolderPlus(L"TQFreshline\\Data"); }
std::wstring CProductInfo::GetLogFolder() { return AppFolderPlus(L"Log"); }
std::wstring CProductInfo::GetSettingFolder() { return AppFolderPlus(L"Setting\\"); }

bool CProductInfo::IsSquareCorners()
{
    std::wstring value = GetSetting(L"SquareCorners");
    // Trimmed strips only the ends, so tabs inside the value are taken out here.
    value.erase(std::remove(value.begin(), value.end(), L'\t'), value.end());
    if (Trimmed(value) == L"1")
        g_squareCorners = true;  // never set back for the life of the process
    g_squareCornersLoaded = true;
    // This returns the process-wide flag, not the value just read: after one "1", a later "0"
    // still gives true.
    return g_squareCorners;
}

int CProductInfo::GetProductNumber()
{
    return GetProductNumber(GetModulePath());
}

int CProductInfo::GetProductNumber(const std::wstring& modulePath)
{
    // The backslashes on both sides make only a whole folder name count: "\Ardentis\" gives 5,
    // "\Ardentis2\" does not. The first folder name found settles the answer, and a path that does
    // not exist then gives kNoProduct without trying the rest.
    for (int product : kFolderOrder)
        if (modulePath.find(L"\\" + std::wstring(kProducts[product].folder) + L"\\") != std::wstring::npos)
            return PathExists(modulePath) ? product : kNoProduct;
    if (modulePath.find(L"\\" + std::wstring(kProducts[kFirewallProduct].folder) + L"\\") == std::wstring::npos)
        return kNoProduct;
    // A module in the firewall's folder may serve another product, so the first one whose
    // registered AppFolder exists is preferred; the firewall itself is the answer only when none
    // does.
    for (int product : kFirewallProbeOrder) {
        const std::wstring folder = AppFolderOf(SoftwareKey(product).c_str());
        if (PathExists(folder))
            return product;
    }
    return PathExists(modulePath) ? kFirewallProduct : kNoProduct;
}

std::wstring CProductInfo::GetProductAppFolderPath(int product)
{
    // kNoProduct as the argument asks for the product hosting this module. If that is not found
    // either, the result is "-", while a known product without a registry key, such as 6, gives an
    // empty text.
    if (product == kNoProduct)
        product = GetProductNumber();
    if (product == kNoProduct || product < 0 || product > 15)
        return L"-";
    if (!kProducts[product].key)
        return L"";
    return AppFolderOf(SoftwareKey(product).c_str());
}

std::wstring CProductInfo::FindProductByResourceDll(int& product)
{
    // product is set before each test, so on return it belongs to the folder returned.
    product = kFirewallProduct;
    std::wstring folder = Trimmed(GetFirewallAppFolder());
    if (!folder.empty() && PathExists(WithBackslash(folder) + kResourceLibrary))
        return folder;
    for (int candidate : kResourceDllOrder) {
        product = candidate;
        // The candidates never include kNoProduct. With it, GetProductAppFolderPath would call
        // GetProductNumber, which under msiexec.exe comes back to this search through
        // GetModulePath.
        folder = Trimmed(GetProductAppFolderPath(candidate));
        // The backslash is added only for the test; the folder is returned as registered, apart
        // from the trimming.
        if (!folder.empty() && PathExists(WithBackslash(folder) + kResourceLibrary))
            return folder;
    }
    product = kNoProduct;
    return L"";
}

std::wstring CProductInfo::GetFirewallAppFolder() { return AppFolderOf(SoftwareKey(kFirewallProduct).c_str()); }

std::wstring CProductInfo::GetFirewallAppPath()
{
    std::wstring path;
    // This reads AppPath, a separate value from the AppFolder that AppFolderOf reads under the
    // same key.
    CRegistry().Get(SoftwareKey(kFirewallProduct), L"AppPath", path, HKEY_LOCAL_MACHINE);
    return path;
}

} // namespace suite
