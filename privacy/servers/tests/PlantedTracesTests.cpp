// Traces planted where Windows, Internet Explorer, Firefox, Chrome, Opera,
// Netscape and the messengers keep them, in this prefix's profile: a scan
// reports each of them with the space they take, a clean removes exactly them,
// and what the user keeps (bookmarks, saved passwords, settings, and every
// other file of the profile) keeps its bytes. A file held open is skipped.
#include "privacy/servers/tests/ServerTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>
#include <map>
#include <memory>
#include <set>

using namespace servertests;

namespace {

// Plants files, registry values, a cache entry, a cookie, a recycled file and clipboard text where
// the cleaners look, then checks what a scan reports and a clean removes. PlantedTraces::SetUp
// records what must go, what must stay and a snapshot of the whole profile; the test calls RunAll
// twice against these records, first in mode 0, then in mode 1. Planted and reported paths are
// matched in lower case. Two further tests plant their own data for the cache index and the
// favourites. TempFolder strips the backslash that GetTempPathW ends its path with, since callers
// append one of their own.
std::wstring TempFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, path);
    std::wstring text(path);
    if (!text.empty() && text.back() == L'\\')
        text.pop_back();
    return text;
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = towlower(c);
    return text;
}

bool SetRegString(HKEY root, const std::wstring& key, LPCWSTR name, LPCWSTR data)
{
    HKEY opened = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return false;
    // The length is in bytes and includes the ending zero: L"a" gives (1 + 1) * 2 = 4.
    RegSetValueExW(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                   static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
    return true;
}

const wchar_t kExplorer[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const wchar_t kIE[] = L"Software\\Microsoft\\Internet Explorer\\";
const wchar_t kCacheUrl[] = L"http://veltrix.test/planted/page.html";

// A cache entry of the Internet cache with a file of 3000 bytes; its local file.
std::wstring PlantCacheEntry()
{
    // Three steps in a fixed order: wininet picks the local file name, the content is written
    // there, and the commit makes the file an entry of the cache. An empty path reports failure of
    // either wininet call.
    wchar_t file[MAX_PATH] = {};
    if (!CreateUrlCacheEntryW(kCacheUrl, 0, L"html", file, 0))
        return {};
    Plant(file, 3000);
    FILETIME none = {};
    if (!CommitUrlCacheEntryW(kCacheUrl, file, none, none, NORMAL_CACHE_ENTRY, nullptr, 0, L"html", nullptr))
        return {};
    return file;
}

// Asks with no buffer, so the call fails either way and the error code is the answer: an existing
// entry needs room and gives ERROR_INSUFFICIENT_BUFFER, a missing one gives another code.
bool CacheEntryExists(LPCWSTR url)
{
    DWORD size = 0;
    GetUrlCacheEntryInfoW(url, nullptr, &size);
    return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// The file of the cookies folder that holds the cookie named name.
std::wstring CookieFileOf(const char* name)
{
    // The file is found by its content, not its name: the first line must be the whole cookie
    // name. With the line end in the search text, "planted" does not match a cookie called
    // planted2. The result is empty when no file fits.
    std::vector<std::pair<std::wstring, std::vector<BYTE>>> files;
    Snapshot(ShellFolder(CSIDL_COOKIES), files);
    for (const auto& [path, bytes] : files)
        if (std::string(bytes.begin(), bytes.end()).rfind(std::string(name) + "\n", 0) == 0)
            return path;
    return {};
}

// A planted item belongs in traces, in kept, or in a member of its own when it needs separate
// checks, as the cached file, the cookie file and the held Chrome file do.
class PlantedTraces : public testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and googletest then skips the test body, so the checks do
    // not run on half-planted data.
    void SetUp() override
    {
        profile = ShellFolder(CSIDL_PROFILE);
        roaming = ShellFolder(CSIDL_APPDATA);
        local = ShellFolder(CSIDL_LOCAL_APPDATA);
        // With an empty folder name, a path such as profile + L"\\vtr-binned.txt" would point at
        // the root of the current drive.
        ASSERT_FALSE(profile.empty());
        // Windows traces.
        Trace(TempFolder() + L"\\vtr-planted-1.tmp", 4096);
        Trace(TempFolder() + L"\\vtr-planted-dir\\inner.tmp", 2048);
        Trace(ShellFolder(CSIDL_RECENT) + L"\\Planted document.lnk", 512);
        SetRegString(HKEY_CURRENT_USER, std::wstring(kExplorer) + L"RunMRU", L"a", L"notepad\\1");
        SetRegString(HKEY_CURRENT_USER, std::wstring(kExplorer) + L"RunMRU", L"MRUList", L"a");
        // A file deleted into the Recycle Bin by the shell.
        const std::wstring binned = profile + L"\\vtr-binned.txt";
        // Planted without Trace: the shell moves the file under a name of its own in the bin, so
        // its path here says nothing about the clean.
        Plant(binned, 1500);
        ASSERT_TRUE(RecycleFile(binned));
        // Internet Explorer.
        SetRegString(HKEY_CURRENT_USER, std::wstring(kIE) + L"TypedURLs", L"url1", L"http://veltrix.test/typed");
        SetRegString(HKEY_CURRENT_USER, std::wstring(kIE) + L"Main", L"Start Page", L"http://veltrix.test/home");
        Trace(local + L"\\AOL\\C_AOL 9.0\\cache\\aol00001.tmp", 4000);  // AOL's own cache
        cacheFile = PlantCacheEntry();
        ASSERT_FALSE(cacheFile.empty());
        // The expiry date makes the cookie persistent. Without one it would be a session cookie,
        // held in memory, and CookieFileOf would find no file.
        ASSERT_TRUE(InternetSetCookieW(L"http://veltrix.test/", L"planted",
                                       L"yes; expires=Sat, 01-Jan-2050 00:00:00 GMT"));
        cookieFile = CookieFileOf("planted");
        ASSERT_FALSE(cookieFile.empty()) << "the cookie's file in the cookies folder";
        // Firefox.
        const std::wstring firefox = roaming + L"\\Mozilla\\Firefox\\Profiles\\vtr.default";
        const std::wstring firefoxLocal = local + L"\\Mozilla\\Firefox\\Profiles\\vtr.default";
        Trace(firefox + L"\\cookies.sqlite", 65536);
        Trace(firefox + L"\\sessionstore.js", 8192);
        Trace(firefox + L"\\downloads.sqlite", 4096);
        Trace(firefox + L"\\storage.sqlite", 2048);  // the sites that keep storage
        Trace(firefoxLocal + L"\\cache2\\entries\\0A1B2C3D", 20000);
        // Plant writes no SQLite database here, so this file is expected to be skipped as damaged.
        Kept(firefox + L"\\places.sqlite");  // bookmarks with the history
        Kept(firefox + L"\\logins.json");
        Kept(firefox + L"\\key4.db");
        Kept(firefox + L"\\prefs.js");
        Kept(firefox + L"\\bookmarkbackups\\bookmarks-2026-01-01.jsonlz4");
        // Chrome.
        const std::wstring chrome = local + L"\\Google\\Chrome\\User Data\\Default";
        Trace(chrome + L"\\History", 30000);
        Trace(chrome + L"\\Shortcuts", 2000);
        // Beside the profiles: the segmentation platform's visited pages and searches.
        Trace(local + L"\\Google\\Chrome\\User Data\\segmentation_platform\\ukm_db", 6000);
        Trace(chrome + L"\\Cache\\data_0", 8192);
        Trace(chrome + L"\\Cache\\f_000001", 12000);
        Kept(chrome + L"\\Preferences");
        Kept(chrome + L"\\Bookmarks");
        Kept(chrome + L"\\Login Data");
        Kept(chrome + L"\\Web Data");
        // In neither record: the test holds this file open, so it is expected as skipped and not
        // as named, and its size is left out of traceBytes.
        chromeCookies = chrome + L"\\Cookies";
        Plant(chromeCookies, 5000);  // held open: skipped
        // Opera up to 12.
        const std::wstring opera = roaming + L"\\Opera\\Opera";
        Trace(opera + L"\\cookies4.dat", 3000);
        Trace(opera + L"\\global_history.dat", 3000);
        Trace(opera + L"\\typed_history.xml", 1000);
        Trace(opera + L"\\download.dat", 1000);
        Trace(local + L"\\Opera\\Opera\\cache\\g_0000\\opr00001.tmp", 9000);
        Kept(opera + L"\\bookmarks.adr");
        Kept(opera + L"\\wand.dat");
        Kept(opera + L"\\operaprefs.ini");
        // Netscape.
        const std::wstring netscape = roaming + L"\\Netscape\\NSB\\Profiles\\vtr.default";
        Trace(netscape + L"\\cookies.txt", 1200);
        Trace(netscape + L"\\history.dat", 2400);
        Trace(netscape + L"\\Cache\\A1B2C3", 5000);
        Kept(netscape + L"\\prefs.js");
        Kept(netscape + L"\\bookmarks.html");
        Kept(netscape + L"\\signons.txt");
        // Messengers.
        Trace(roaming + L"\\ICQ\\123456\\History\\123456.qdb", 6000);
        Kept(roaming + L"\\ICQ\\123456\\Owner.xml");
        const std::wstring yahoo = ShellFolder(CSIDL_PROGRAM_FILESX86) + L"\\Yahoo!\\Messenger\\Profiles\\vtruser";
        Trace(yahoo + L"\\Archive\\Messages\\friend\\20260101-vtruser.dat", 3000);
        Kept(yahoo + L"\\Friends.xml");
        // The clipboard.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            // Seven letters and the ending zero at 2 bytes each make 16. Once SetClipboardData
            // takes the block it belongs to the system, so it is not freed here.
            HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 16);
            memcpy(GlobalLock(text), L"planted", 16);
            GlobalUnlock(text);
            SetClipboardData(CF_UNICODETEXT, text);
            CloseClipboard();
        }
        // Whatever the temporary folders already held is theirs to lose too.
        for (const std::wstring& temp : {TempFolder(), ShellFolder(CSIDL_WINDOWS) + L"\\Temp"}) {
            // A clean may take files that were in these folders before the test, so they are set
            // apart from the byte comparison. This runs after the Trace calls, so planted files
            // can be told from the others.
            std::vector<std::pair<std::wstring, std::vector<BYTE>>> files;
            Snapshot(temp, files);
            for (const auto& [path, bytes] : files)
                if (!traces.count(Lower(path)))
                    alsoTemporary.insert(Lower(path));
        }
        // Taken last so that it holds what was planted above. Files that appear later, during the
        // runs, are not in it and are not compared.
        Snapshot(profile, before);
    }

    // The map key is for lookups, the value keeps the original case for messages. Plant a path
    // once: a second call would leave one map entry but add its size twice, and the space checks
    // would ask for too much.
    void Trace(const std::wstring& path, size_t size)
    {
        Plant(path, size);
        traces[Lower(path)] = path;
        traceBytes += size;
    }
    void Kept(const std::wstring& path)
    {
        Plant(path, 777);
        kept.push_back(path);
    }

    // Every server with every option this test plants for, in the given mode.
    std::vector<std::wstring> RunAll(CConnectedCoordinator& coordinator, BYTE deleteMode)
    {
        // Messages left from an earlier run would be taken for this one's. Mode and log are set up
        // before the servers execute.
        coordinator.Sink().Clear();
        coordinator->SetDeleteMode(deleteMode);
        coordinator->InitializeLog();
        ITWWindows* windows = Create<ITWWindows>(kProgIdTWWindows, IID_ITWWindows);
        ITWStart* start = Create<ITWStart>(kProgIdTWStart, IID_ITWStart);
        ITWChat* chat = Create<ITWChat>(kProgIdTWChat, IID_ITWChat);
        ITWInternetExplorer* ie = Create<ITWInternetExplorer>(kProgIdTWInternetExplorer, IID_ITWInternetExplorer);
        ITWNetscape* netscape = Create<ITWNetscape>(kProgIdTWNetscape, IID_ITWNetscape);
        ITWBrowserCleaner* browsers[] = {Create<ITWOpera>(kProgIdCTWOpera, IID_ITWOpera),
                                         Create<ITWChrome>(kProgIdTWChrome, IID_ITWChrome),
                                         Create<ITWFirefox>(kProgIdTWFirefox, IID_ITWFirefox)};
        // ASSERT macros need a function returning void, so a missing server is recorded with
        // EXPECT and the function leaves by itself.
        EXPECT_TRUE(windows && start && chat && ie && netscape && browsers[0] && browsers[1] && browsers[2]);
        if (!(windows && start && chat && ie && netscape && browsers[0] && browsers[1] && browsers[2]))
            return {};
        windows->put_EraseTempFiles(1);
        windows->put_EraseClipboard(1);
        windows->put_EraseRecycleBin(1);
        windows->Execute();
        start->put_EraseRecentDocuments(1);
        start->put_EraseRunHistory(1);
        start->Execute();
        chat->put_EraseICQArchive(1);
        chat->put_EraseYahooArchive(1);
        chat->Execute();
        ie->put_EraseAddressBarUrls(1);
        ie->put_EraseTempInternetFiles(1);
        ie->put_EraseCookies(1);
        ie->put_EraseVisitedHistory(1);
        ie->put_IncludeAOL(1);
        ie->Execute();
        netscape->put_EraseCookies(1);
        netscape->put_EraseAddressBarUrls(1);
        netscape->put_EraseCache(1);
        netscape->put_EraseVisitedHistory(1);
        netscape->Execute();
        for (ITWBrowserCleaner* browser : browsers) {
            browser->put_EraseVisitedHistory(1);
            browser->put_EraseCookies(1);
            browser->put_EraseDownloadedComponents(1);
            browser->put_EraseAddressBarUrls(1);
            browser->put_EraseCache(1);
            browser->Execute();
            browser->Release();
        }
        windows->Release();
        start->Release();
        chat->Release();
        ie->Release();
        netscape->Release();
        // Returned by value, so the scan's lines survive the Clear at the start of the next run.
        return coordinator.Sink().Messages();
    }

    std::wstring profile, roaming, local, cacheFile, cookieFile, chromeCookies;
    std::map<std::wstring, std::wstring> traces;  // lower-case path -> path
    std::set<std::wstring> alsoTemporary;
    // Lower bound for the space reported: 203320 bytes with the Trace calls in SetUp.
    size_t traceBytes = 0;
    std::vector<std::wstring> kept;
    std::vector<std::pair<std::wstring, std::vector<BYTE>>> before;
};

TEST_F(PlantedTraces, AScanReportsThemAndACleanRemovesExactlyThem)
{
    CConnectedCoordinator coordinator;
    ASSERT_TRUE(coordinator.Connected());
    // Kept behind a pointer so the hold can be ended in mid-test, after the clean and before the
    // file's bytes are read.
    auto held = std::make_unique<testsupport::BlockedFile>(chromeCookies.c_str(), testsupport::BlockedFile::HeldOpen);
    ASSERT_TRUE(held->Blocked());

    // The scan: every trace named, nothing removed.
    const std::vector<std::wstring> scan = RunAll(coordinator, 0);
    const std::vector<std::wstring> named = LinesStarting(scan, L"FILENAME ");
    std::set<std::wstring> namedPaths;
    // "FILENAME " is 9 characters, so what remains is the path.
    for (const std::wstring& line : named)
        namedPaths.insert(Lower(line.substr(9)));
    for (const auto& [lower, path] : traces) {
        EXPECT_TRUE(namedPaths.count(lower)) << "not reported: " << testing::PrintToString(path);
        EXPECT_TRUE(Exists(path)) << "removed by a scan: " << testing::PrintToString(path);
    }
    for (const std::wstring& path : kept)
        EXPECT_FALSE(namedPaths.count(Lower(path))) << "a kept file reported: " << testing::PrintToString(path);
    EXPECT_TRUE(namedPaths.count(Lower(cacheFile))) << "the Internet cache entry";
    EXPECT_TRUE(Contains(scan, L"Skipped, in use: " + chromeCookies));
    EXPECT_FALSE(namedPaths.count(Lower(chromeCookies)));
    // A places.sqlite that is no database is left as it is.
    EXPECT_TRUE(Contains(scan, L"Skipped, damaged: " + roaming +
                                   L"\\Mozilla\\Firefox\\Profiles\\vtr.default\\places.sqlite"));
    EXPECT_TRUE(Contains(scan, L"Registry entry HKEY_CURRENT_USER\\" + std::wstring(kIE) + L"TypedURLs, value url1"));
    EXPECT_TRUE(Contains(scan, L"Clipboard contents"));
    bool binReported = false;
    // The bin renames what it stores, so the original name is looked for anywhere in the line.
    for (const std::wstring& line : named)
        binReported = binReported || line.find(L"vtr-binned.txt") != std::wstring::npos;
    EXPECT_TRUE(binReported) << "the file in the Recycle Bin";
    EXPECT_TRUE(namedPaths.count(Lower(cookieFile))) << "the Internet Explorer cookie";
    // The space: at least what was planted, within what the temporary
    // folders and the cache could add.
    const double reported = RecoveredMegabytes(scan);
    // 203320 / 1048576 is about 0.194, so with the 0.05 allowance at least 0.144 MB must be
    // reported. There is no upper bound, as other temporary files and the cache add to the sum.
    EXPECT_GE(reported + 0.05, traceBytes / 1048576.0);
    EXPECT_TRUE(Exists(cacheFile));
    EXPECT_TRUE(RegistryValueExists(HKEY_CURRENT_USER, std::wstring(kIE) + L"TypedURLs", L"url1"));

    // The clean: the traces go, the held file and what the user keeps stay.
    const std::vector<std::wstring> clean = RunAll(coordinator, 1);
    for (const auto& [lower, path] : traces)
        EXPECT_FALSE(Exists(path)) << "left by the clean: " << testing::PrintToString(path);
    EXPECT_TRUE(Contains(clean, L"Skipped, in use: " + chromeCookies));
    held.reset();
    EXPECT_TRUE(Exists(chromeCookies));
    EXPECT_FALSE(Exists(cookieFile));
    EXPECT_FALSE(Exists(cacheFile));
    EXPECT_FALSE(CacheEntryExists(kCacheUrl));
    EXPECT_FALSE(RegistryValueExists(HKEY_CURRENT_USER, std::wstring(kIE) + L"TypedURLs", L"url1"));
    EXPECT_FALSE(RegistryValueExists(HKEY_CURRENT_USER, std::wstring(kExplorer) + L"RunMRU", L"a"));
    EXPECT_TRUE(RegistryValueExists(HKEY_CURRENT_USER, std::wstring(kIE) + L"Main", L"Start Page"));
    EXPECT_GE(RecoveredMegabytes(clean) + 0.05, traceBytes / 1048576.0);
    SHQUERYRBINFO bin = {sizeof(bin)};
    SHQueryRecycleBinW(nullptr, &bin);
    EXPECT_EQ(0, bin.i64NumItems);
    if (OpenClipboard(nullptr)) {
        EXPECT_EQ(0, CountClipboardFormats());
        CloseClipboard();
    }

    // Every other file of the profile keeps its bytes.
    int compared = 0;
    for (const auto& [path, bytes] : before) {
        const std::wstring lower = Lower(path);
        if (traces.count(lower) || alsoTemporary.count(lower) || lower == Lower(cacheFile) ||
            lower == Lower(cookieFile) || lower.find(L"\\inetcookies\\") != std::wstring::npos ||
            lower.find(L"\\index.dat") != std::wstring::npos || lower.find(L"\\cookies\\") != std::wstring::npos ||
            lower.find(L"\\temporary internet files\\") != std::wstring::npos ||
            lower.find(L"\\inetcache\\") != std::wstring::npos)
            continue;
        EXPECT_EQ(bytes, Bytes(path)) << "changed: " << testing::PrintToString(path);
        ++compared;
    }
    // Guards against exclusions that swallow everything. 17 kept files are planted; Yahoo's
    // Friends.xml lies under Program Files, outside the profile, and the Chrome Cookies file is
    // compared as well.
    EXPECT_GE(compared, static_cast<int>(kept.size()));
    if (HasFailure())
        for (const std::wstring& line : scan)
            printf("scan: %ls\n", line.c_str());
}

// The cache's index files are reported, each as found or, while wininet
// holds it, as skipped (Windows) or as going only when wininet lets it go
// (Wine's wininet lets it be deleted).
TEST(InternetCacheIndex, IndexFilesAreReported)
{
    // Uses the cache first, so that wininet has an index to report.
    ASSERT_FALSE(PlantCacheEntry().empty());
    CConnectedCoordinator coordinator;
    coordinator->SetDeleteMode(0);
    coordinator->InitializeLog();
    ITWInternetExplorer* ie = Create<ITWInternetExplorer>(kProgIdTWInternetExplorer, IID_ITWInternetExplorer);
    ASSERT_NE(nullptr, ie);
    ie->put_EraseIndexDatFiles(1);
    ie->Execute();
    ie->Release();
    int indexLines = 0;
    // rfind with position 0 matches a prefix only. Each of the three beginnings is an accepted
    // outcome, depending on how wininet holds the index.
    for (const std::wstring& line : coordinator.Sink().Messages())
        if (Lower(line).find(L"\\index.dat") != std::wstring::npos &&
            (line.rfind(L"FILENAME ", 0) == 0 || line.rfind(L"Skipped, in use: ", 0) == 0 ||
             line.rfind(L"Held open, goes only when the program holding it closes it: ", 0) == 0))
            ++indexLines;
    EXPECT_GE(indexLines, 1);
    // Mode 0 leaves the entry in place, so the test takes it out itself.
    DeleteUrlCacheEntryW(kCacheUrl);
}

// The favourites go only when they are asked for, by the setter at place 10
// of the table (as the suite's privacy guard calls it, with a 32-bit 1): a
// scan reports each, a clean empties the folder and keeps it; no other
// option touches them.
TEST(InternetExplorerFavorites, GoOnlyWhenAskedFor)
{
    const std::wstring favorites = ShellFolder(CSIDL_FAVORITES);
    ASSERT_FALSE(favorites.empty());
    CreateDirectoryW(favorites.c_str(), nullptr);
    const std::wstring link = favorites + L"\\VtrPlanted.url", folder = favorites + L"\\VtrPlanted folder";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring inner = folder + L"\\VtrInner.url";
    auto plant = [&] {
        Plant(link, 200);
        Plant(inner, 300);
    };
    // A fresh server for each run, so no option carries over from the run before.
    auto run = [&](CConnectedCoordinator& coordinator, BYTE deleteMode, bool favoritesToo) {
        coordinator.Sink().Clear();
        coordinator->SetDeleteMode(deleteMode);
        coordinator->InitializeLog();
        ITWInternetExplorer* ie = Create<ITWInternetExplorer>(kProgIdTWInternetExplorer, IID_ITWInternetExplorer);
        EXPECT_NE(nullptr, ie);
        if (!ie)
            return std::vector<std::wstring>{};
        using Setter = HRESULT(STDMETHODCALLTYPE*)(void*, int);
        // The first pointer of a COM object leads to its method table. Counting starts at 0 with
        // QueryInterface, so index 10 is the eleventh method; a method added ahead of it in the
        // interface would make this call something else.
        Setter setter = reinterpret_cast<Setter>((*reinterpret_cast<void***>(ie))[10]);
        setter(ie, favoritesToo ? 1 : 0);
        // Switched on in each run, so that Execute has other work to do when the favourites are
        // not asked for.
        ie->put_EraseAddressBarUrls(1);
        ie->Execute();
        ie->Release();
        return coordinator.Sink().Messages();
    };
    plant();
    CConnectedCoordinator coordinator;
    // The clean without the option comes first, then the scan, then the clean with it: the first
    // two must leave both files, so one planting serves all three.
    std::vector<std::wstring> lines = run(coordinator, 1, false);
    EXPECT_TRUE(Exists(link) && Exists(inner)) << "no option but the favourites' own takes them";
    EXPECT_FALSE(Contains(lines, L"**Favorites"));

    lines = run(coordinator, 0, true);
    EXPECT_TRUE(Contains(lines, L"**Favorites"));
    EXPECT_TRUE(Contains(lines, L"FILENAME " + link));
    EXPECT_TRUE(Contains(lines, L"FILENAME " + inner));
    EXPECT_TRUE(Exists(link) && Exists(inner)) << "a scan removes nothing";

    lines = run(coordinator, 1, true);
    EXPECT_TRUE(Contains(lines, L"FILENAME " + link));
    EXPECT_FALSE(Exists(link));
    EXPECT_FALSE(Exists(inner));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(folder.c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(favorites.c_str())) << "the folder itself stays";
    // These find nothing after a good clean; they tidy up when a check above has failed.
    DeleteFileW(link.c_str());
    DeleteFileW(inner.c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace
