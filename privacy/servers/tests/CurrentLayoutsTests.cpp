// Profiles laid out as current browsers write them on Windows (Chrome's
// Network\Cookies and Cache\Cache_Data, Firefox's cache2 and startupCache in
// the local twin, its sites' storage, the Chromium-based Opera's sessions and
// local cache, write-ahead logs and journals): every option's scan reports
// each of its traces, its clean removes exactly what the scan reported, and
// every file the user keeps keeps its bytes (places.sqlite its kept rows).
#include "privacy/servers/tests/DatabaseFixture.h"
#include "privacy/servers/tests/ServerTestSupport.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <set>

using namespace servertests;

namespace {

// Windows treats paths that differ only in case as the same file, but a std::set of strings does
// not, so reported paths and expected paths both pass through here before they are compared. The
// text is taken by value, so the caller's string stays as it was.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = towlower(c);
    return text;
}

// A browser under test, and where its profile lies. The same relative folder hangs below two
// roots, and ProfileFile::local picks the root for a file.
struct Browser {
    LPCWSTR progId;
    const IID* iid;
    int roamingCsidl, localCsidl;
    LPCWSTR folder;  // the profile's folder below both
};

// Both roots are the same folder here, so the local flag would make no difference, and the Chrome
// entries of kFiles leave it false even for the caches.
const Browser kChrome = {kProgIdTWChrome, &IID_ITWChrome, CSIDL_LOCAL_APPDATA, CSIDL_LOCAL_APPDATA,
                         L"Google\\Chrome\\User Data\\Default"};
// Here the roots differ: cookies and sessions lie below the roaming folder, cache2 and
// startupCache below the local one, under the same profile name.
const Browser kFirefox = {kProgIdTWFirefox, &IID_ITWFirefox, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA,
                          L"Mozilla\\Firefox\\Profiles\\vtr4w2k.default-release"};
const Browser kOpera = {kProgIdCTWOpera, &IID_ITWOpera, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA,
                        L"Opera Software\\Opera Stable"};

// A file of a profile: a trace of one option (with what it stands for), or
// one the user keeps (option 0).
struct ProfileFile {
    // Compared by address with the pointers the test loops over, so an entry must point at one of
    // the constants above and not at a copy.
    const Browser* browser;
    bool local;
    LPCWSTR name;
    // The option whose clean must delete the file. With 0 the file's bytes are recorded in SetUp
    // and have to be the same at the end.
    int option;
    // Printed only in failure messages about traces. It is null for kept files, whose checks print
    // the path alone.
    const char* what;
};

// The tests loop over this table, so a new row is planted, checked and, with option 0, compared by
// bytes without further code. Several rows are near twins on opposite sides: the IndexedDB folder
// of a https site is a trace while that of a chrome-extension is kept, and likewise https+++ and
// moz-extension+++ below Firefox's storage. places.sqlite is absent because a clean may change it
// while keeping some of its rows, so SetUp makes it separately.
const ProfileFile kFiles[] = {
    {&kChrome, false, L"Network\\Cookies", kCookies, "cookies in the network folder"},
    {&kChrome, false, L"Network\\Cookies-journal", kCookies, "their journal"},
    {&kChrome, false, L"Local Storage\\leveldb\\000003.log", kCookies, "the sites' local storage"},
    {&kChrome, false, L"Local Storage\\leveldb\\CURRENT", kCookies, "the sites' local storage"},
    {&kChrome, false, L"Session Storage\\000004.log", kCookies, "the sites' session storage"},
    {&kChrome, false, L"IndexedDB\\https_www.example.com_0.indexeddb.leveldb\\000003.log", kCookies,
     "a site's database"},
    {&kChrome, false, L"Cache\\Cache_Data\\index", kCache, "the cache's data folder"},
    {&kChrome, false, L"Cache\\Cache_Data\\data_0", kCache, "the cache's data folder"},
    {&kChrome, false, L"Cache\\Cache_Data\\f_00a1b2", kCache, "the cache's data folder"},
    {&kChrome, false, L"Code Cache\\js\\index-dir\\the-real-index", kCache, "the code cache"},
    {&kChrome, false, L"History", kVisited, "the history"},
    {&kChrome, false, L"History-journal", kVisited, "its journal"},
    {&kChrome, false, L"Sessions\\Session_13379000000000001", kVisited, "a session"},
    {&kChrome, false, L"Sessions\\Tabs_13379000000000001", kVisited, "a session's tabs"},
    {&kChrome, false, L"Visited Links", kVisited, "the visited links"},
    {&kChrome, false, L"Shortcuts", kAddressBar, "the address bar's shortcuts"},
    {&kChrome, false, L"DownloadMetadata", kDownloads, "the downloads' data"},
    {&kChrome, false, L"Preferences", 0, nullptr},
    {&kChrome, false, L"Secure Preferences", 0, nullptr},
    {&kChrome, false, L"Bookmarks", 0, nullptr},
    {&kChrome, false, L"Login Data", 0, nullptr},
    {&kChrome, false, L"Login Data-journal", 0, nullptr},
    {&kChrome, false, L"Web Data", 0, nullptr},
    {&kChrome, false, L"Favicons", 0, nullptr},
    {&kChrome, false, L"Extensions\\abcdefghijklmnop\\1.0_0\\manifest.json", 0, nullptr},
    {&kChrome, false, L"Local Extension Settings\\abcdefghijklmnop\\000003.log", 0, nullptr},
    {&kChrome, false, L"IndexedDB\\chrome-extension_abcdefghijklmnop_0.indexeddb.leveldb\\000003.log", 0, nullptr},

    {&kFirefox, false, L"cookies.sqlite", kCookies, "the cookies"},
    {&kFirefox, false, L"cookies.sqlite-wal", kCookies, "their write-ahead log"},
    {&kFirefox, false, L"cookies.sqlite-shm", kCookies, "its index"},
    {&kFirefox, false, L"webappsstore.sqlite", kCookies, "the sites' local storage"},
    {&kFirefox, false, L"storage\\default\\https+++www.example.com\\ls\\data.sqlite", kCookies,
     "a site's local storage"},
    {&kFirefox, false, L"storage\\default\\https+++www.example.com\\.metadata-v2", kCookies, "a site's storage"},
    {&kFirefox, false, L"sessionstore.jsonlz4", kVisited, "the session"},
    {&kFirefox, false, L"sessionstore-backups\\recovery.jsonlz4", kVisited, "the session's backups"},
    {&kFirefox, true, L"cache2\\entries\\0A1B2C3D4E5F60718293A4B5C6D7E8F901234567", kCache, "the local cache"},
    {&kFirefox, true, L"cache2\\index", kCache, "the local cache's index"},
    {&kFirefox, true, L"startupCache\\startupCache.8.little", kCache, "the startup cache"},
    {&kFirefox, true, L"startupCache\\scriptCache-current.bin", kCache, "the startup cache"},
    {&kFirefox, false, L"favicons.sqlite", 0, nullptr},
    {&kFirefox, false, L"logins.json", 0, nullptr},
    {&kFirefox, false, L"key4.db", 0, nullptr},
    {&kFirefox, false, L"cert9.db", 0, nullptr},
    {&kFirefox, false, L"prefs.js", 0, nullptr},
    {&kFirefox, false, L"permissions.sqlite", 0, nullptr},
    {&kFirefox, false, L"formhistory.sqlite", 0, nullptr},
    {&kFirefox, false, L"extensions\\addon@example.org.xpi", 0, nullptr},
    {&kFirefox, false, L"storage\\default\\moz-extension+++0a1b2c3d\\idb\\3647222921wleabcEoxlt-eengsairo.sqlite", 0,
     nullptr},
    {&kFirefox, false, L"storage\\permanent\\chrome\\idb\\1451318868ntouromlalnodry--epcr.sqlite", 0, nullptr},
    {&kFirefox, false, L"bookmarkbackups\\bookmarks-2026-12-01_12_abc.jsonlz4", 0, nullptr},
    {&kFirefox, true, L"thumbnails\\0a1b2c.png", 0, nullptr},

    {&kOpera, false, L"History", kVisited, "the history"},
    {&kOpera, false, L"History-journal", kVisited, "its journal"},
    {&kOpera, false, L"Sessions\\Session_13379000000000002", kVisited, "a session"},
    {&kOpera, false, L"Sessions\\Tabs_13379000000000002", kVisited, "a session's tabs"},
    {&kOpera, false, L"Network\\Cookies", kCookies, "cookies in the network folder"},
    {&kOpera, false, L"Local Storage\\leveldb\\000003.log", kCookies, "the sites' local storage"},
    {&kOpera, false, L"Shortcuts", kAddressBar, "the address bar's shortcuts"},
    {&kOpera, true, L"Cache\\Cache_Data\\data_1", kCache, "the local cache's data folder"},
    {&kOpera, true, L"Cache\\Cache_Data\\f_000003", kCache, "the local cache's data folder"},
    {&kOpera, false, L"Bookmarks", 0, nullptr},
    {&kOpera, false, L"Preferences", 0, nullptr},
    {&kOpera, false, L"Login Data", 0, nullptr},
    {&kOpera, false, L"Extensions\\opera-addon\\manifest.json", 0, nullptr},
};

// The entry {&kFirefox, true, L"cache2\\index"} gives the local application data folder followed
// by \Mozilla\Firefox\Profiles\vtr4w2k.default-release\cache2\index.
std::wstring PathOf(const ProfileFile& file)
{
    const Browser& browser = *file.browser;
    return ShellFolder(file.local ? browser.localCsidl : browser.roamingCsidl) + L"\\" + browser.folder + L"\\" +
           file.name;
}

// The FILENAME lines' paths (the text before " (" for a database's rows).
std::set<std::wstring> Named(const std::vector<std::wstring>& lines)
{
    std::set<std::wstring> named;
    // The prefix is 9 characters long, so the path starts at 9 and its length is the position of "
    // (" less 9. In "FILENAME C:\a\places.sqlite (3 rows)" the bracket's space is at 27, which
    // leaves 18 characters, the whole path. A path must therefore not contain " (" itself. Lines
    // naming the same path fall together in the set, which the test uses to find duplicates.
    for (const std::wstring& line : LinesStarting(lines, L"FILENAME "))
        named.insert(Lower(line.substr(9, line.find(L" (") == std::wstring::npos ? std::wstring::npos
                                                                                  : line.find(L" (") - 9)));
    return named;
}

class CurrentLayouts : public testing::Test {
protected:
    void SetUp() override
    {
        // A run that ended before its TearDown may have left files behind, and these would turn up
        // in the scans as well.
        RemoveBrowserProfiles();
        for (const ProfileFile& file : kFiles)
            Plant(PathOf(file), 1500);
        places = ShellFolder(CSIDL_APPDATA) + L"\\" + kFirefox.folder + L"\\places.sqlite";
        // A fatal failure here keeps the test body from running, while TearDown still clears what
        // was planted.
        ASSERT_TRUE(MakePlaces(places));
        // Taken before any scan or clean. This file is compared by rows because removing the
        // history changes its bytes even when all the user's rows survive.
        keptRows = KeptRows(places);
        for (const ProfileFile& file : kFiles)
            if (file.option == 0)
                keptBytes.emplace_back(PathOf(file), Bytes(PathOf(file)));
    }
    void TearDown() override { RemoveBrowserProfiles(); }

    std::wstring places;
    std::vector<std::string> keptRows;
    std::vector<std::pair<std::wstring, std::vector<BYTE>>> keptBytes;
};

// The profiles are planted once and then go through 3 x 5 = 15 passes of scan and clean. A clean
// that takes a file of an option still to come is thus noticed later, when that option's scan no
// longer reports it. Firefox has no planted files for downloads and the address bar, so those
// passes rest on the comparison of the two reports and on the kept files.
TEST_F(CurrentLayouts, EachOptionTakesItsTracesAndNothingTheUserKeeps)
{
    const struct {
        int option;
        const char* name;
    } options[] = {{kVisited, "visited history"}, {kCookies, "cookies"}, {kDownloads, "downloads"},
                   {kAddressBar, "address bar"}, {kCache, "cache"}};
    // HasFailure stays true for the rest of the test once anything failed, so without this counter
    // each later pass would print its clean too. Only the first failing pass is printed.
    int failuresShown = 0;
    for (const Browser* browser : {&kChrome, &kFirefox, &kOpera}) {
        for (const auto& option : options) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(browser->progId)) << ", "
                                            << option.name);
            // The last argument chooses the run: 0 scans and 1, further down, cleans. The scan has
            // to come first, as its report is what the clean is measured against.
            const auto scan = RunBrowser(browser->progId, *browser->iid, option.option, 0);
            const std::set<std::wstring> scanned = Named(scan);
            // The list of lines still holds duplicates and the set does not, so the sizes differ
            // as soon as one path is reported twice.
            EXPECT_EQ(LinesStarting(scan, L"FILENAME ").size(), scanned.size()) << "each trace once";
            for (const ProfileFile& file : kFiles)
                if (file.browser == browser && file.option == option.option)
                    EXPECT_TRUE(scanned.count(Lower(PathOf(file))))
                        << "not reported: " << file.what << ", " << testing::PrintToString(PathOf(file));
            // Kept files of all three browsers are checked, but traces of the current browser and
            // option only, because earlier passes have already removed theirs.
            for (const ProfileFile& file : kFiles)
                if (file.option == 0 || (file.browser == browser && file.option == option.option))
                    EXPECT_TRUE(Exists(PathOf(file))) << "removed by a scan: " << testing::PrintToString(PathOf(file));

            const auto clean = RunBrowser(browser->progId, *browser->iid, option.option, 1);
            // Comparing whole sets also catches a path that is not in kFiles, which the loops over
            // the table cannot see.
            EXPECT_EQ(scanned, Named(clean)) << "the clean removes what the scan reported";
            // The report alone does not prove a deletion, so the disk is asked as well.
            for (const ProfileFile& file : kFiles) {
                if (file.browser == browser && file.option == option.option)
                    EXPECT_FALSE(Exists(PathOf(file)))
                        << "left by the clean: " << file.what << ", " << testing::PrintToString(PathOf(file));
            }
            if (testing::Test::HasFailure() && failuresShown++ == 0)
                for (const std::wstring& line : clean)
                    printf("clean: %ls\n", line.c_str());
        }
    }
    // What the user keeps, after every option of every browser.
    for (const auto& [path, bytes] : keptBytes)
        EXPECT_EQ(bytes, Bytes(path)) << "changed: " << testing::PrintToString(path);
    EXPECT_EQ(keptRows, KeptRows(places));
}

} // namespace

namespace {

// A cache file another program holds open: one that lets it be deleted
// (as Chromium opens its cache) goes only when that program closes it, so
// it is reported as pending, neither removed nor counted; one that does not
// is skipped and stays.
TEST_F(CurrentLayouts, AFileHeldOpenIsReportedAsPendingOrSkippedAndNotCounted)
{
    // This name is not in kFiles, so the file exists only through the Plant call in the loop.
    const std::wstring held = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\" + kChrome.folder + L"\\Cache\\Cache_Data\\data_3";
    const std::wstring other = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\" + kChrome.folder + L"\\Cache\\Cache_Data\\data_0";
    const struct {
        // Windows refuses to open a file for deletion while another handle lacks
        // FILE_SHARE_DELETE. This one flag is the whole difference between the two cases.
        DWORD share;
        const wchar_t* scanSays;
        const wchar_t* cleanSays;
        bool goesAtClose;
    } cases[] = {
        {FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
         L"Held open, goes only when the program holding it closes it: ",
         L"Pending, goes when the program holding it closes it: ", true},
        {FILE_SHARE_READ | FILE_SHARE_WRITE, L"Skipped, in use: ", L"Skipped, in use: ", false},
    };
    for (const auto& heldCase : cases) {
        SCOPED_TRACE(heldCase.cleanSays);
        // Large enough to show: 3 x 1048576 bytes would push the recovered total over the limit of
        // 1.0 below, while the four planted Chrome cache files of 1500 bytes come to about 6000
        // bytes.
        Plant(held, 3 * 1048576);
        // Planted again in each pass, since the clean of the first pass removes it.
        Plant(other, 1500);
        HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, heldCase.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, holder);
        const auto scan = RunBrowser(kChrome.progId, *kChrome.iid, kCache, 0);
        const auto clean = RunBrowser(kChrome.progId, *kChrome.iid, kCache, 1);
        // Must be read before the handle is closed, because closing it completes a pending
        // deletion.
        const bool thereWhileHeld = Exists(held);
        CloseHandle(holder);

        EXPECT_TRUE(Contains(scan, heldCase.scanSays + held));
        EXPECT_TRUE(Contains(clean, heldCase.cleanSays + held));
        for (const auto& lines : {scan, clean}) {
            EXPECT_FALSE(Named(lines).count(Lower(held))) << "reported as removed";
            EXPECT_TRUE(Named(lines).count(Lower(other)));
            EXPECT_LT(RecoveredMegabytes(lines), 1.0) << "its 3 MB counted";
        }
        // One file in use must not stop the clean from taking its neighbours.
        EXPECT_FALSE(Exists(other));
        EXPECT_TRUE(thereWhileHeld);
        // With delete sharing the file has to be gone now, and without it the file has to be there
        // still.
        EXPECT_EQ(!heldCase.goesAtClose, Exists(held)) << "after its holder closed it";
        if (HasFailure())
            for (const std::wstring& line : clean)
                printf("clean: %ls\n", line.c_str());
    }
}

} // namespace
