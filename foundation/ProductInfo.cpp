/*
 * Cuts the running executable's path down to its folder.
 */
#include "foundation/ProductInfo.h"
#include "foundation/Guard.h"
#include <vector>

CString FolderOfPath(LPCWSTR path)
{
    CString folder(path);
    int lastSlash = folder.ReverseFind(L'\\');
    // C:\App\a.exe gives C:\App\, while a bare a.exe gives a.exe\.
    return lastSlash < 0 ? folder + L"\\" : folder.Left(lastSlash + 1);
}

CString CProductInfo::GetInstallPath()
{
    return Guarded({L"CProductInfo::GetInstallPath"}, CString(), [] {
        // One element more than the size passed on, so the text stays terminated even when the
        // path is cut.
        std::vector<wchar_t> path(32767 + 1, L'\0');
        GetModuleFileNameW(nullptr, path.data(), 32767);
        return FolderOfPath(path.data());
    });
}
