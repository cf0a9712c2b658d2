/*
 * Finds the program's folder from the path of its executable and reads single settings from an INI
 * file below it, asking Windows anew on each call and keeping no state.
 */
#include "foundation/sysinfo/ProductInfo.h"
#include "foundation/logs/Guard.h"
#include <vector>

CString FolderOfPath(LPCWSTR path)
{
    CString folder(path);
    int lastSlash = folder.ReverseFind(L'\\');
    return lastSlash < 0 ? folder + L"\\" : folder.Left(lastSlash + 1);
}

CString CProductInfo::GetInstallPath()
{
    return Guarded({L"CProductInfo::GetInstallPath"}, CString(), [] {
        // One element more than the size passed on, so the text stays terminated even when the
        // path fills the whole length.
        std::vector<wchar_t> path(32767 + 1, L'\0');
        GetModuleFileNameW(nullptr, path.data(), 32767);
        return FolderOfPath(path.data());
    });
}

CString CProductInfo::GetSettingValue(LPCWSTR section, LPCWSTR key)
{
    return Guarded({L"CProductInfo::GetSettingValue"}, CString(), [&] {
        return GetSettingValueOf(GetInstallPath() + L"setting\\CurrentSettings.ini", section, key);
    });
}

CString CProductInfo::GetSettingValueOf(LPCWSTR file, LPCWSTR section, LPCWSTR key)
{
    wchar_t value[260] = {};
    GetPrivateProfileStringW(section, key, L"", value, 260, file);
    return CString(value);
}
