/*
 * Builds SQLite databases for the tests, above all a places.sqlite with Firefox's tables, and
 * reads them back as lines of text that can be compared. Connections come from Open, and
 * statements that return no rows mostly go through Run, which reduces their outcome to true or
 * false. MakePlaces writes rows the user keeps next to rows of history and leaves the last change
 * in the write-ahead log. KeptRows, AllRows and Number are built on Rows and depend on its text
 * format. The functions close their connection before they return, whereas CHeldDatabase keeps
 * one, with its lock, until it is destroyed.
 */
#include "privacy/servers/tests/DatabaseFixture.h"
#include <windows.h>
#include <shlobj.h>
#include <sqlite3.h>

namespace servertests {
namespace {

// SQLite takes file names as UTF-8, while the tests build wide paths.
std::string Utf8(const std::wstring& text)
{
    // With -1 the length includes the terminating zero: L"abc" gives 4, so the string gets 3
    // characters and the second call writes its zero onto the string's own terminator. If the
    // conversion fails the length is 0 and the result is empty.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(length > 0 ? length - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// Returns null if the database cannot be opened, and otherwise a connection the caller must close.
// Without SQLITE_OPEN_CREATE among the flags a missing file is a failure and is not created.
sqlite3* Open(const std::wstring& path, int flags)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Utf8(path).c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // to be freed. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // A statement that meets another connection's lock retries for up to 2000 milliseconds before
    // it reports busy. BeingWritten sets this back to 0.
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Firefox's schema of places.sqlite (version 77), as Firefox creates it.
const char kSchema[] = R"(
PRAGMA journal_mode = WAL;
PRAGMA user_version = 77;
CREATE TABLE moz_origins ( id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, frecency INTEGER NOT NULL,
  recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0,
  UNIQUE (prefix, host) );
CREATE TABLE moz_places ( id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR,
  visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL,
  frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER , guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,
  url_hash INTEGER DEFAULT 0 NOT NULL , description TEXT, preview_image_url TEXT, site_name TEXT,
  origin_id INTEGER REFERENCES moz_origins(id), recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER,
  recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);
CREATE TABLE moz_historyvisits ( id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER,
  visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL, triggeringPlaceId INTEGER);
CREATE TABLE moz_inputhistory ( place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL, use_count INTEGER,
  PRIMARY KEY (place_id, input));
CREATE TABLE moz_bookmarks ( id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER,
  position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER,
  guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE TABLE moz_bookmarks_deleted ( guid TEXT PRIMARY KEY, dateRemoved INTEGER NOT NULL DEFAULT 0);
CREATE TABLE moz_keywords ( id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE, place_id INTEGER,
  post_data TEXT);
CREATE TABLE moz_anno_attributes ( id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);
CREATE TABLE moz_annos ( id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, anno_attribute_id INTEGER,
  content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0,
  dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0);
CREATE TABLE moz_items_annos ( id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL, anno_attribute_id INTEGER,
  content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0,
  dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0);
CREATE TABLE moz_meta (key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID ;
CREATE TABLE moz_places_metadata (id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, referrer_place_id INTEGER,
  created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL DEFAULT 0,
  total_view_time INTEGER NOT NULL DEFAULT 0, typing_time INTEGER NOT NULL DEFAULT 0,
  key_presses INTEGER NOT NULL DEFAULT 0, scrolling_time INTEGER NOT NULL DEFAULT 0,
  scrolling_distance INTEGER NOT NULL DEFAULT 0, document_type INTEGER NOT NULL DEFAULT 0, search_query_id INTEGER,
  FOREIGN KEY (place_id) REFERENCES moz_places(id) ON DELETE CASCADE,
  FOREIGN KEY (referrer_place_id) REFERENCES moz_places(id) ON DELETE CASCADE,
  FOREIGN KEY(search_query_id) REFERENCES moz_places_metadata_search_queries(id) ON DELETE CASCADE
  CHECK(place_id != referrer_place_id) );
CREATE TABLE moz_places_metadata_search_queries ( id INTEGER PRIMARY KEY, terms TEXT NOT NULL UNIQUE );
CREATE TABLE moz_previews_tombstones (hash TEXT PRIMARY KEY) WITHOUT ROWID;
CREATE TABLE moz_places_extra (place_id INTEGER PRIMARY KEY NOT NULL, sync_json TEXT,
  FOREIGN KEY (place_id) REFERENCES moz_places(id) ON DELETE CASCADE );
CREATE TABLE moz_historyvisits_extra (visit_id INTEGER PRIMARY KEY NOT NULL, sync_json TEXT,
  FOREIGN KEY (visit_id) REFERENCES moz_historyvisits(id) ON DELETE CASCADE );
CREATE INDEX moz_places_hostindex ON moz_places (rev_host);
CREATE INDEX moz_places_visitcount ON moz_places (visit_count);
CREATE INDEX moz_places_frecencyindex ON moz_places (frecency);
CREATE INDEX moz_places_lastvisitdateindex ON moz_places (last_visit_date);
CREATE UNIQUE INDEX moz_places_guid_uniqueindex ON moz_places (guid);
CREATE INDEX moz_places_originidindex ON moz_places (origin_id);
CREATE INDEX moz_historyvisits_placedateindex ON moz_historyvisits (place_id, visit_date);
CREATE INDEX moz_historyvisits_fromindex ON moz_historyvisits (from_visit);
CREATE INDEX moz_historyvisits_dateindex ON moz_historyvisits (visit_date);
CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);
CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position);
CREATE INDEX moz_bookmarks_itemlastmodifiedindex ON moz_bookmarks (fk, lastModified);
CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid);
CREATE UNIQUE INDEX moz_keywords_placepostdata_uniqueindex ON moz_keywords (place_id, post_data);
CREATE UNIQUE INDEX moz_annos_placeattributeindex ON moz_annos (place_id, anno_attribute_id);
CREATE UNIQUE INDEX moz_items_annos_itemattributeindex ON moz_items_annos (item_id, anno_attribute_id);
)";

// The user's: the bookmark tree (root, menu, toolbar) with three bookmarks,
// one with a keyword; a page annotation on a page no bookmark refers to; a
// bookmark annotation. The history: visits of the bookmarked pages and of
// six pages of the history alone, what was typed for them, their origins
// and metadata.
const char kRows[] = R"(
INSERT INTO moz_meta VALUES ('origin_frecency_count', 9), ('sync/bookmarks/lastSync', '1767000000.12');
INSERT INTO moz_origins (id, prefix, host, frecency) VALUES (1, 'https://', 'kept.example', 200),
  (2, 'https://', 'annotated.example', 100), (3, 'https://', 'secret-history.example', 300),
  (4, 'http://', 'visited-only.example', 50);
INSERT INTO moz_places (id, url, title, rev_host, visit_count, typed, frecency, last_visit_date, guid, foreign_count,
  url_hash, origin_id) VALUES
  (1, 'https://kept.example/news', 'News', 'elpmaxe.tpek.', 4, 1, 2100, 1767000000000000, 'plA_________', 1, 47356, 1),
  (2, 'https://kept.example/wiki', 'Wiki', 'elpmaxe.tpek.', 0, 0, 140, NULL, 'plB_________', 2, 47357, 1),
  (3, 'https://annotated.example/', 'Annotated', 'elpmaxe.detatonna.', 2, 0, 300, 1767000100000000,
   'plC_________', 0, 47358, 2),
  (4, 'https://kept.example/mail', 'Mail', 'elpmaxe.tpek.', 1, 1, 500, 1767000200000000, 'plD_________', 1,
   47359, 1);
INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, folder_type, dateAdded, lastModified, guid) VALUES
  (1, 2, NULL, 0, 0, '', NULL, 1766000000000000, 1766000000000000, 'root________'),
  (2, 2, NULL, 1, 0, 'menu', NULL, 1766000000000000, 1766000000000000, 'menu________'),
  (3, 2, NULL, 1, 1, 'toolbar', NULL, 1766000000000000, 1766000000000000, 'toolbar_____'),
  (10, 1, 1, 3, 0, 'News', NULL, 1766000001000000, 1766000001000000, 'bmNews______'),
  (11, 1, 2, 2, 0, 'Wiki', NULL, 1766000002000000, 1766000002000000, 'bmWiki______'),
  (12, 1, 4, 2, 1, 'Mail', NULL, 1766000003000000, 1766000003000000, 'bmMail______');
INSERT INTO moz_keywords (id, keyword, place_id, post_data) VALUES (1, 'wk', 2, NULL);
INSERT INTO moz_anno_attributes (id, name) VALUES (1, 'Places/SmartBookmark'), (2, 'bookmarkProperties/description');
INSERT INTO moz_annos (id, place_id, anno_attribute_id, content, flags, expiration, type, dateAdded, lastModified)
  VALUES (1, 3, 1, 'kept annotation', 0, 4, 3, 1766000004000000, 1766000004000000);
INSERT INTO moz_items_annos (id, item_id, anno_attribute_id, content, expiration, type, dateAdded, lastModified)
  VALUES (1, 11, 2, 'The wiki, described', 4, 3, 1766000005000000, 1766000005000000);
INSERT INTO moz_places_extra (place_id, sync_json) VALUES (2, '{"kept":true}');
INSERT INTO moz_places (id, url, title, rev_host, visit_count, typed, frecency, last_visit_date, guid, url_hash,
  origin_id) VALUES
  (20, 'https://secret-history.example/a', 'A', 'elpmaxe.yrotsih-terces.', 1, 1, 100, 1767000300000000,
   'plH1________', 1, 3),
  (21, 'https://secret-history.example/b', 'B', 'elpmaxe.yrotsih-terces.', 2, 0, 100, 1767000400000000,
   'plH2________', 2, 3),
  (22, 'https://secret-history.example/c', 'C', 'elpmaxe.yrotsih-terces.', 1, 0, 100, 1767000500000000,
   'plH3________', 3, 3),
  (23, 'http://visited-only.example/1', '1', 'elpmaxe.ylno-detisiv.', 1, 1, 100, 1767000600000000,
   'plH4________', 4, 4),
  (24, 'http://visited-only.example/2', '2', 'elpmaxe.ylno-detisiv.', 1, 0, 100, 1767000700000000,
   'plH5________', 5, 4),
  (25, 'http://visited-only.example/3', '3', 'elpmaxe.ylno-detisiv.', 1, 0, 100, 1767000800000000,
   'plH6________', 6, 4);
INSERT INTO moz_historyvisits (id, from_visit, place_id, visit_date, visit_type, session, source) VALUES
  (1, 0, 1, 1766900000000000, 2, 0, 0), (2, 1, 1, 1766900100000000, 1, 0, 0), (3, 0, 1, 1766900200000000, 1, 0, 0),
  (4, 0, 1, 1767000000000000, 1, 0, 0), (5, 0, 3, 1766950000000000, 1, 0, 0), (6, 5, 3, 1767000100000000, 1, 0, 0),
  (7, 0, 4, 1767000200000000, 2, 0, 0), (8, 0, 20, 1767000300000000, 2, 0, 0), (9, 0, 21, 1767000350000000, 1, 0, 0),
  (10, 9, 21, 1767000400000000, 1, 0, 0), (11, 0, 22, 1767000500000000, 1, 0, 0),
  (12, 0, 23, 1767000600000000, 2, 0, 0), (13, 0, 24, 1767000700000000, 1, 0, 0),
  (14, 0, 25, 1767000800000000, 1, 0, 0);
INSERT INTO moz_historyvisits_extra (visit_id, sync_json) VALUES (9, '{"secret-history":1}');
INSERT INTO moz_places_metadata_search_queries (id, terms) VALUES (1, 'secret search terms');
INSERT INTO moz_places_metadata (id, place_id, referrer_place_id, created_at, updated_at, total_view_time,
  search_query_id) VALUES (1, 21, 20, 1767000400000, 1767000410000, 9000, 1);
INSERT INTO moz_inputhistory (place_id, input, use_count) VALUES (1, 'new', 2), (20, 'secret-hi', 1),
  (23, 'visited', 1);
)";

// Written after the log stops being folded in: these rows are in the log only.
const char kRowsInLog[] = R"(
INSERT INTO moz_historyvisits (id, from_visit, place_id, visit_date, visit_type, session, source) VALUES
  (15, 0, 25, 1767000900000000, 1, 0, 0);
UPDATE moz_places SET visit_count = 2, last_visit_date = 1767000900000000 WHERE id = 25;
INSERT INTO moz_inputhistory (place_id, input, use_count) VALUES (25, 'secret-in-log', 1);
)";

// Runs all statements in the text, in order, and stops at the first that fails. What ran before it
// stays done unless the text or the caller opened a transaction.
bool Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

} // namespace

// Replaces whatever database is at the path and returns true only if every step worked. The
// directory is cut off at the last backslash, so the path must be a full one.
bool MakePlaces(const std::wstring& path, PlacesContents* contents)
{
    SHCreateDirectoryExW(nullptr, path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    // The tables are created without IF NOT EXISTS, so an old file would make the schema fail. An
    // old log or journal belongs to the old file and must not be left beside the new one.
    for (LPCWSTR suffix : {L"", L"-wal", L"-shm", L"-journal"})
        DeleteFileW((path + suffix).c_str());
    sqlite3* db = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        return false;
    // The order matters. The schema runs outside a transaction because SQLite cannot switch to WAL
    // inside one. The rows go in as one transaction, and the checkpoint then moves everything into
    // the main file and cuts the log to zero bytes. After this the log holds nothing, so whatever
    // it holds later comes from kRowsInLog.
    bool made = Run(db, kSchema) && Run(db, "BEGIN") && Run(db, kRows) && Run(db, "COMMIT") &&
                Run(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    // As a browser that was ended: the last change is still in the log.
    made = made && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
           Run(db, "PRAGMA wal_autocheckpoint = 0") && Run(db, kRowsInLog);
    // Closing the last connection normally folds the log in and deletes it. The setting above
    // prevents that, so visit 15 and the input 'secret-in-log' can be found in the -wal file and
    // not in the main one.
    sqlite3_close(db);
    // Fixed figures, not counted from the tables, so a change to kRows or kRowsInLog has to be
    // carried over here. The two together hold 14 + 1 = 15 visits, for example. They are filled in
    // even if a statement failed, so the return value has to be checked first.
    if (contents)
        *contents = {15, 6, 4, 4, "secret-history.example"};
    return made;
}

// Turns each result row into one string, with SQLite's type code, a colon, the text and a bar for
// every column. The integer 5 followed by NULL becomes "1:5|5:|", and an empty text is "3:|", so
// NULL and empty text stay distinct. A database that cannot be opened or a query that cannot be
// prepared gives a row in brackets, which is not mistaken for an empty result.
std::vector<std::string> Rows(const std::wstring& path, const std::string& query)
{
    std::vector<std::string> rows;
    sqlite3* db = Open(path, SQLITE_OPEN_READONLY);
    if (!db)
        return {"(no database)"};
    // Reading must not fold the write-ahead log into the main file, because the state MakePlaces
    // left is part of what is tested.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_stmt* statement = nullptr;
    // After a failed prepare the statement is null, so the loop is skipped and finalizing it does
    // nothing. The error row is then the only one returned.
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        rows.push_back(std::string("(error) ") + sqlite3_errmsg(db));
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const unsigned char* text = sqlite3_column_text(statement, column);
            // The text pointer is null for a NULL column, and a string cannot be built from that,
            // so an empty text stands in and the type code keeps the difference.
            row += std::to_string(sqlite3_column_type(statement, column)) + ":" +
                   (text ? reinterpret_cast<const char*>(text) : "") + "|";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Makes a small database from the caller's own statements, replacing the file at the path. It
// closes in the ordinary way, so if the statements switch to WAL, the log is folded into the file,
// unlike in MakePlaces.
bool MakeDatabase(const std::wstring& path, const char* sql)
{
    SHCreateDirectoryExW(nullptr, path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    DeleteFileW(path.c_str());
    sqlite3* db = Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db)
        return false;
    const bool made = Run(db, sql);
    sqlite3_close(db);
    return made;
}

// Lists what a clean of the history must leave alone, for a comparison before and after. The
// user's tables are read whole, but of the origins only ids 1 and 2 and of the pages only 1 to 4,
// as the others belong to the history alone. The page query leaves out visit_count, typed and
// last_visit_date, which may change when visits go: page 1 has a count of 4 that rests on its four
// visits. The frecency is included and so has to stay. These ids are tied to kRows.
std::vector<std::string> KeptRows(const std::wstring& path)
{
    std::vector<std::string> rows;
    for (const char* query :
         {"SELECT * FROM moz_bookmarks ORDER BY id", "SELECT * FROM moz_keywords ORDER BY id",
          "SELECT * FROM moz_annos ORDER BY id", "SELECT * FROM moz_items_annos ORDER BY id",
          "SELECT * FROM moz_anno_attributes ORDER BY id", "SELECT * FROM moz_meta ORDER BY key",
          "SELECT * FROM moz_bookmarks_deleted ORDER BY guid", "SELECT * FROM moz_places_extra ORDER BY place_id",
          "SELECT * FROM moz_origins WHERE id IN (1, 2) ORDER BY id",
          "SELECT id, url, title, rev_host, hidden, frecency, guid, foreign_count, url_hash, description, "
          "preview_image_url, site_name, origin_id, recalc_frecency, alt_frecency, recalc_alt_frecency "
          "FROM moz_places WHERE id IN (1, 2, 3, 4) ORDER BY id"}) {
        // The query goes in front of its rows, so a difference shows which table it is in, and a
        // table without rows, such as moz_bookmarks_deleted here, still has its line.
        rows.push_back(std::string("-- ") + query);
        for (const std::string& row : Rows(path, query))
            rows.push_back(row);
    }
    return rows;
}

// Dumps every table that the database itself lists, so nothing has to be named in advance.
// SQLite's own sqlite_sequence is among them when a table uses AUTOINCREMENT, as moz_keywords
// does.
std::vector<std::string> AllRows(const std::wstring& path)
{
    std::vector<std::string> rows;
    for (const std::string& table : Rows(path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        // Takes off the type code in front and the bar at the end. For "3:moz_meta|", 11
        // characters with the colon at 1, it takes 11 - 1 - 2 = 8 characters from position 2,
        // which is moz_meta.
        const std::string name = table.substr(table.find(':') + 1, table.size() - table.find(':') - 2);
        rows.push_back("-- " + name);
        // The quotes allow table names that are not plain identifiers. Ordering by the first
        // column works without knowing what it is called.
        for (const std::string& row : Rows(path, "SELECT * FROM \"" + name + "\" ORDER BY 1"))
            rows.push_back(row);
    }
    return rows;
}

// For queries that give a single integer, such as a count. Anything else gives -1: no row, several
// rows, a failed query, or NULL as from a SUM over no rows. A count of 0 is thus distinct from a
// failure, but a true -1 is not.
long long Number(const std::wstring& path, const std::string& query)
{
    const std::vector<std::string> rows = Rows(path, query);
    if (rows.size() != 1 || rows[0].rfind("1:", 0) != 0)
        return -1;
    // From "1:42|" this converts "42|", and stoll stops at the bar.
    return std::stoll(rows[0].substr(2));
}

// Changes an existing database. The file is not created if it is missing, and false then comes
// back.
bool Execute(const std::wstring& path, const std::string& sql)
{
    sqlite3* db = Open(path, SQLITE_OPEN_READWRITE);
    if (!db)
        return false;
    const bool done = Run(db, sql.c_str());
    sqlite3_close(db);
    return done;
}

// Finds out whether another connection holds the write lock by trying to take it. BEGIN IMMEDIATE
// asks for that lock at once, where a plain BEGIN would wait for the first write. Connections that
// only read do not stand in its way.
bool BeingWritten(const std::wstring& path)
{
    sqlite3* db = Open(path, SQLITE_OPEN_READWRITE);
    if (!db)
        return false;
    // Replaces the two seconds set by Open, so a lock is reported at once and not waited for.
    sqlite3_busy_timeout(db, 0);
    const int result = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The lock was free and is now held here, so it is given back without any change to the data.
    if (result == SQLITE_OK)
        Run(db, "ROLLBACK");
    sqlite3_close(db);
    // The low byte is the primary result code. An extended code such as SQLITE_BUSY_RECOVERY, 261,
    // becomes 261 & 0xFF = 5, which is SQLITE_BUSY. Other errors count as not being written.
    return (result & 0xFF) == SQLITE_BUSY;
}

CHeldDatabase::CHeldDatabase(const std::wstring& path)
{
    // If opening fails, m_db stays null and m_held is false. m_held is true only when the
    // exclusive transaction has really begun, so a test that relies on the lock has to look at it
    // first.
    m_db = Open(path, SQLITE_OPEN_READWRITE);
    // As Firefox holds it: the lock taken at the first access and kept.
    m_held = m_db && Run(m_db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
}

// Ends the transaction opened in the constructor without changing the data. In exclusive locking
// mode SQLite keeps its lock even after a transaction ends, so it is the close that lets others
// in. If the transaction never began, the ROLLBACK fails and its result is ignored.
CHeldDatabase::~CHeldDatabase()
{
    if (m_db) {
        Run(m_db, "ROLLBACK");
        sqlite3_close(m_db);
    }
}

} // namespace servertests
