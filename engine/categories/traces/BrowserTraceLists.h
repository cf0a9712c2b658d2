// The categories of what web browsers leave behind: Internet Explorer's
// cookies, typed addresses and cache entries (the WinINet cache and the
// TypedURLs key), and the cookies.txt, history.dat and cache files of the
// Mozilla and Netscape profiles in the user's application data folders.
// Nothing is judged invalid: every trace is reported, and no removal takes a
// backup. A finding's value names its browser ("Internet Explorer",
// "Mozilla", "Netscape"); the removals go by it.
//
// Source files: InternetCacheWalk.h/.cpp and BrowserProfileFiles.h/.cpp (the
// walks shared by scans and removals), CookieWormList.cpp,
// AddressBarURLWormList.cpp, InternetTempFileWormList.cpp,
// BrowserTraceWorms.cpp (the removals).
#pragma once
#include "engine/scan/CategoryWorm.h"
#include "engine/scan/CategoryWormList.h"

// The browser arguments of the profile walks.
enum BrowserId : int { BROWSER_MOZILLA = 2, BROWSER_NETSCAPE = 3 };

// Cookie: the Internet cache's cookie entries (key: the entry's URL) and each
// line of every cookies.txt (key: the cookie's domain).
class CCookieWorm : public TCategoryWorm<CCookieWorm, CATEGORY_COOKIE> {
public:
    using TCategoryWorm::TCategoryWorm;
    // Deletes the cache entry, or the domain's lines from every cookies.txt
    // of the browser's profile tree.
    BYTE Quarantine() override;

    // The cookie entry whose URL is the key (without regard to case) is
    // deleted: whether that worked; 1 when there is none.
    BYTE EnumerateCacheAndQurantine();
    // FindCookiesFile on the browser's folder of the application data folder.
    BYTE DeleteCookie(int browser);
    // Every cookies.txt of the tree loses the key's lines: 1 (0 after a fault).
    BYTE FindCookiesFile(const CString& folder, int browser);
    // The file rewritten without its empty lines and the lines whose first
    // field is the key: 0 when it cannot be read or replaced.
    BYTE DeleteCookieFromFile(const CString& file, int browser);
};

class CCookieWormList : public TCategoryWormList<CCookieWormList, CCookieWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;

    // The cache's cookie entries: 1 when the walk ended normally.
    BYTE ScanCookies();
    // The cookies.txt files of the folder's tree, one per folder level.
    BYTE ScanCookies(const CString& folder, int browser);
    // One finding per cookie line, up to the second empty line.
    BYTE ReadAllCookies(const CString& file, int browser);
};

// URL History: Internet Explorer's typed addresses (key: the address with
// each "?" as "#@#", data: the value's name) and each history.dat file.
class CAddressBarURLWorm : public TCategoryWorm<CAddressBarURLWorm, CATEGORY_URL_HISTORY> {
public:
    using TCategoryWorm::TCategoryWorm;
    // Deletes the TypedURLs value named by the data (the logged-on user's on
    // Windows Vista to 8), or the history.dat file.
    BYTE Quarantine() override;
};

class CAddressBarURLWormList : public TCategoryWormList<CAddressBarURLWormList, CAddressBarURLWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
    // The key with each "?" as "#@#".
    BYTE ReportNewWorm(const CString& key, const CString& value, const CString& data, BYTE flag1,
                       BYTE flag2) override;

    BYTE EnumerateIEAddressBarEntries();
    // The history.dat files of the folder's tree, one per folder level.
    BYTE FindHistoryFile(const CString& folder, int browser);
};

// Temporary Internet File: the Internet cache's other entries (key: the URL
// with each "?" as "#@#") and every file and folder of the browsers' cache
// folders. The scan only reports them; the clean removes them.
class CInternetTempFileWorm : public TCategoryWorm<CInternetTempFileWorm, CATEGORY_TEMP_INTERNET_FILE> {
public:
    using TCategoryWorm::TCategoryWorm;
    // Deletes the cache entry, or the file or folder.
    BYTE Quarantine() override;
    // The entry (not a cookie) whose URL is the key with "#@#" as "?" is
    // deleted: whether that worked; 1 when there is none.
    BYTE EnumerateCacheAndQurantine();
};

class CInternetTempFileWormList : public TCategoryWormList<CInternetTempFileWormList, CInternetTempFileWorm> {
public:
    using TCategoryWormList::TCategoryWormList;
    void Scan() override;
    // The key with each "?" as "#@#".
    BYTE ReportNewWorm(const CString& key, const CString& value, const CString& data, BYTE flag1,
                       BYTE flag2) override;

    // The cache's entries other than cookies: 1 when the walk ended normally.
    BYTE EnumerateIECache();
    // The "cache" folders of the folder's tree.
    BYTE EnumerateCacheforBrowser(const CString& folder, int browser);
    // Every entry the pattern lists ("info" and "info2" left out), a folder
    // after its contents.
    BYTE EnumerateCacheFolder(const CString& pattern, BYTE recurse, int browser);
};
