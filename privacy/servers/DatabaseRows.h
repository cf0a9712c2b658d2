// Traces kept as rows of a database file beside rows the user keeps (Firefox's
// visited history beside the bookmarks in places.sqlite): an option erases
// the rows inside the file, and the file stays.
#pragma once
#include "privacy/servers/OptionSweep.h"
#include "privacy/servers/SqliteDatabase.h"
#include <string>

struct DatabaseRows {
    // The database's name in the profile folder.
    LPCWSTR file;
    // What an erase takes, for the report ("14 visits, 9 pages"); empty when
    // there is nothing to erase or the file is not such a database.
    std::wstring (*describe)(CSqliteDatabase& db);
    // Erases them in one transaction; false (nothing changed) when it could not.
    bool (*erase)(CSqliteDatabase& db);
    // When the rows to keep are named in another file of the profile folder
    // (the bookmarks): reads them into the connection's temporary tables
    // before describe and erase; false when they could not be read, and the
    // database is then left as it is.
    bool (*prepare)(CSqliteDatabase& db, const std::wstring& folder) = nullptr;
};

// Reports the rows of the database at path ("FILENAME <path> (<what>)") and,
// in delete mode, erases them; a database that another program holds, or
// that is damaged, is reported as skipped and left as it is.
void SweepRows(COptionSweep& sweep, const std::wstring& path, const DatabaseRows& rows);
