// The browser trace categories on traces of the test's own: Internet cache
// entries it commits, TypedURLs values it sets, and cookies.txt, history.dat
// and cache files in profile folders of its own under the user's Mozilla and
// Netscape folders. Every planted trace is reported and each kind is removed
// as its item says, without a backup.
#include "engine/categories/traces/BrowserTraceLists.h"
#include "engine/categories/traces/InternetCacheWalk.h"
#include "engine/scan/CategoryTable.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>
#include <algorithm>
#include <string>
#include <vector>

using enginetest::CRecordingScanner;
using enginetest::MarkedRows;
using enginetest::Planting;
using enginetest::UndoStore;
using testsupport::UniqueName;

namespace {

// Plants browser traces under a unique marker, runs one category's scan or removal against them,
// and compares what comes back with what was planted. The marker filters the scan's rows, so
// traces the user already has do not disturb a comparison. CacheEntries and Profile own what they
// plant and clear it away when a test leaves, also after a failed ASSERT. Expected rows come from
// Found, actual ones from ScanFor, and Remove hands a row's fields back to the scanner by category
// name. The temporary file test builds its list itself instead of calling ScanFor, and the last
// test calls the cache walk directly.
const CString kTypedUrls = L"Software\\Microsoft\\Internet Explorer\\TypedURLs";

// Builds a row in the text form in which the scanner records it. The fourth field is fixed at 0. A
// typed number 42 in the value <u>-3 gives "42|Internet Explorer|<u>-3|0|<id>|1", where the
// closing 1 is the admin argument.
std::string Found(const CString& key, const CString& value, const CString& data, int id, int admin = 0)
{
    return ToUtf8(key + L"|" + value + L"|" + data) + "|0|" + std::to_string(id) + "|" + std::to_string(admin);
}

// The URLs of the cache's entries.
std::vector<CString> CacheUrls()
{
    std::vector<CString> urls;
    // One buffer serves the whole search. The strings of an entry lie in the same buffer behind
    // the structure, so each URL has to be copied into the vector before the next read overwrites
    // it.
    std::vector<BYTE> buffer(65536);
    DWORD size = DWORD(buffer.size());
    auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
    HANDLE search = FindFirstUrlCacheEntryW(nullptr, entry, &size);
    // A null handle, as with an empty cache, skips the loop and gives an empty list.
    for (bool more = search != nullptr; more; more = FindNextUrlCacheEntryW(search, entry, &size)) {
        urls.push_back(entry->lpszSourceUrlName);
        // The read has replaced size with the length of the entry it delivered. Without setting it
        // back, the next call would be offered a buffer as small as this entry and would fail on a
        // larger one.
        size = DWORD(buffer.size());
    }
    if (search)
        FindCloseUrlCache(search);
    return urls;
}

// Compares the exact text, case included, so the URL must be spelled as it was committed.
bool InCache(const CString& url)
{
    const std::vector<CString> urls = CacheUrls();
    return std::find(urls.begin(), urls.end(), url) != urls.end();
}

// Internet cache entries committed for the test, deleted with the object.
class CacheEntries {
public:
    CacheEntries() = default;
    ~CacheEntries()
    {
        // An entry that the test has already removed makes the delete fail, which does no harm:
        // the result is not looked at.
        for (const CString& url : m_urls)
            DeleteUrlCacheEntryW(url);
    }
    CacheEntries(const CacheEntries&) = delete;
    CacheEntries& operator=(const CacheEntries&) = delete;

    // Makes an entry in the three steps WinINet asks for: it reserves a file name, the file is
    // written, and the commit ties URL and file together under the given type. The ASSERT macros
    // return from this method alone, so after a failure the calling test runs on, already marked
    // as failed.
    void Commit(const CString& url, DWORD type)
    {
        wchar_t file[MAX_PATH] = {};
        ASSERT_TRUE(CreateUrlCacheEntryW(url, 0, L"txt", file, 0)) << ToUtf8(url) << " " << GetLastError();
        testsupport::WriteFileBytes(file, {'x'});
        // Zero times mean that neither an expiry nor a last change is given for the entry.
        FILETIME none{};
        ASSERT_TRUE(CommitUrlCacheEntryW(url, file, none, none, type, nullptr, 0, nullptr, nullptr)) << ToUtf8(url);
        // Remembered after the commit, so the destructor deletes entries that were really made.
        m_urls.push_back(url);
    }

private:
    std::vector<CString> m_urls;
};

// A profile folder of the test's own under the user's Mozilla or Netscape
// folder (made, and removed afterwards, when missing), with its files.
class Profile {
public:
    // The local flag chooses the user's local application data instead of the roaming one. The
    // same profile name can therefore be planted in both without a clash.
    Profile(LPCWSTR browser, const CString& name, bool local = false)
    {
        CCPUInfo info;
        const CString browserFolder = (local ? info.GetLocalAPPDataPath() : info.GetAPPDataPath()) + L"\\" + browser;
        // A browser folder that already exists is not handed to m_plant, since it belongs to the
        // user and has to outlast the test. A missing one must be made before the profile folder
        // inside it.
        if (GetFileAttributesW(browserFolder) == INVALID_FILE_ATTRIBUTES)
            m_plant.Folder(browserFolder);
        m_path = browserFolder + L"\\" + name;
        m_plant.Folder(m_path);
    }
    const CString& Path() const { return m_path; }
    CString operator/(const CString& relative) const { return m_path + L"\\" + relative; }
    // CreateDirectoryW makes one level at a time, so callers create "a" before "a\\b". The result
    // is not checked; a missing folder shows up later, when its files are written or compared.
    void Folder(const CString& relative) { CreateDirectoryW(*this / relative, nullptr); }
    // The bytes go out as given, without line end translation. The tests depend on this for their
    // mixed "\r\n" and "\n" endings and for the Ctrl+Z byte.
    void Text(const CString& relative, const std::string& text)
    {
        testsupport::WriteFileBytes(*this / relative, std::vector<BYTE>(text.begin(), text.end()));
    }
    std::string Read(const CString& relative) const { return testsupport::ReadFileText(*this / relative); }

private:
    Planting m_plant;
    CString m_path;
};

// The category's rows naming the marker; the scanner shows administrator entries.
std::vector<std::string> ScanFor(int id, const CString& marker)
{
    CRecordingScanner scanner;
    scanner.SetShowAdminIgnoreDb(1);
    // The list of categories to scan ends with -1.
    const int ids[] = {id, -1};
    EXPECT_EQ(1, scanner.StartSanning(ids));
    // A scan of one category reports progress twice: its id at the start, and the id plus the end
    // offset when it is done.
    EXPECT_EQ((std::vector<int>{id, id + CSystemScanner::PROGRESS_END_OFFSET}), scanner.progress);
    // The rows are compared with sorted expectations, so callers pass theirs through Sorted first.
    return MarkedRows(scanner.found, marker);
}

// Works on its own copy, which lets a braced list or a temporary be passed in. It serves both row
// texts and file names.
template <class T>
std::vector<T> Sorted(std::vector<T> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Uses a new scanner for each removal, so nothing carries over from an earlier scan. Key, value
// and data are the fields of a reported row, and the category goes in by its name, such as
// "Cookie". The tests read 1 as done and 0 as not done.
BYTE Remove(const CString& key, const CString& value, const CString& data, LPCWSTR category)
{
    CRecordingScanner scanner;
    return scanner.Quarantine(key, value, data, 0, category, 0);
}

} // namespace

TEST(BrowserTraceCategories, CookiesAreTheCacheCookieEntriesAndTheCookieLinesOfEveryProfile)
{
    const CString u = UniqueName(L"vtrcookie");
    CacheEntries cache;
    cache.Commit(L"Cookie:user@" + u + L".example/", COOKIE_CACHE_ENTRY);
    // An ordinary page of the same host. It carries the marker too, so it would show up in the
    // rows if the scan took entries of other types.
    cache.Commit(L"http://" + u + L".example/page?a=1", NORMAL_CACHE_ENTRY);
    Profile mozilla(L"Mozilla", u), netscape(L"Netscape", u);
    mozilla.Folder(L"profile");
    const std::string d = ToUtf8(u);
    // The expected rows show how the lines are read. The leading dot of .one stays in the domain,
    // the blanks before .two are dropped, and .three is found although spaces separate its fields.
    // The .hash line has a # inside its value and is not reported. Neither is .after, which
    // follows a blank line, while .three comes through after the blank line behind .hash.
    mozilla.Text(L"profile\\cookies.txt", "# Netscape HTTP Cookie File\r\n"
                                          "." + d + ".one\tTRUE\t/\tFALSE\t0\tname\tvalue\r\n"
                                          "  \t" + d + ".two\tFALSE\t/\tFALSE\t0\tname\tvalue\n"
                                          + d + ".hash\tTRUE\t/\tFALSE\t0\tname\tva#lue\r\n"
                                          "\r\n"
                                          + d + ".three TRUE / FALSE 0 name value\r\n"
                                          "\r\n"
                                          + d + ".after\tTRUE\t/\tFALSE\t0\tname\tvalue\r\n");
    // The name is in capitals, the file lies directly in the profile folder, and its single line
    // has no line end. The cookie must be found all the same.
    netscape.Text(L"COOKIES.TXT", d + ".four\tTRUE\t/\tFALSE\t0\tn\tv");
    // A well-formed cookie line in a file of another name must not be reported.
    netscape.Text(L"other.txt", d + ".other\tTRUE\t/\tFALSE\t0\tn\tv\r\n");
    EXPECT_EQ(Sorted<std::string>({
                  Found(L"Cookie:user@" + u + L".example/", L"Internet Explorer", L"", CATEGORY_COOKIE, 1),
                  Found(L"." + u + L".one", L"Mozilla", L"", CATEGORY_COOKIE, 1),
                  Found(u + L".two", L"Mozilla", L"", CATEGORY_COOKIE, 1),
                  Found(u + L".three", L"Mozilla", L"", CATEGORY_COOKIE, 1),
                  Found(u + L".four", L"Netscape", L"", CATEGORY_COOKIE, 1),
              }),
              ScanFor(CATEGORY_COOKIE, u));
}

TEST(BrowserTraceCategories, ACacheCookieIsRemovedFromTheCache)
{
    const CString u = UniqueName(L"vtrcookie");
    const CString url = L"Cookie:user@" + u + L".example/";
    CacheEntries cache;
    cache.Commit(url, COOKIE_CACHE_ENTRY);
    cache.Commit(L"http://" + u + L".example/", NORMAL_CACHE_ENTRY);
    // The key differs from the committed URL in case, so the match has to ignore case for the
    // entry to go.
    EXPECT_EQ(1, Remove(L"cookie:USER@" + u + L".example/", L"Internet Explorer", L"", L"Cookie"));
    EXPECT_FALSE(InCache(url));
    EXPECT_TRUE(InCache(L"http://" + u + L".example/")) << "only cookies are looked at";
    EXPECT_EQ(1, Remove(url, L"Internet Explorer", L"", L"Cookie")) << "gone already";
    // A browser name that the item does not handle gives 0, unlike the cookie already gone from a
    // known browser just above.
    EXPECT_EQ(0, Remove(url, L"Opera", L"", L"Cookie"));
}

TEST(BrowserTraceCategories, AMozillaCookieLeavesEveryCookiesFileOfTheTree)
{
    // Stands ready to receive backups, so that the check for an empty store at the end means
    // something.
    UndoStore store;
    const CString u = UniqueName(L"vtrcookie");
    const std::string d = ToUtf8(u);
    Profile mozilla(L"Mozilla", u);
    mozilla.Folder(L"a");
    mozilla.Folder(L"a\\b");
    const std::string kept = d + ".kept\tTRUE\t/\tFALSE\t0\tn\tv";
    const std::string comment = "# " + d + ".gone is a comment";
    // Removal rewrites the file line by line. The comment stays although it names the domain, both
    // lines of the domain go whatever their case, and blank lines are dropped. The kept line ends
    // in a bare "\n" here and comes back with "\r\n".
    mozilla.Text(L"a\\cookies.txt", comment + "\r\n" + d + ".gone\tTRUE\t/\tFALSE\t0\tn\tv\r\n\r\n" + kept +
                                        "\n\r\n" + d + ".GONE t\r\n");
    // A Ctrl+Z byte inside the file ends it for the text-mode run time, not for us.
    mozilla.Text(L"a\\b\\cookies.txt", "  " + d + ".gone\tx\r\n" + kept + "\x1a\r\n" + kept + "\r\n");
    // One call has to reach both files, in a and in a\\b, since the item names a domain and a
    // browser but no file.
    EXPECT_EQ(1, Remove(u + L".gone", L"Mozilla", L"", L"Cookie"));
    EXPECT_EQ(comment + "\r\n" + kept + "\r\n", mozilla.Read(L"a\\cookies.txt"));
    EXPECT_EQ(kept + "\x1a\r\n" + kept + "\r\n", mozilla.Read(L"a\\b\\cookies.txt"));
    // Finding no line of the domain counts as success, and the file must read the same as after
    // the first pass.
    EXPECT_EQ(1, Remove(u + L".gone", L"Mozilla", L"", L"Cookie")) << "nothing left of the domain";
    EXPECT_EQ(comment + "\r\n" + kept + "\r\n", mozilla.Read(L"a\\cookies.txt"));
    EXPECT_TRUE(store.BackupFiles().empty()) << "no backup is taken";
}

TEST(BrowserTraceCategories, ACookiesFileThatCannotBeReplacedKeepsItsContent)
{
    const CString u = UniqueName(L"vtrcookie");
    Profile netscape(L"Netscape", u);
    const std::string text = ToUtf8(u) + ".gone\tTRUE\t/\tFALSE\t0\tn\tv\r\n";
    netscape.Text(L"cookies.txt", text);
    // The item is built directly so that its work on a single file can be called with a chosen
    // path.
    CCookieWorm item(u + L".gone", L"Netscape", L"", 0, 0);
    // Held open without sharing deletion: the new content cannot take its place.
    HANDLE held = CreateFileW(netscape / L"cookies.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, item.DeleteCookieFromFile(netscape / L"cookies.txt", BROWSER_NETSCAPE));
    CloseHandle(held);
    EXPECT_EQ(text, netscape.Read(L"cookies.txt"));
    // No half-written or temporary file may stay beside the original after the failed replacement.
    EXPECT_EQ(std::vector<CString>{L"cookies.txt"}, testsupport::FileNames(netscape.Path()));
    // A file that does not exist and an empty path both give 0.
    EXPECT_EQ(0, item.DeleteCookieFromFile(netscape / L"missing.txt", BROWSER_NETSCAPE));
    EXPECT_EQ(0, item.DeleteCookieFromFile(L"", BROWSER_NETSCAPE));
}

TEST(BrowserTraceCategories, UrlHistoryIsTheTypedAddressesAndEveryHistoryFile)
{
    const CString u = UniqueName(L"vtrurl");
    Planting plant;
    // Each question mark is reported as "#@#", so "?q=1&r=?" becomes "#@#q=1&r=#@#". The expected
    // row below has both replaced, not just the first.
    plant.Text(HKEY_CURRENT_USER, kTypedUrls, u + L"-1", L"http://" + u + L".example/?q=1&r=?");
    plant.Text(HKEY_CURRENT_USER, kTypedUrls, u + L"-2", L"www." + u + L".example");
    // A number is reported as its decimal text. The key "42" does not carry the marker, so this
    // row is recognised by the value name in its data field.
    plant.Dword(HKEY_CURRENT_USER, kTypedUrls, u + L"-3", 42);
    Profile mozilla(L"Mozilla", u), netscape(L"Netscape", u);
    mozilla.Folder(L"Profile");
    // Found whatever the case of its name, and reported with the whole path in lower case.
    mozilla.Text(L"Profile\\History.DAT", "x");
    netscape.Text(L"history.dat", "x");
    // The full file name has to match, so a name that merely begins with history.dat is not
    // reported.
    netscape.Text(L"history.dat.bak", "x");
    EXPECT_EQ(Sorted<std::string>({
                  Found(L"http://" + u + L".example/#@#q=1&r=#@#", L"Internet Explorer", u + L"-1",
                        CATEGORY_URL_HISTORY, 1),
                  Found(L"www." + u + L".example", L"Internet Explorer", u + L"-2", CATEGORY_URL_HISTORY, 1),
                  Found(L"42", L"Internet Explorer", u + L"-3", CATEGORY_URL_HISTORY, 1),
                  Found(CString(mozilla / L"profile\\history.dat").MakeLower(), L"Mozilla", L"",
                        CATEGORY_URL_HISTORY, 1),
                  Found(CString(netscape / L"history.dat").MakeLower(), L"Netscape", L"", CATEGORY_URL_HISTORY, 1),
              }),
              ScanFor(CATEGORY_URL_HISTORY, u));
}

TEST(BrowserTraceCategories, AUrlHistoryItemRemovesItsValueOrItsFile)
{
    UndoStore store;
    const CString u = UniqueName(L"vtrurl");
    Planting plant;
    plant.Text(HKEY_CURRENT_USER, kTypedUrls, u + L"-1", L"http://" + u + L"/?q");
    plant.Text(HKEY_CURRENT_USER, kTypedUrls, u + L"-2", L"http://" + u + L"/other");
    // The data field carries the name of the registry value, and the key carries the address with
    // "#@#" in place of the question mark, as the scan reports it.
    EXPECT_EQ(1, Remove(L"http://" + u + L"/#@#q", L"Internet Explorer", u + L"-1", L"URL History"));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kTypedUrls, 0, KEY_READ, &key));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExW(key, u + L"-1", nullptr, nullptr, nullptr, nullptr));
    // The neighbouring value must survive, which shows that the removal does not clear the key as
    // a whole.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, u + L"-2", nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(key);
    // A missing value gives 0 here, whereas a missing cookie gives 1.
    EXPECT_EQ(0, Remove(L"http://" + u + L"/#@#q", L"Internet Explorer", u + L"-1", L"URL History"))
        << "the value is gone";

    Profile mozilla(L"Mozilla", u);
    mozilla.Text(L"history.dat", "x");
    // DeleteFileW refuses a read-only file, so the 1 expected below also shows that the removal
    // gets past the attribute.
    SetFileAttributesW(mozilla / L"history.dat", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    // The lower-case path is the form that the scan reports. It still names the file, because
    // Windows paths ignore case.
    const CString path = CString(mozilla / L"history.dat").MakeLower();
    EXPECT_EQ(1, Remove(path, L"Mozilla", L"", L"URL History"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
    EXPECT_EQ(0, Remove(path, L"Mozilla", L"", L"URL History")) << "the file is gone";
    EXPECT_TRUE(store.BackupFiles().empty()) << "no backup is taken";
}

namespace {

// The temporary Internet file list, passing over (and so leaving in place)
// every trace that is not the test's.
class CMarkedTempFileList : public CInternetTempFileWormList {
public:
    CMarkedTempFileList(CSystemScanner* scanner, const CString& marker)
        : CInternetTempFileWormList(scanner), m_marker(marker)
    {
    }
    // A foreign trace is answered with 1 and does not reach the base class, so the scanner gets no
    // row for it. The search for the marker minds case, which works because the planted names
    // carry it unchanged.
    BYTE ReportNewWorm(const CString& key, const CString& value, const CString& data, BYTE flag1,
                       BYTE flag2) override
    {
        return key.Find(m_marker) >= 0 ? CInternetTempFileWormList::ReportNewWorm(key, value, data, flag1, flag2)
                                       : 1;
    }

private:
    CString m_marker;
};

} // namespace

TEST(BrowserTraceCategories, TemporaryInternetFilesAreOnlyReportedAndTheCleanRemovesThem)
{
    const CString u = UniqueName(L"vtrtemp");
    CacheEntries cache;
    const CString page = L"http://" + u + L".example/page?a=1", cookie = L"Cookie:user@" + u + L".example/";
    cache.Commit(page, NORMAL_CACHE_ENTRY);
    cache.Commit(cookie, COOKIE_CACHE_ENTRY);
    Profile roaming(L"Mozilla", u), local(L"Mozilla", u, true), netscape(L"Netscape", u);
    // The file inside 0A stands before 0A itself. The clean below follows this order, so the
    // folder is empty by the time its turn comes.
    const LPCWSTR cacheEntries[] = {L"p\\Cache\\0A\\entry", L"p\\Cache\\0A", L"p\\Cache\\_CACHE_MAP_"};
    for (Profile* profile : {&roaming, &local, &netscape}) {
        profile->Folder(L"p");
        profile->Folder(L"p\\Cache");
        profile->Folder(L"p\\Cache\\0A");
        profile->Text(L"p\\Cache\\0A\\entry", "x");
        profile->Text(L"p\\Cache\\_CACHE_MAP_", "x");
        // The two index files, one of them in capitals, must be passed over by the scan. The
        // cache.txt written beside the Cache folder must be as well.
        profile->Text(L"p\\Cache\\INFO", "x");
        profile->Text(L"p\\Cache\\info2", "x");
        profile->Text(L"p\\cache.txt", "x");
    }
    // The same scanner records the scan and later carries out the clean.
    CRecordingScanner scanner;
    scanner.SetShowAdminIgnoreDb(1);
    {
        CMarkedTempFileList list(&scanner, u);
        list.Scan();
    }
    std::vector<std::string> expected = {
        Found(L"http://" + u + L".example/page#@#a=1", L"Internet Explorer", L"", CATEGORY_TEMP_INTERNET_FILE, 1)};
    for (Profile* profile : {&roaming, &local, &netscape}) {
        // The roaming and the local profile are both reported as Mozilla; their rows differ by
        // path.
        const CString browser = profile == &netscape ? L"Netscape" : L"Mozilla";
        for (LPCWSTR entry : cacheEntries) {
            expected.push_back(Found(*profile / entry, browser, L"", CATEGORY_TEMP_INTERNET_FILE, 1));
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(*profile / entry)) << "the scan left it";
        }
    }
    EXPECT_EQ(Sorted(expected), MarkedRows(scanner.found, u));
    EXPECT_TRUE(InCache(page)) << "the scan left the cache entry";

    // The user's clean, in the order of the findings.
    const CString& name = *ScanCategories().Find(CATEGORY_TEMP_INTERNET_FILE)->name;
    // The address goes back as it was reported, with "#@#" where the cache holds a question mark.
    EXPECT_EQ(1, scanner.Quarantine(L"http://" + u + L".example/page#@#a=1", L"Internet Explorer", L"", 0, name, 1));
    for (Profile* profile : {&roaming, &local, &netscape})
        for (LPCWSTR entry : cacheEntries)
            EXPECT_EQ(1, scanner.Quarantine(*profile / entry, profile == &netscape ? L"Netscape" : L"Mozilla", L"", 0,
                                            name, 1))
                << ToUtf8(*profile / entry);
    for (Profile* profile : {&roaming, &local, &netscape}) {
        EXPECT_EQ((std::vector<CString>{L"INFO", L"info2"}),
                  Sorted(testsupport::FileNames(*profile / L"p\\Cache")))
            << "only the index files stay";
        // The file next to the Cache folder has to outlast the clean, which shows that its reach
        // ends at that folder.
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(*profile / L"p\\cache.txt"));
    }
    EXPECT_FALSE(InCache(page));
    EXPECT_TRUE(InCache(cookie)) << "cookies are not temporary files";

    // The two kinds of trace answer differently on a second removal: 1 for a cache entry that no
    // longer exists, 0 for a file.
    CInternetTempFileWorm again(L"http://" + u + L".example/page#@#a=1", L"Internet Explorer", L"", 0, 0);
    EXPECT_EQ(1, again.Quarantine()) << "a cache entry that is gone";
    CInternetTempFileWorm gone(roaming / L"p\\Cache\\_CACHE_MAP_", L"Mozilla", L"", 0, 0);
    EXPECT_EQ(0, gone.Quarantine()) << "a cache file that is gone";
}

TEST(BrowserTraceCategories, ACacheEntryWithAQueryIsFoundAgainForRemoval)
{
    const CString u = UniqueName(L"vtrtemp");
    CacheEntries cache;
    const CString page = L"http://" + u + L".example/p?a=1&b=2";
    cache.Commit(page, NORMAL_CACHE_ENTRY);
    // Two differences have to be bridged to find the entry: the scheme is in capitals, and
    // "p#@#a=1&b=2" stands for "p?a=1&b=2".
    CInternetTempFileWorm item(L"HTTP://" + u + L".example/p#@#a=1&b=2", L"Internet Explorer", L"", 0, 0);
    EXPECT_EQ(1, item.Quarantine());
    EXPECT_FALSE(InCache(page));
}

TEST(BrowserTraceCategories, TheCacheWalkReadsEntriesLargerThanItsFirstBufferAndEndsWhenStopped)
{
    const CString u = UniqueName(L"vtrwalk");
    CacheEntries cache;
    // An entry of more than 4096 bytes: its URL alone takes 6000.
    const CString longUrl = L"http://" + u + L".example/" + CString(std::wstring(3000, L'a').c_str());
    cache.Commit(longUrl, NORMAL_CACHE_ENTRY);
    cache.Commit(L"http://" + u + L".example/short", NORMAL_CACHE_ENTRY);
    std::vector<CString> seen;
    // The visit returns nullopt to go on, and a walk that reaches the end of the cache gives 1.
    // The second argument is the stop test; here it is empty, so nothing interrupts the walk.
    EXPECT_EQ(1, internetcache::Walk(
                     [&](const CString& url, DWORD) -> std::optional<BYTE> {
                         // Entries of the user's own are walked as well and must not enter the
                         // count.
                         if (url.Find(u) >= 0)
                             seen.push_back(url);
                         return std::nullopt;
                     },
                     {}));
    // Two entries show that the walk went on after the long one instead of ending there.
    EXPECT_EQ(2u, seen.size());
    EXPECT_EQ(1, std::count(seen.begin(), seen.end(), longUrl)) << "the long entry comes whole";

    int visited = 0;
    // The stop test answers true from the start. The walk still visits one entry and still gives
    // 1, so its result does not tell a stopped walk from a finished one.
    EXPECT_EQ(1, internetcache::Walk([&](const CString&, DWORD) -> std::optional<BYTE> { ++visited; return std::nullopt; },
                                     [] { return true; }));
    EXPECT_EQ(1, visited) << "a stop is seen after the next entry is read";
    visited = 0;
    // A value returned by the visit becomes the result of the walk, here 0.
    EXPECT_EQ(0, internetcache::Walk([&](const CString&, DWORD) -> std::optional<BYTE> { ++visited; return BYTE(0); },
                                     {}));
    EXPECT_EQ(1, visited) << "the visit's answer ends the walk";
}
