// The URL history category: Internet Explorer's typed addresses and the
// Mozilla and Netscape history.dat files.
#include "engine/categories/traces/BrowserProfileFiles.h"
#include "engine/categories/traces/BrowserTraceLists.h"
#include "engine/categories/traces/InternetCacheWalk.h"
#include "foundation/logs/Guard.h"

namespace {

// Has no hive in front, so the same text serves below HKEY_CURRENT_USER and in the walk over the
// users' hives.
const CString kTypedUrlsKey = L"Software\\Microsoft\\Internet Explorer\\TypedURLs";

CString Lowered(CString text)
{
    text.MakeLower();
    return text;
}

} // namespace

// A browser without a profile path needs no test here: ProfileFolder then gives an empty text, and
// the search of an empty folder ends at once without a finding.
void CAddressBarURLWormList::Scan()
{
    EngineGuarded({L"CAddressBarURLWormList ::Scan"}, [&] {
        EnumerateIEAddressBarEntries();
        for (int browser : {BROWSER_MOZILLA, BROWSER_NETSCAPE})
            FindHistoryFile(browserfiles::ProfileFolder(browser), browser);
    });
}

BYTE CAddressBarURLWormList::ReportNewWorm(const CString& key, const CString& value, const CString& data,
                                           BYTE flag1, BYTE flag2)
{
    return TCategoryWormList::ReportNewWorm(internetcache::MaskQueries(key), value, data, flag1, flag2);
}

BYTE CAddressBarURLWormList::EnumerateIEAddressBarEntries()
{
    return EngineGuarded({L"CAddressBarURLWormList::EnumerateIEAddressBarEntries()"}, BYTE(0), [&]() -> BYTE {
        auto reportTyped = [&](HKEY root, const CString& path) {
            CStringArray names, texts;
            m_pRegistry->QueryDataValue(path, names, texts, root);
            // Names and texts belong together by index; testing both sizes keeps the loop inside
            // the shorter array.
            for (INT_PTR i = 0; i < names.GetSize() && i < texts.GetSize(); ++i) {
                if (IsScanStopped())
                    break;
                _ReportWalked(texts[i], L"Internet Explorer", names[i], 0);
            }
        };
        // The scan library's build reads every user's addresses first; both
        // builds then read the logged-on user's.
        if constexpr (engine::kScanLibraryBuild)
            _ForEachUserHive(kTypedUrlsKey, reportTyped);
        // A stop during the walk over the users also skips this last read.
        if (!IsScanStopped())
            reportTyped(HKEY_CURRENT_USER, kTypedUrlsKey);
        // A stopped scan answers 1 as well; 0 is left for a fault caught by the guard.
        return 1;
    });
}

BYTE CAddressBarURLWormList::FindHistoryFile(const CString& folder, int browser)
{
    return EngineGuarded({L"CAddressBarURLWormList::FindHistoryFile()"}, BYTE(0), [&]() -> BYTE {
        const CString name = browserfiles::BrowserName(browser);
        // The path is reported in lower case, and at most one file is taken from each folder's own
        // listing.
        browserfiles::FindInTree(folder, L"history.dat", true,
                                 [&](const CString& file) { _ReportWalked(Lowered(file), name, L"", 0); });
        return 1;
    });
}
