/*
 * Supplies the pair of functions that count and erase the download list inside the History
 * database, bound to that file name in kDownloadList. The description is empty when there are no
 * downloads or an expected table is absent.
 */
#include "privacy/servers/ChromiumHistory.h"
#include <cwchar>

namespace chromium {
namespace {

// The tables of the list: the downloads and what refers to them.
const char* const kDownloadTables[] = {"downloads", "downloads_url_chains", "downloads_slices"};

std::wstring DescribeDownloads(CSqliteDatabase& db)
{
    if (!db.HasTable("downloads") || !db.HasTable("urls"))
        return {};
    const long long downloads = db.Number("SELECT count(*) FROM downloads");
    if (downloads <= 0)
        return {};
    wchar_t text[64];
    swprintf(text, 64, L"%lld downloads", downloads);
    return text;
}

bool EraseDownloads(CSqliteDatabase& db)
{
    // Only tables present are named, because a DELETE on a missing table is an SQL error.
    std::string sql;
    for (const char* table : kDownloadTables)
        if (db.HasTable(table))
            sql += std::string("DELETE FROM ") + table + ";";
    return db.Erase(sql);
}

} // namespace

const DatabaseRows kDownloadList = {L"History", &DescribeDownloads, &EraseDownloads};

} // namespace chromium
