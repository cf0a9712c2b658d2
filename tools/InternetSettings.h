// The nine settings of the internet optimizer, in the order of the page's
// rows: the value under IO_Settings that stores whether the user chose it,
// its status key in InternetOptimizer.ini, and its title and description in
// the string table. Netbrisk's SetAllProperties takes their flags in another
// order (rows 0-6, then row 8, then row 7).
#pragma once
#include "foundation/registry/Registry.h"
#include <array>

struct InternetSetting {
    LPCWSTR registryValue;
    LPCWSTR statusKey;
    UINT titleId;
    UINT descriptionId;
};

inline constexpr int kInternetSettingCount = 9;
extern const std::array<InternetSetting, kInternetSettingCount> kInternetSettings;

// HKEY_LOCAL_MACHINE, 64-bit view: one DWORD per setting, 1 = chosen.
inline constexpr LPCWSTR kIoSettingsKey = L"SOFTWARE\\Veltrix\\IO_Settings";

using InternetChoice = std::array<bool, kInternetSettingCount>;

// Each setting counts as chosen only when its value reads exactly 1.
InternetChoice ReadInternetChoice();
// Stores one row's choice (1 or 0); false when the write was refused.
bool StoreInternetChoice(int index, bool chosen);
bool AnyChosen(const InternetChoice& choice);

// The nine flag bytes of SetAllProperties for a choice, in its argument order.
std::array<BYTE, kInternetSettingCount> LibraryFlags(const InternetChoice& choice);
