/*
 * Reads two pairs of user name and password from the INI file whose path the caller passes, which
 * ProxySettingsPath builds; a missing key gives an empty string.
 */
#include "updater/ProxySettings.h"
#include "foundation/sysinfo/CPUInfo.h"

namespace freshline {

namespace {

CString SettingText(LPCWSTR path, LPCWSTR key)
{
    // Room for 99 characters and the terminator; a longer value is cut.
    wchar_t buffer[100] = {};
    ::GetPrivateProfileStringW(L"Settings", key, L"", buffer, 100, path);
    return CString(buffer);
}

}  // namespace

CString ProxySettingsPath()
{
    return CCPUInfo().GetInstallPath() + L"Proxysettings.ini";
}

ProxyCredentials ReadProxyCredentials(LPCWSTR path)
{
    ProxyCredentials credentials;
    credentials.serverUser = SettingText(path, L"HTTPUserName");
    credentials.serverPassword = SettingText(path, L"HTTPPassword");
    credentials.proxyUser = SettingText(path, L"ProxyUserName");
    credentials.proxyPassword = SettingText(path, L"ProxyPassword");
    return credentials;
}

}  // namespace freshline
