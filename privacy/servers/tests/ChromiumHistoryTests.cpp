// Chromium's History keeps the downloads beside the visited history: the
// downloads option of Chrome and of the Chromium-based Opera erases the list
// inside it, and every visit, address and search term stays row for row.
#include "privacy/servers/tests/DatabaseFixture.h"
#include "privacy/servers/tests/ServerTestSupport.h"
#include <gtest/gtest.h>
#include <shlobj.h>

using namespace servertests;

namespace {

// Chromium's schema of History (version 66) in its journal mode, with three
// downloads (one in pieces), the pages visited and a search.
const char kHistory[] = R"(
PRAGMA journal_mode = TRUNCATE;
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title LONGVARCHAR,
  visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT NULL,last_visit_time INTEGER NOT NULL,
  hidden INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time INTEGER NOT NULL,
  from_visit INTEGER,external_referrer_url TEXT,transition INTEGER DEFAULT 0 NOT NULL,segment_id INTEGER,
  visit_duration INTEGER DEFAULT 0 NOT NULL,incremented_omnibox_typed_score BOOLEAN DEFAULT FALSE NOT NULL,
  opener_visit INTEGER,originator_cache_guid TEXT,originator_visit_id INTEGER,originator_from_visit INTEGER,
  originator_opener_visit INTEGER,is_known_to_sync BOOLEAN DEFAULT FALSE NOT NULL,
  consider_for_ntp_most_visited BOOLEAN DEFAULT FALSE NOT NULL,visited_link_id INTEGER DEFAULT 0 NOT NULL,
  app_id TEXT);
CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT NULL,term LONGVARCHAR NOT NULL,
  normalized_term LONGVARCHAR NOT NULL);
CREATE TABLE downloads (id INTEGER PRIMARY KEY,guid VARCHAR NOT NULL,current_path LONGVARCHAR NOT NULL,
  target_path LONGVARCHAR NOT NULL,start_time INTEGER NOT NULL,received_bytes INTEGER NOT NULL,
  total_bytes INTEGER NOT NULL,state INTEGER NOT NULL,danger_type INTEGER NOT NULL,interrupt_reason INTEGER NOT NULL,
  hash BLOB NOT NULL,end_time INTEGER NOT NULL,opened INTEGER NOT NULL,last_access_time INTEGER NOT NULL,
  transient INTEGER NOT NULL,referrer VARCHAR NOT NULL,site_url VARCHAR NOT NULL,
  embedder_download_data VARCHAR NOT NULL,tab_url VARCHAR NOT NULL,tab_referrer_url VARCHAR NOT NULL,
  http_method VARCHAR NOT NULL,by_ext_id VARCHAR NOT NULL,by_ext_name VARCHAR NOT NULL,
  by_web_app_id VARCHAR NOT NULL,etag VARCHAR NOT NULL,last_modified VARCHAR NOT NULL,
  mime_type VARCHAR(255) NOT NULL,original_mime_type VARCHAR(255) NOT NULL);
CREATE TABLE downloads_url_chains (id INTEGER NOT NULL,chain_index INTEGER NOT NULL,url LONGVARCHAR NOT NULL,
  PRIMARY KEY (id, chain_index) );
CREATE TABLE downloads_slices (download_id INTEGER NOT NULL,offset INTEGER NOT NULL,received_bytes INTEGER NOT NULL,
  finished INTEGER NOT NULL DEFAULT 0,PRIMARY KEY (download_id, offset) );
CREATE TABLE segments (id INTEGER PRIMARY KEY,name VARCHAR,url_id INTEGER NON NULL);
CREATE TABLE segment_usage (id INTEGER PRIMARY KEY,segment_id INTEGER NOT NULL,time_slot INTEGER NOT NULL,
  visit_count INTEGER DEFAULT 0 NOT NULL);
CREATE INDEX visits_url_index ON visits (url);
CREATE INDEX urls_url_index ON urls (url);
INSERT INTO meta VALUES ('version', '66'), ('last_compatible_version', '16');
INSERT INTO urls VALUES (1, 'https://www.example.com/', 'Example', 3, 1, 13379000000000000, 0),
  (2, 'https://www.example.com/search?q=kept', 'kept - Search', 1, 0, 13379000100000000, 0);
INSERT INTO visits (id, url, visit_time, from_visit, transition, segment_id, visit_duration) VALUES
  (1, 1, 13378000000000000, 0, 805306369, 1, 1000), (2, 1, 13378500000000000, 0, 805306368, 1, 2000),
  (3, 1, 13379000000000000, 0, 805306368, 1, 3000), (4, 2, 13379000100000000, 3, 805306373, 0, 4000);
INSERT INTO keyword_search_terms VALUES (2, 2, 'kept', 'kept');
INSERT INTO segments VALUES (1, 'http://www.example.com/', 1);
INSERT INTO segment_usage VALUES (1, 1, 13378944000000000, 3);
INSERT INTO downloads VALUES
  (1, 'a1b2c3d4-0000-4000-8000-000000000001', 'C:\Downloads\setup.exe', 'C:\Downloads\setup.exe',
   13379000200000000, 1048576, 1048576, 1, 0, 0, x'00', 13379000210000000, 0, 0, 0,
   'https://secret-download.example/', 'https://secret-download.example/', '', 'https://secret-download.example/get',
   '', 'GET', '', '', '', '"etag"', 'Mon, 01 Dec 2026 00:00:00 GMT', 'application/octet-stream',
   'application/octet-stream'),
  (2, 'a1b2c3d4-0000-4000-8000-000000000002', 'C:\Downloads\paper.pdf', 'C:\Downloads\paper.pdf',
   13379000300000000, 2000, 2000, 1, 0, 0, x'00', 13379000310000000, 1, 13379000400000000, 0, '', '', '',
   'https://secret-download.example/papers', '', 'GET', '', '', '', '', '', 'application/pdf', 'application/pdf'),
  (3, 'a1b2c3d4-0000-4000-8000-000000000003', 'C:\Downloads\big.iso.crdownload', 'C:\Downloads\big.iso',
   13379000500000000, 500, 9000, 2, 0, 40, x'00', 0, 0, 0, 0, '', '', '', '', '', 'GET', '', '', '', '', '',
   'application/x-iso9660-image', 'application/x-iso9660-image');
INSERT INTO downloads_url_chains VALUES (1, 0, 'https://secret-download.example/get'),
  (1, 1, 'https://cdn.secret-download.example/setup.exe'), (2, 0, 'https://secret-download.example/paper.pdf'),
  (3, 0, 'https://secret-download.example/big.iso');
INSERT INTO downloads_slices VALUES (3, 0, 300, 0), (3, 4500, 200, 0);
)";

// What a user keeps in History (the visited history has an option of its own).
std::vector<std::string> VisitedRows(const std::wstring& path)
{
    // Joins the rows of every table but the three for downloads into one list, so that a single
    // comparison before and after shows a lost, added or changed row.
    std::vector<std::string> rows;
    // The tables come in a fixed order, and those with a key are sorted by it. The last three are
    // read as SQLite gives them, which works because both readings run the same queries on tables
    // that should not have changed.
    for (const char* query : {"SELECT * FROM meta ORDER BY key", "SELECT * FROM urls ORDER BY id",
                              "SELECT * FROM visits ORDER BY id", "SELECT * FROM keyword_search_terms",
                              "SELECT * FROM segments", "SELECT * FROM segment_usage"})
        for (const std::string& row : Rows(path, query))
            rows.push_back(row);
    return rows;
}

// Runs the same course for each browser: build a History with downloads and visits, scan it and
// find it untouched, then clean it and find only the downloads gone. The scan has to come first,
// as it is compared with the file as it was made.
TEST(ChromiumHistory, TheDownloadsOptionErasesTheListInsideHistoryAndTheVisitsStay)
{
    // Profiles left by another test would be found by the servers too, so the test starts without
    // them.
    RemoveBrowserProfiles();
    // Chrome keeps its profile in a Default folder under the local application data; Opera's lies
    // in Opera Stable itself, under the roaming data. The interface identifier is held as a
    // pointer and handed on by RunBrowser's callers below.
    const struct {
        LPCWSTR progId;
        const IID* iid;
        std::wstring profile;
    } browsers[] = {
        {kProgIdTWChrome, &IID_ITWChrome, ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Google\\Chrome\\User Data\\Default"},
        {kProgIdCTWOpera, &IID_ITWOpera, ShellFolder(CSIDL_APPDATA) + L"\\Opera Software\\Opera Stable"},
    };
    for (const auto& browser : browsers) {
        // Both browsers run through the same checks, so each failure message has to say which one
        // it belongs to.
        SCOPED_TRACE(testing::PrintToString(std::wstring(browser.progId)));
        const std::wstring history = browser.profile + L"\\History";
        // Preferences is what makes a folder count as a Chrome profile; without it the History
        // beside it would not be looked at.
        Plant(browser.profile + L"\\Preferences");
        // A second trace of the downloads, outside the database: the clean run must report this
        // file as well.
        Plant(browser.profile + L"\\DownloadMetadata");
        // An ASSERT and not an EXPECT, since without the database each later check would fail for
        // the wrong reason.
        ASSERT_TRUE(MakeDatabase(history, kHistory));
        // In TRUNCATE mode SQLite cuts the journal to zero length after a transaction and does not
        // delete it. Its mere presence makes CSqliteDatabase choose a truly read-only connection
        // in ReadOnly mode, so the scan below is tested with it in place.
        ASSERT_TRUE(Exists(history + L"-journal")) << "Chromium's journal stays, empty";
        // Two records of the start: the rows are for the clean run, which must change the file,
        // and the bytes for the scan, which must not.
        const std::vector<std::string> visited = VisitedRows(history);
        const std::vector<BYTE> bytes = Bytes(history);
        // The number counts the rows of downloads: three, though they have four addresses in
        // downloads_url_chains and two pieces in downloads_slices.
        const std::wstring reported = L"FILENAME " + history + L" (3 downloads)";

        // The last argument is the delete mode: 0 only reports, 1 in the second run erases.
        const auto scan = RunBrowser(browser.progId, *browser.iid, kDownloads, 0);
        EXPECT_TRUE(Contains(scan, reported));
        // Comparing bytes is stricter than comparing rows: it also catches a write that changes
        // only the file's header or its free space.
        EXPECT_EQ(bytes, Bytes(history)) << "a scan writes nothing";
        EXPECT_EQ(3, Number(history, "SELECT count(*) FROM downloads"));

        const auto clean = RunBrowser(browser.progId, *browser.iid, kDownloads, 1);
        // The same line as in the scan, with the 3 in it, so the downloads have to be counted
        // before they are erased.
        EXPECT_TRUE(Contains(clean, reported));
        EXPECT_TRUE(Contains(clean, L"FILENAME " + browser.profile + L"\\DownloadMetadata"));
        // The tables have to be empty but still there: a count on a dropped table is an error and
        // not 0. The two side tables matter because they hold addresses and pieces of downloads
        // whose main row is gone.
        for (const char* table : {"downloads", "downloads_url_chains", "downloads_slices"})
            EXPECT_EQ(0, Number(history, std::string("SELECT count(*) FROM ") + table)) << table;
        EXPECT_EQ(visited, VisitedRows(history));
        // A sound database gives a single row that says ok; damaged pages or an index that no
        // longer fits its table would give other text.
        EXPECT_EQ("3:ok|", Rows(history, "PRAGMA integrity_check").at(0));
        const std::vector<BYTE> after = Bytes(history);
        // Looks past the tables into the raw file, because a plain DELETE can leave the old text
        // in free space. The name occurs only in the download rows of kHistory, so a match would
        // be a leftover of them. The string is built from the whole range of bytes, and zero bytes
        // do not cut it short.
        EXPECT_EQ(std::string::npos, std::string(after.begin(), after.end()).find("secret-download.example"));
        // The report lines of the clean run help to explain a failure. HasFailure covers the whole
        // test so far, so after a failure with Chrome the lines for Opera are printed too.
        if (HasFailure())
            for (const std::wstring& line : clean)
                printf("clean: %ls\n", line.c_str());
    }
    // The next tests should find only the profiles they plant themselves.
    RemoveBrowserProfiles();
}

} // namespace
