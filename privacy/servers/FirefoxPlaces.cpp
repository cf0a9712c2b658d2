/*
 * Supplies the SQL for two options over the same Firefox database: visited history and typed
 * input. Each pairs a describe function, which counts what would go and returns empty text when
 * there is nothing, with an erase function that builds one batch of statements. Tables and columns
 * are looked up first, since they differ between versions and a statement naming a missing one
 * would fail.
 */
#include "privacy/servers/FirefoxPlaces.h"
#include <cwchar>

namespace places {
namespace {

bool IsPlaces(CSqliteDatabase& db) { return db.HasTable("moz_places") && db.HasTable("moz_historyvisits"); }

// The pages that something the user keeps refers to are not history: a
// bookmark, a keyword, an annotation, or whatever Firefox counts in
// foreign_count.
std::string Unreferenced(CSqliteDatabase& db)
{
    // A condition that is true for every row, so each rule can be appended with AND; with no
    // optional table or column present, all pages match.
    std::string where = "1";
    // The NULL filter matters: in SQL, NOT IN over a list holding a NULL is never true, and a
    // single bookmark row without a page would keep every page from matching.
    if (db.HasTable("moz_bookmarks"))
        where += " AND id NOT IN (SELECT fk FROM moz_bookmarks WHERE fk IS NOT NULL)";
    if (db.HasTable("moz_annos"))
        where += " AND id NOT IN (SELECT place_id FROM moz_annos)";
    if (db.HasColumn("moz_keywords", "place_id"))
        where += " AND id NOT IN (SELECT place_id FROM moz_keywords WHERE place_id IS NOT NULL)";
    if (db.HasColumn("moz_places", "foreign_count"))
        where += " AND foreign_count = 0";
    return where;
}

const char kVisitedMark[] = "visit_count <> 0 OR last_visit_date IS NOT NULL";

// The history's own tables of newer versions: every row is history.
const char* const kHistoryTables[] = {"moz_historyvisits_extra", "moz_places_metadata",
                                      "moz_places_metadata_search_queries"};

std::wstring Describe(LPCWSTR format, long long first, long long second)
{
    // A negative count marks a failed query. Counts of 14 and 9 give "14 visits, 9 pages"; 0 and 0
    // give empty text, so nothing is reported.
    if (first < 0 || second < 0 || first + second == 0)
        return {};
    wchar_t text[128];
    swprintf(text, 128, format, first, second);
    return text;
}

std::wstring DescribeVisits(CSqliteDatabase& db)
{
    if (!IsPlaces(db))
        return {};
    const long long visits = db.Number("SELECT count(*) FROM moz_historyvisits");
    if (visits < 0)
        return {};
    const long long pages = db.Number("SELECT count(*) FROM moz_places WHERE " + Unreferenced(db));
    if (pages < 0)
        return {};
    long long marked = db.Number(std::string("SELECT count(*) FROM moz_places WHERE ") + kVisitedMark);
    for (const char* table : kHistoryTables)
        if (marked >= 0 && db.HasTable(table))
            marked += db.Number(std::string("SELECT count(*) FROM ") + table);
    if (marked < 0)
        return {};
    // A bookmarked page can keep a visit count after its visits are gone. Visits and pages are
    // then both 0, yet the text must not be empty or the erase would be skipped.
    if (visits + pages == 0 && marked > 0)
        return L"visit counts and dates";
    return Describe(L"%lld visits, %lld pages", visits, pages);
}

bool EraseVisits(CSqliteDatabase& db)
{
    std::string sql = "DELETE FROM moz_historyvisits;";
    for (const char* table : kHistoryTables)
        if (db.HasTable(table))
            sql += std::string("DELETE FROM ") + table + ";";
    // Unreferenced pages go first; the update after it then clears the visit marks on the pages
    // that stay.
    sql += "DELETE FROM moz_places WHERE " + Unreferenced(db) + ";";
    sql += std::string("UPDATE moz_places SET visit_count = 0, last_visit_date = NULL WHERE ") + kVisitedMark + ";";
    // What referred to the pages that went.
    if (db.HasTable("moz_inputhistory"))
        sql += "DELETE FROM moz_inputhistory WHERE place_id NOT IN (SELECT id FROM moz_places);";
    if (db.HasTable("moz_places_extra"))
        sql += "DELETE FROM moz_places_extra WHERE place_id NOT IN (SELECT id FROM moz_places);";
    // Must follow the page deletion, since an origin is dropped only when no remaining page points
    // to it.
    if (db.HasTable("moz_origins") && db.HasColumn("moz_places", "origin_id"))
        sql += "DELETE FROM moz_origins WHERE id NOT IN (SELECT origin_id FROM moz_places WHERE origin_id IS NOT NULL);";
    return db.Erase(sql);
}

std::wstring DescribeTyped(CSqliteDatabase& db)
{
    if (!IsPlaces(db))
        return {};
    const long long inputs = db.HasTable("moz_inputhistory") ? db.Number("SELECT count(*) FROM moz_inputhistory") : 0;
    if (inputs < 0)
        return {};
    // A version without this column counts as 0 typed addresses, not as a failure.
    const long long typed = db.HasColumn("moz_places", "typed")
                                ? db.Number("SELECT count(*) FROM moz_places WHERE typed <> 0")
                                : 0;
    return Describe(L"%lld entries typed in the address bar, %lld typed addresses", inputs, typed);
}

// With neither the table nor the column present the batch would be empty, but DescribeTyped then
// returns empty text and SweepRows stops before erasing.
bool EraseTyped(CSqliteDatabase& db)
{
    std::string sql;
    if (db.HasTable("moz_inputhistory"))
        sql += "DELETE FROM moz_inputhistory;";
    if (db.HasColumn("moz_places", "typed"))
        sql += "UPDATE moz_places SET typed = 0 WHERE typed <> 0;";
    return db.Erase(sql);
}

} // namespace

// No prepare step is given, because the references that protect a page are in this same database.
const DatabaseRows kVisitedHistory = {L"places.sqlite", &DescribeVisits, &EraseVisits};
const DatabaseRows kTypedInput = {L"places.sqlite", &DescribeTyped, &EraseTyped};

} // namespace places
