// The program's switches in Settings below the product key (HKEY_LOCAL_MACHINE,
// 64-bit view; DWORDs, 1 on and 0 off) and the Run value VLXAutoUpdate that
// stands in for automatic updates on Windows older than Vista. The settings
// dialog is their one writer.
#pragma once
#include "classlib/String.h"

enum class SettingsSwitch { RegistryCleaner, PrivacyCleaner, InternetOptimizer, RamOptimizer, Splash, AutoUpdate };
inline constexpr SettingsSwitch kSettingsSwitches[] = {
    SettingsSwitch::RegistryCleaner, SettingsSwitch::PrivacyCleaner, SettingsSwitch::InternetOptimizer,
    SettingsSwitch::RamOptimizer, SettingsSwitch::Splash, SettingsSwitch::AutoUpdate};

// "RCSettings", "PCSettings", "IOSettings", "ROSettings", "SplashSettings", "LUSettings".
LPCWSTR SettingsValueName(SettingsSwitch which);

class CSettingsRecord {
public:
    static constexpr const wchar_t* kDefaultProductKey = L"SOFTWARE\\Veltrix";
    static constexpr const wchar_t* kDefaultRunKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    explicit CSettingsRecord(LPCWSTR productKey = kDefaultProductKey, LPCWSTR runKey = kDefaultRunKey)
        : m_productKey(productKey), m_runKey(runKey) {}

    // Whether each switch is on: a missing value is off, a missing key all on.
    bool IsOn(SettingsSwitch which) const;
    // Writes the switch's value, creating the key; the automatic update switch
    // also keeps the Run value in step on Windows older than Vista: on adds it
    // when it is missing (an existing one stays), off removes it.
    bool Write(SettingsSwitch which, bool on) const;

    // The Run data: the quoted path of VTRUpdate.exe in AppFolder, then " -AUTO".
    CString AutoUpdateCommand() const;
    CString SettingsKey() const { return m_productKey + L"\\Settings"; }

private:
    void KeepAutoUpdateRunValue(bool on) const;
    CString m_productKey, m_runKey;
};

// Windows Vista or later (platform NT, major version above 5).
bool IsVistaOrLater();
