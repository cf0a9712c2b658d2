// The icons Firefox and Chromium keep of the pages they showed name the pages
// visited: the visited history option erases the icons and addresses inside
// favicons.sqlite and Favicons, and the bookmarks keep theirs (a site's own
// icon too, while a bookmark is on that site). A scan writes nothing.
#include "privacy/servers/PageIcons.h"
#include "privacy/servers/tests/DatabaseFixture.h"
#include "privacy/servers/tests/ServerTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <fstream>

using namespace servertests;

namespace {

// Plants small icon databases in which one site is bookmarked and another was merely visited, then
// runs the browser objects over them with the visited history option. The two browser tests check
// the report, the rows left and the file's integrity, and run the scan (mode 0) before the clean
// (mode 1), since the clean takes the rows the scan must find. They share the user's profile
// folders, so both remove the browser profiles before planting and again at the end. The last test
// calls the bookmark reader directly, on a file in a folder of its own.
const char kChromiumFavicons[] = R"(
PRAGMA journal_mode = TRUNCATE;
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE icon_mapping(id INTEGER PRIMARY KEY,page_url LONGVARCHAR NOT NULL,icon_id INTEGER,
  page_url_type INTEGER DEFAULT 0);
CREATE TABLE favicons(id INTEGER PRIMARY KEY,url LONGVARCHAR NOT NULL,icon_type INTEGER DEFAULT 1);
CREATE TABLE favicon_bitmaps(id INTEGER PRIMARY KEY,icon_id INTEGER NOT NULL,last_updated INTEGER DEFAULT 0,
  image_data BLOB,width INTEGER DEFAULT 0,height INTEGER DEFAULT 0,last_requested INTEGER DEFAULT 0);
CREATE INDEX icon_mapping_page_url_idx ON icon_mapping(page_url);
INSERT INTO meta VALUES ('version', '8');
INSERT INTO favicons VALUES (1, 'https://kept.example/favicon.ico', 1), (2, 'https://secret-visit.example/i.png', 1),
  (3, 'https://secret-visit.example/favicon.ico', 1);
INSERT INTO icon_mapping VALUES (1, 'https://kept.example/page', 1, 0),
  (2, 'https://secret-visit.example/a?q=secret-words', 2, 0), (3, 'https://secret-visit.example/b', 3, 0),
  (4, 'https://kept.example/other-visit', 1, 0);
INSERT INTO favicon_bitmaps VALUES (1, 1, 0, x'4b454550', 16, 16, 0), (2, 2, 0, x'534543524554', 16, 16, 0),
  (3, 3, 0, x'534543524554', 32, 32, 0);
)";

// The one address here equals page_url of icon_mapping row 1, letter for letter.
const char kBookmarks[] = R"({
   "checksum": "0",
   "roots": {
      "bookmark_bar": { "children": [ {
            "date_added": "13379000000000000", "guid": "00000000-0000-4000-8000-000000000001", "id": "5",
            "name": "Kept", "type": "url", "url": "https://kept.example/page"
         } ], "name": "Bookmarks bar", "type": "folder" }
   },
   "version": 1
})";

// The same bookmark beside addresses that would change what a statement made
// of them does: a quote that ends its text, a NUL that ends the statement.
const char kBookmarksWithOddAddresses[] = R"({
   "roots": {
      "bookmark_bar": { "children": [
         { "type": "url", "url": "https://kept.example/page" },
         { "type": "url", "url": "https://odd.example/it's'); DELETE FROM temp.kept_pages; --" },
         { "type": "url", "url": "https://odd.example/\u0000');" }
      ], "name": "Bookmarks bar", "type": "folder" }
   },
   "version": 1
})";

// Icons 1 and 3 are root icons (root = 1) and have no row in moz_icons_to_pages; icons 2 and 4 are
// tied to pages 1 and 2 there. So icon 1 can be kept through its site alone, and a clean that went
// by links would lose it.
const char kFirefoxFavicons[] = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE moz_icons(id INTEGER PRIMARY KEY, icon_url TEXT NOT NULL, fixed_icon_url_hash INTEGER NOT NULL,
  width INTEGER NOT NULL DEFAULT 0, root INTEGER NOT NULL DEFAULT 0, color INTEGER, expire_ms INTEGER NOT NULL DEFAULT 0,
  flags INTEGER NOT NULL DEFAULT 0, data BLOB);
CREATE TABLE moz_pages_w_icons(id INTEGER PRIMARY KEY, page_url TEXT NOT NULL, page_url_hash INTEGER NOT NULL);
CREATE TABLE moz_icons_to_pages(page_id INTEGER NOT NULL, icon_id INTEGER NOT NULL, expire_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (page_id, icon_id), FOREIGN KEY (page_id) REFERENCES moz_pages_w_icons ON DELETE CASCADE,
  FOREIGN KEY (icon_id) REFERENCES moz_icons ON DELETE CASCADE) WITHOUT ROWID;
INSERT INTO moz_icons VALUES (1, 'https://kept.example/favicon.ico', 11, 16, 1, NULL, 0, 0, x'4b454550'),
  (2, 'https://kept.example/icon-32.png', 12, 32, 0, NULL, 0, 0, x'4b454550'),
  (3, 'https://secret-visit.example/favicon.ico', 13, 16, 1, NULL, 0, 0, x'534543524554'),
  (4, 'https://secret-visit.example/icon.png', 14, 32, 0, NULL, 0, 0, x'534543524554');
INSERT INTO moz_pages_w_icons VALUES (1, 'https://kept.example/page', 21), (2, 'https://secret-visit.example/a', 22);
INSERT INTO moz_icons_to_pages VALUES (1, 2, 0), (2, 4, 0);
)";

// Place 1 is visited and bookmarked (bookmark row 2 has fk 1), place 2 is visited and nothing
// more. Both have a row in moz_historyvisits, so the bookmark is what tells the two pages apart.
const char kFirefoxPlaces[] = R"(
CREATE TABLE moz_places(id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, visit_count INTEGER DEFAULT 0,
  last_visit_date INTEGER, foreign_count INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE moz_historyvisits(id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER,
  visit_type INTEGER, session INTEGER);
CREATE TABLE moz_bookmarks(id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER,
  position INTEGER, title LONGVARCHAR);
INSERT INTO moz_places VALUES (1, 'https://kept.example/page', 'Kept', 2, 13379000000000, 1),
  (2, 'https://secret-visit.example/a', 'Secret', 1, 13379000000000, 0);
INSERT INTO moz_historyvisits VALUES (1, 0, 1, 13379000000000, 1, 0), (2, 0, 2, 13379000000000, 1, 0);
INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, 'root'), (2, 1, 1, 1, 0, 'Kept');
)";

std::string Text(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(PageIcons, ChromiumKeepsOnlyTheBookmarksIcons)
{
    // Both bookmark files name the same kept page, so each pass expects the same result; an odd
    // address that broke out of its statement would show up as a lost page or a failed clean.
    for (const char* bookmarks : {kBookmarks, kBookmarksWithOddAddresses}) {
        SCOPED_TRACE(bookmarks == kBookmarks ? "the bookmark alone" : "beside odd addresses");
        RemoveBrowserProfiles();
        const std::wstring profile = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Google\\Chrome\\User Data\\Default";
        const std::wstring favicons = profile + L"\\Favicons";
        Plant(profile + L"\\Preferences");
        ASSERT_TRUE(MakeDatabase(favicons, kChromiumFavicons));
        std::ofstream((profile + L"\\Bookmarks").c_str(), std::ios::binary) << bookmarks;
        const std::vector<BYTE> bytes = Bytes(favicons);
        // Icons 2 and 3 are counted, with pages 2, 3 and 4. Page 4 is a plain visit to the kept
        // site: its mapping goes, while icon 1 stays because page 1 still uses it.
        const std::wstring reported = L"FILENAME " + favicons + L" (2 icons, 3 pages)";

        const auto scan = RunBrowser(kProgIdTWChrome, IID_ITWChrome, kVisited, 0);
        EXPECT_TRUE(Contains(scan, reported));
        EXPECT_EQ(bytes, Bytes(favicons)) << "a scan writes nothing";

        const auto clean = RunBrowser(kProgIdTWChrome, IID_ITWChrome, kVisited, 1);
        EXPECT_TRUE(Contains(clean, reported));
        // Rows gives each column as its SQLite type code, a colon and the value: 1 for an integer,
        // 3 for text. Here id 1, the page address, icon_id 1 and page_url_type 0 make up the
        // single row left.
        EXPECT_EQ(std::vector<std::string>{"1:1|3:https://kept.example/page|1:1|1:0|"},
                  Rows(favicons, "SELECT * FROM icon_mapping"));
        EXPECT_EQ(std::vector<std::string>{"1:1|3:https://kept.example/favicon.ico|1:1|"},
                  Rows(favicons, "SELECT * FROM favicons"));
        // A bitmap names no page, just an icon_id, so those of icons 2 and 3 have to go along with
        // their icons.
        EXPECT_EQ(std::vector<std::string>{"1:1|"}, Rows(favicons, "SELECT icon_id FROM favicon_bitmaps"));
        EXPECT_EQ("3:ok|", Rows(favicons, "PRAGMA integrity_check").at(0));
        // A DELETE can leave the old text in free space of the database file, where no query shows
        // it. The search through the raw bytes is what proves the address itself is gone.
        EXPECT_EQ(std::string::npos, Text(Bytes(favicons)).find("secret-visit.example"));
        EXPECT_EQ(std::string::npos, Text(Bytes(favicons)).find("SECRET"));
        if (HasFailure())
            for (const std::wstring& line : clean)
                printf("clean: %ls\n", line.c_str());
        RemoveBrowserProfiles();
    }
}

TEST(PageIcons, FirefoxKeepsTheBookmarksIconsAndTheirSitesOwn)
{
    RemoveBrowserProfiles();
    const std::wstring profile = ShellFolder(CSIDL_APPDATA) + L"\\Mozilla\\Firefox\\Profiles\\vtr.default";
    const std::wstring favicons = profile + L"\\favicons.sqlite", places = profile + L"\\places.sqlite";
    ASSERT_TRUE(MakeDatabase(places, kFirefoxPlaces));
    ASSERT_TRUE(MakeDatabase(favicons, kFirefoxFavicons));
    const std::wstring reported = L"FILENAME " + favicons + L" (2 icons, 1 pages)";

    const auto scan = RunBrowser(kProgIdTWFirefox, IID_ITWFirefox, kVisited, 0);
    EXPECT_TRUE(Contains(scan, reported));
    EXPECT_EQ(4, Number(favicons, "SELECT count(*) FROM moz_icons")) << "a scan erases nothing";

    const auto clean = RunBrowser(kProgIdTWFirefox, IID_ITWFirefox, kVisited, 1);
    EXPECT_TRUE(Contains(clean, reported));
    // Icon 2 stays by its link to the bookmarked page, icon 1 as that site's root icon. The extra
    // parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ((std::vector<std::string>{"1:1|", "1:2|"}), Rows(favicons, "SELECT id FROM moz_icons ORDER BY id"));
    EXPECT_EQ(std::vector<std::string>{"3:https://kept.example/page|"},
              Rows(favicons, "SELECT page_url FROM moz_pages_w_icons"));
    EXPECT_EQ(std::vector<std::string>{"1:1|1:2|"}, Rows(favicons, "SELECT page_id, icon_id FROM moz_icons_to_pages"));
    EXPECT_EQ("3:ok|", Rows(favicons, "PRAGMA integrity_check").at(0));
    EXPECT_EQ(1, Number(places, "SELECT count(*) FROM moz_bookmarks WHERE fk = 1")) << "the bookmark stays";
    if (HasFailure())
        for (const std::wstring& line : clean)
            printf("clean: %ls\n", line.c_str());
    RemoveBrowserProfiles();
}

// The bookmarks file as Chromium writes it; a file that is there but cannot
// be read keeps every icon.
TEST(PageIcons, ChromiumBookmarkAddressesAreReadWithTheirEscapes)
{
    const std::wstring folder = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\VtrBookmarksRead";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\Bookmarks";
    // The text holds what a plain search for "url" would trip over: a blank before the colon,
    // escaped quotes, an escaped slash, and a folder whose name is the word url. The nested
    // address has no type beside it and is still expected.
    std::ofstream(file.c_str(), std::ios::binary)
        << R"({"roots":{"a":{"children":[{"type":"url","url" : "https://a.example/x?y=\"1\"&z=\u00e9\/"},)"
        << R"({"type":"folder","name":"url","children":[{"url":"https://b.example/"}]}]}}})";
    std::vector<std::string> urls;
    EXPECT_TRUE(pageicons::ReadChromiumBookmarkUrls(file, urls));
    EXPECT_EQ((std::vector<std::string>{"https://a.example/x?y=\"1\"&z=\xc3\xa9/", "https://b.example/"}), urls);
    urls.clear();
    // A missing file counts as read, with nothing in it, while the held file below returns false.
    // A caller can so tell a user without bookmarks from bookmarks it could not see.
    EXPECT_TRUE(pageicons::ReadChromiumBookmarkUrls(folder + L"\\missing", urls)) << "no bookmarks at all";
    EXPECT_TRUE(urls.empty());
    {
        // The inner block ends the hold on the file before the delete below.
        testsupport::BlockedFile held(file.c_str(), testsupport::BlockedFile::HeldOpen);
        EXPECT_FALSE(pageicons::ReadChromiumBookmarkUrls(file, urls));
    }
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace
