// Browser databases of the tests' own, made by SQLite: a Firefox
// places.sqlite in Firefox's schema (history, input history, bookmarks,
// keywords, page and bookmark annotations, origins, the history's metadata)
// in its write-ahead log mode, with some of its rows still in the log, or any
// other database from its statements; and the reading of their rows to
// compare them.
#pragma once
#include <string>
#include <vector>

struct sqlite3;

namespace servertests {

// What the fixture holds, for the tests' expectations.
struct PlacesContents {
    int visits = 0;
    int historyOnlyPages = 0;
    int inputs = 0;
    int typedPages = 0;
    // A text that only the history holds (a visited page's address).
    std::string historyOnlyUrl;
};

// Makes the database at path (its folder made); false when SQLite failed.
bool MakePlaces(const std::wstring& path, PlacesContents* contents = nullptr);

// The rows the user keeps whatever is erased: the bookmarks, keywords,
// annotations and their names, the database's own notes, and of the pages
// they refer to (1 to 4) what is no history (their visit counts and dates and
// their typed mark left out), with their origins and extras.
std::vector<std::string> KeptRows(const std::wstring& path);
// Every row of every table, for a database that must not change at all.
std::vector<std::string> AllRows(const std::wstring& path);

// A new database at path (its folder made) from statements; false when
// SQLite failed.
bool MakeDatabase(const std::wstring& path, const char* sql);

// Every row of a query, each as one line of its columns' types and values.
std::vector<std::string> Rows(const std::wstring& path, const std::string& query);
// The first column of the first row as a number; -1 on an error.
long long Number(const std::wstring& path, const std::string& query);
// Runs statements on the database; false when they failed.
bool Execute(const std::wstring& path, const std::string& sql);

// Whether another connection is writing to the database now (its write
// lock is taken), asked without waiting.
bool BeingWritten(const std::wstring& path);

// A connection that holds the database locked (an open write transaction),
// as a running browser does, until it goes.
class CHeldDatabase {
public:
    explicit CHeldDatabase(const std::wstring& path);
    ~CHeldDatabase();
    CHeldDatabase(const CHeldDatabase&) = delete;
    CHeldDatabase& operator=(const CHeldDatabase&) = delete;
    bool Held() const { return m_held; }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

} // namespace servertests
