// CProductInfo of the 2016 suite: where the library is installed, which of
// the maker's products hosts it, and the section Settings of its settings file
// "setting\CurrentSettings.ini" below the product folder. Every getter reads
// the file or the registry again; the object holds no handles.
#pragma once
#include "suite/foundation/SuiteRegistry.h"
#include <string>

namespace suite {

// The maker's products that can host the library: 0-14, 15 for none found.
inline constexpr int kSuiteProduct = 5;
inline constexpr int kFirewallProduct = 7;
inline constexpr int kNoProduct = 15;
// The folder name and the key below SOFTWARE of a product (null where it has none).
const wchar_t* ProductFolderName(int product);
const wchar_t* ProductKeyName(int product);

class CProductInfo {
public:
    CProductInfo();

    std::wstring GetInstallPath();
    std::wstring GetRCInstallPath();
    std::wstring GetDataFolder();
    std::wstring GetUpdateDataFolder();
    std::wstring GetLogFolder();
    std::wstring GetSettingFolder();
    std::wstring GetSettingsFilePath();
    // A value of section Settings, at most 259 characters; empty when missing.
    std::wstring GetSetting(const wchar_t* key);
    std::wstring GetProductRegKey();
    std::wstring GetScheduleKey() { return GetSetting(L"SCHEDULEKEY"); }
    std::wstring GetBackupScheduleKey() { return GetSetting(L"BACKUPSCHEDULEKEY"); }
    std::wstring GetProtectionKey() { return GetSetting(L"PROTECTIONKEY"); }
    std::wstring GetProductName() { return GetSetting(L"PRODUCTNAME"); }
    std::wstring GetTQProductAppPath() { return GetSetting(L"TQ_PRODUCT_APP_PATH"); }
    std::wstring GetProductNum() { return GetSetting(L"PRODUCTNUM"); }
    std::wstring GetAppPathProdFolder() { return GetSetting(L"APP_PATH_PROD_FOLDER"); }
    std::wstring GetADTScheduleKey() { return GetSetting(L"ADTSCHEDULEKEY"); }
    bool IsSquareCorners();
    std::wstring GetModulePath();
    int GetProductNumber();
    // The same for a module at another path (what GetProductNumber asks of its own).
    int GetProductNumber(const std::wstring& modulePath);
    std::wstring GetProductAppFolderPath(int product);
    std::wstring FindProductByResourceDll(int& product);
    std::wstring GetFirewallAppFolder();
    std::wstring GetFirewallAppPath();

    // The product folder of a module path ("msiexec.exe" aside).
    static std::wstring InstallPathOfModule(const std::wstring& modulePath);

private:
    std::wstring AppFolderOf(const wchar_t* keyName);
    std::wstring AppFolderPlus(const wchar_t* tail);

    CRegistry m_registry;
    std::wstring m_settingsFile;
    std::wstring m_productKey;
};

} // namespace suite
