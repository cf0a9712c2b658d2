/*
 * Keeps each switch as a DWORD in the registry and, for automatic updates before Vista, a Run
 * value beside it. Write stores the switch first and then calls KeepAutoUpdateRunValue, whose
 * outcome does not change Write's result. The methods share only the two key paths; each makes its
 * own CRegistry and selects the 64-bit view before it touches a key.
 */
#include "app/dialogs/SettingsRecord.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"

namespace {
constexpr LPCWSTR kRunValue = L"VLXAutoUpdate";
} // namespace

LPCWSTR SettingsValueName(SettingsSwitch which)
{
    switch (which) {
    case SettingsSwitch::RegistryCleaner: return L"RCSettings";
    case SettingsSwitch::PrivacyCleaner: return L"PCSettings";
    case SettingsSwitch::InternetOptimizer: return L"IOSettings";
    case SettingsSwitch::RamOptimizer: return L"ROSettings";
    case SettingsSwitch::Splash: return L"SplashSettings";
    case SettingsSwitch::AutoUpdate: return L"LUSettings";
    }
    // Reached only by a number cast to the enum that matches none of its names.
    return L"";
}

bool IsVistaOrLater()
{
    // GetVersionExW needs the structure's size filled in before the call.
    OSVERSIONINFOW version = {sizeof(version)};
    GetVersionExW(&version);
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion > 5;
}

bool CSettingsRecord::IsOn(SettingsSwitch which) const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    if (!registry.KeyExists(SettingsKey()))
        return true;
    // Starts at 0 so that a value missing under an existing key counts as off.
    DWORD number = 0;
    registry.Get(SettingsKey(), SettingsValueName(which), number);
    return number != 0;
}

bool CSettingsRecord::Write(SettingsSwitch which, bool on) const
{
    return Guarded({L"CSettingsRecord::Write"}, false, [&] {
        CRegistry registry;
        registry.Set64BitView(TRUE);
        const bool written = registry.Set(SettingsKey(), SettingsValueName(which), DWORD(on ? 1 : 0)) != FALSE;
        if (which == SettingsSwitch::AutoUpdate)
            KeepAutoUpdateRunValue(on);
        return written;
    });
}

CString CSettingsRecord::AutoUpdateCommand() const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    CString folder;
    registry.Get(m_productKey, CSTR_VALUE_APP_FOLDER, folder);
    // The program name follows the folder directly, so AppFolder has to end with a backslash.
    return L"\"" + folder + L"VTRUpdate.exe\" -AUTO";
}

void CSettingsRecord::KeepAutoUpdateRunValue(bool on) const
{
    const CString command = AutoUpdateCommand();
    // Vista and later: the service starts the updater itself.
    if (IsVistaOrLater())
        return;
    CRegistry registry;
    registry.Set64BitView(TRUE);
    if (!on)
        registry.DeleteValue(m_runKey, kRunValue);
    else if (!registry.ValueExists(m_runKey, kRunValue))
        registry.Set(m_runKey, kRunValue, command.GetString());
}
