// The cookie category: the Internet cache's cookie entries and the lines of
// the Mozilla and Netscape cookies.txt files.
#include "engine/categories/traces/BrowserProfileFiles.h"
#include "engine/categories/traces/BrowserTraceLists.h"
#include "engine/categories/traces/InternetCacheWalk.h"
#include "foundation/logs/Guard.h"

// The Internet cache comes first, then one profile tree for each browser. The answers of both
// overloads are dropped here, so a 0 from one source does not keep the next from being read.
void CCookieWormList::Scan()
{
    EngineGuarded({L"CCookieWormList ::Scan"}, [&] {
        ScanCookies();
        for (int browser : {BROWSER_MOZILLA, BROWSER_NETSCAPE})
            ScanCookies(browserfiles::ProfileFolder(browser), browser);
    });
}

// The visitor gives back no value for any entry, so the walk ends only at the end of the cache, on
// a search failure or when the scan is stopped. A stopped walk answers 1, just like a complete
// one.
BYTE CCookieWormList::ScanCookies()
{
    return EngineGuarded({L"CCookieWormList ::ScanCookies"}, BYTE(0), [&] {
        return internetcache::Walk(
            [&](const CString& url, DWORD type) -> std::optional<BYTE> {
                // The type is a set of bits, so the cookie bit is tested by itself: 0x100001
                // counts as a cookie, 0x1 does not.
                if (type & internetcache::kCookieEntry)
                    _ReportWalked(url, L"Internet Explorer", L"", 0);
                return std::nullopt;
            },
            [&] { return IsScanStopped() != 0; });
    });
}

BYTE CCookieWormList::ScanCookies(const CString& folder, int browser)
{
    return EngineGuarded({L"CCookieWormList ::ScanCookies"}, BYTE(0), [&]() -> BYTE {
        browserfiles::FindInTree(folder, L"cookies.txt", true,
                                 [&](const CString& file) { ReadAllCookies(file, browser); });
        // Stays 1 even when a file could not be read, because the callback drops the answer of
        // ReadAllCookies.
        return 1;
    });
}

// Only the domain of a cookie line becomes the key. CCookieWorm compares that same domain when it
// rewrites the file, so one finding stands for all cookie lines of its domain there.
BYTE CCookieWormList::ReadAllCookies(const CString& file, int browser)
{
    return EngineGuarded({L"CCookieWormList ::ReadAllCookies"}, BYTE(0), [&]() -> BYTE {
        CStringArray lines;
        if (!browserfiles::ReadLines(file, lines))
            return 0;
        const CString name = browserfiles::BrowserName(browser);
        // The cookies end at the second empty line (the end of the file is one).
        int emptyLines = 0;
        // With the lines "# head", "", a cookie, "", the first empty line raises the count to 1,
        // the cookie is reported, and the second ends the loop.
        for (INT_PTR i = 0; i < lines.GetSize() && emptyLines < 2; ++i) {
            const CString& line = lines[i];
            if (line.IsEmpty())
                ++emptyLines;
            else if (!browserfiles::IsCommentLine(line))
                _ReportWalked(browserfiles::CookieDomain(line), name, L"", 0);
        }
        return 1;
    });
}
