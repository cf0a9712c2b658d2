/*
 * Removes the site icons of pages that are not bookmarked from Firefox's favicons.sqlite and
 * Chromium's Favicons. For each browser a prepare function reads the bookmarked addresses and
 * KeepPages stores them in temporary tables; the describe and erase functions then select by those
 * tables. The prepare step therefore has to come first, on the same connection. Describe and erase
 * share their conditions, so that the counts announced match the rows deleted.
 */
#include "privacy/servers/PageIcons.h"
#include "privacy/servers/ShellFolders.h"
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>

namespace pageicons {
namespace {

// "https://example.com/a/b" -> "https://example.com"; empty without a scheme.
std::string Origin(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    const size_t end = url.find('/', scheme + 3);
    return end == std::string::npos ? url : url.substr(0, end);
}

// The connection's temporary tables kept_pages(url) and kept_origins(origin);
// the addresses, read from the profile's files, are bound, never written
// into the statements.
bool KeepPages(CSqliteDatabase& db, const std::vector<std::string>& urls)
{
    std::vector<std::string> origins;
    for (const std::string& url : urls)
        if (std::string origin = Origin(url); !origin.empty())
            origins.push_back(std::move(origin));
    // Dropping the tables first lets the same connection be prepared again. They are created even
    // when urls is empty; NOT IN an empty table holds for every row, so without bookmarks no page
    // is kept. Addresses that occur twice are absorbed by OR IGNORE.
    return db.Execute("DROP TABLE IF EXISTS temp.kept_pages; DROP TABLE IF EXISTS temp.kept_origins;"
                      "CREATE TEMP TABLE kept_pages(url TEXT PRIMARY KEY) WITHOUT ROWID;"
                      "CREATE TEMP TABLE kept_origins(origin TEXT PRIMARY KEY) WITHOUT ROWID;") &&
           db.ExecuteForEach("INSERT OR IGNORE INTO temp.kept_pages VALUES(?1)", urls) &&
           db.ExecuteForEach("INSERT OR IGNORE INTO temp.kept_origins VALUES(?1)", origins);
}

std::wstring Describe(long long icons, long long pages)
{
    // A negative count or nothing to remove gives an empty text; 12 and 30 give "12 icons, 30
    // pages".
    if (icons < 0 || pages < 0 || icons + pages == 0)
        return {};
    wchar_t text[96];
    swprintf(text, 96, L"%lld icons, %lld pages", icons, pages);
    return text;
}

// Firefox.
bool IsFirefoxIcons(CSqliteDatabase& db)
{
    return db.HasTable("moz_icons") && db.HasTable("moz_pages_w_icons") && db.HasTable("moz_icons_to_pages");
}

bool PrepareFirefox(CSqliteDatabase& db, const std::wstring& folder)
{
    std::vector<std::string> urls;
    const std::wstring places = shellfolders::Join(folder, L"places.sqlite");
    // No places.sqlite means no bookmarks, and the kept tables stay empty. One that exists but
    // cannot be read answers false instead, so that bookmarked pages are not mistaken for
    // unbookmarked ones.
    if (shellfolders::IsFile(places)) {
        CSqliteDatabase bookmarks(places, CSqliteDatabase::ReadOnly);
        if (!bookmarks.IsOpen() || !bookmarks.HasTable("moz_places"))
            return false;
        if (bookmarks.HasTable("moz_bookmarks") &&
            !bookmarks.Texts("SELECT url FROM moz_places WHERE id IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT "
                             "NULL) AND url IS NOT NULL",
                             urls))
            return false;
    }
    return KeepPages(db, urls);
}

const char kFirefoxGonePages[] = "page_url NOT IN (SELECT url FROM temp.kept_pages)";
// An icon no kept page links to; a site's own icon ("root") stays while a
// kept page is on its site.
const char kFirefoxGoneIcons[] =
    "id NOT IN (SELECT icon_id FROM moz_icons_to_pages WHERE page_id IN (SELECT id FROM moz_pages_w_icons WHERE "
    "page_url IN (SELECT url FROM temp.kept_pages))) AND NOT (root = 1 AND EXISTS (SELECT 1 FROM temp.kept_origins "
    "k WHERE substr(moz_icons.icon_url, 1, length(k.origin) + 1) = k.origin || '/'))";

std::wstring DescribeFirefox(CSqliteDatabase& db)
{
    // The root column is tested as well, because kFirefoxGoneIcons names it and the count would
    // fail without it.
    if (!IsFirefoxIcons(db) || !db.HasColumn("moz_icons", "root"))
        return {};
    return Describe(db.Number(std::string("SELECT count(*) FROM moz_icons WHERE ") + kFirefoxGoneIcons),
                    db.Number(std::string("SELECT count(*) FROM moz_pages_w_icons WHERE ") + kFirefoxGonePages));
}

bool EraseFirefox(CSqliteDatabase& db)
{
    // The links go last: their condition looks for pages and icons that no longer exist, so it
    // finds them only after the first two statements have run.
    return db.Erase(std::string("DELETE FROM moz_icons WHERE ") + kFirefoxGoneIcons + ";" +
                    "DELETE FROM moz_pages_w_icons WHERE " + kFirefoxGonePages + ";" +
                    "DELETE FROM moz_icons_to_pages WHERE page_id NOT IN (SELECT id FROM moz_pages_w_icons) OR "
                    "icon_id NOT IN (SELECT id FROM moz_icons);");
}

// Chromium.
bool IsChromiumIcons(CSqliteDatabase& db)
{
    return db.HasTable("favicons") && db.HasTable("favicon_bitmaps") && db.HasTable("icon_mapping");
}

bool PrepareChromium(CSqliteDatabase& db, const std::wstring& folder)
{
    std::vector<std::string> urls;
    // A missing Bookmarks file counts as no bookmarks; a failed read stops before the kept tables
    // are made.
    return ReadChromiumBookmarkUrls(shellfolders::Join(folder, L"Bookmarks"), urls) && KeepPages(db, urls);
}

const char kChromiumGoneLinks[] = "page_url NOT IN (SELECT url FROM temp.kept_pages)";
// One link from a kept page is enough to keep an icon, even when other pages that go use it too.
const char kChromiumGoneIcons[] =
    "id NOT IN (SELECT icon_id FROM icon_mapping WHERE page_url IN (SELECT url FROM temp.kept_pages))";

std::wstring DescribeChromium(CSqliteDatabase& db)
{
    if (!IsChromiumIcons(db))
        return {};
    // A page can be linked to several icons; DISTINCT counts it once.
    return Describe(db.Number(std::string("SELECT count(*) FROM favicons WHERE ") + kChromiumGoneIcons),
                    db.Number(std::string("SELECT count(DISTINCT page_url) FROM icon_mapping WHERE ") +
                              kChromiumGoneLinks));
}

bool EraseChromium(CSqliteDatabase& db)
{
    // Each statement works on what the one before it left: links of pages not kept, then icons
    // without any link, then bitmaps without an icon. In another order, rows orphaned by a later
    // statement would remain.
    return db.Erase(std::string("DELETE FROM icon_mapping WHERE ") + kChromiumGoneLinks + ";" +
                    "DELETE FROM favicons WHERE id NOT IN (SELECT icon_id FROM icon_mapping);" +
                    "DELETE FROM favicon_bitmaps WHERE icon_id NOT IN (SELECT id FROM favicons);");
}

// Takes codes up to 0xFFFF, the most that four hex digits can give, and writes one to three bytes.
// 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& text, unsigned code)
{
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        text += char(0xC0 | (code >> 6));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xE0 | (code >> 12));
        text += char(0x80 | ((code >> 6) & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

} // namespace

// Searches the text for "url" keys instead of parsing the JSON, and appends each key's string to
// urls. A file that does not exist is a success that adds nothing.
bool ReadChromiumBookmarkUrls(const std::wstring& path, std::vector<std::string>& urls)
{
    if (!shellfolders::IsFile(path))
        return true;
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    const std::string key = "\"url\"";
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + key.size())) {
        size_t i = json.find_first_not_of(" \t\r\n", at + key.size());
        // The text "url" also occurs as a value, as in "type": "url". Only a key is followed by a
        // colon, so the others are passed over here.
        if (i == std::string::npos || json[i] != ':')
            continue;
        i = json.find_first_not_of(" \t\r\n", i + 1);
        if (i == std::string::npos || json[i] != '"')
            continue;
        std::string url;
        // Copies up to the first quote that is not escaped; the branches below step over each
        // escape, so an escaped quote does not end the address.
        for (++i; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] != '\\' || i + 1 >= json.size()) {
                url += json[i];
                continue;
            }
            const char escaped = json[++i];
            if (escaped == 'u' && i + 4 < json.size()) {
                AppendUtf8(url, unsigned(std::strtoul(json.substr(i + 1, 4).c_str(), nullptr, 16)));
                i += 4;
            } else {
                const char* const from = "bfnrt";
                const char* const to = "\b\f\n\r\t";
                // from and to run in parallel: 'n' is at index 2 of from, and to[2] is the line
                // feed. Other escaped characters, such as a slash or a quote, stand for
                // themselves. A zero is kept from strchr, which would match it with the string's
                // terminator.
                const char* found = escaped ? std::strchr(from, escaped) : nullptr;
                url += found ? to[found - from] : escaped;
            }
        }
        urls.push_back(url);
    }
    return true;
}

const DatabaseRows kFirefoxIcons = {L"favicons.sqlite", &DescribeFirefox, &EraseFirefox, &PrepareFirefox};
const DatabaseRows kChromiumIcons = {L"Favicons", &DescribeChromium, &EraseChromium, &PrepareChromium};

} // namespace pageicons
