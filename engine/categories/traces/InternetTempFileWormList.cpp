// The temporary Internet file category: the Internet cache's entries other
// than cookies and the contents of the browsers' cache folders, reported; the
// clean removes them.
#include "engine/categories/traces/BrowserProfileFiles.h"
#include "engine/categories/traces/BrowserTraceLists.h"
#include "engine/categories/traces/InternetCacheWalk.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"

namespace {

// Without a backslash ReverseFind gives -1, so Mid starts at 0 and the whole text is compared.
// "C:\x\INFO2" matches, "C:\x\info.txt" does not.
bool IsIndexFile(const CString& path)
{
    const CString name = path.Mid(path.ReverseFind(L'\\') + 1);
    return name.CompareNoCase(L"info") == 0 || name.CompareNoCase(L"info2") == 0;
}

// Works on its own copy, so lowering the case leaves the caller's path alone. The backslash
// belongs to the six characters compared: "C:\p\Cache" matches, "C:\p\MyCache" does not.
bool IsCacheFolder(CString path)
{
    path.MakeLower();
    return path.GetLength() >= 6 && path.Right(6) == L"\\cache";
}

} // namespace

void CInternetTempFileWormList::Scan()
{
    EngineGuarded({L"CInternetTempFileWormList ::Scan"}, [&] {
        EnumerateIECache();
        CCPUInfo info;
        const CString appData = info.GetAPPDataPath(), localAppData = info.GetLocalAPPDataPath();
        // An empty base path would turn into "\Mozilla", a folder at the root of the current
        // drive, so the browser folders are searched only below a known path.
        if (!appData.IsEmpty()) {
            EnumerateCacheforBrowser(appData + L"\\Mozilla", BROWSER_MOZILLA);
            EnumerateCacheforBrowser(appData + L"\\Netscape", BROWSER_NETSCAPE);
        }
        if (!localAppData.IsEmpty())
            EnumerateCacheforBrowser(localAppData + L"\\Mozilla", BROWSER_MOZILLA);
    });
}

// Masks the key before the base class gets it. CInternetTempFileWorm unmasks it again for cache
// entries only; file paths need no such step, since a Windows file name cannot hold "?".
BYTE CInternetTempFileWormList::ReportNewWorm(const CString& key, const CString& value, const CString& data,
                                              BYTE flag1, BYTE flag2)
{
    return TCategoryWormList::ReportNewWorm(internetcache::MaskQueries(key), value, data, flag1, flag2);
}

BYTE CInternetTempFileWormList::EnumerateIECache()
{
    return EngineGuarded({L"CInternetTempFileWormList::EnumerateIECache"}, BYTE(0), [&] {
        return internetcache::Walk(
            [&](const CString& url, DWORD type) -> std::optional<BYTE> {
                // The exact opposite of the test in the cookie category, so a cache entry is
                // reported by one of the two categories and not by both.
                if (!(type & internetcache::kCookieEntry))
                    _ReportWalked(url, L"Internet Explorer", L"", 0);
                return std::nullopt;
            },
            [&] { return IsScanStopped() != 0; });
    });
}

// Searches downwards for folders named "cache" and reports nothing itself. Plain files on the way
// are passed over, and other folders are searched by recursion until a cache folder is met, which
// goes to EnumerateCacheFolder.
BYTE CInternetTempFileWormList::EnumerateCacheforBrowser(const CString& folder, int browser)
{
    return EngineGuarded({L"CInternetTempFileWormList::EnumerateCacheforBrowser"}, BYTE(0), [&]() -> BYTE {
        browserfiles::ForEachEntry(folder, [&](const CString& path, DWORD attributes) {
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return true;
            if (IsCacheFolder(path)) {
                EnumerateCacheFolder(path + L"\\*.*", 1, browser);
                return false;
            }
            EnumerateCacheforBrowser(path, browser);
            return true;
        });
        return 1;
    });
}

BYTE CInternetTempFileWormList::EnumerateCacheFolder(const CString& pattern, BYTE recurse, int browser)
{
    return EngineGuarded({L"CInternetTempFileWormList::EnumerateCacheFolder"}, BYTE(0), [&]() -> BYTE {
        // Callers pass a search pattern, while ForEachEntry takes a folder, so the last part is
        // cut off: "C:\p\Cache\*.*" becomes "C:\p\Cache".
        const CString folder = pattern.Left(pattern.ReverseFind(L'\\'));
        const CString name = browserfiles::BrowserName(browser);
        browserfiles::ForEachEntry(folder, [&](const CString& path, DWORD attributes) {
            if (IsScanStopped())
                return false;
            // The recursion runs before the folder's own report, so a folder's contents come ahead
            // of the folder among the findings.
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && recurse)
                EnumerateCacheFolder(path + L"\\*.*", 1, browser);
            if (!IsIndexFile(path))
                _ReportWalked(path, name, L"", 0);
            return true;
        });
        return 1;
    });
}
