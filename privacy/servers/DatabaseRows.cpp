/*
 * Runs one option's callbacks over one database: prepare first, then describe, and erase only
 * through the item that is reported.
 */
#include "privacy/servers/DatabaseRows.h"
#include "privacy/servers/ShellFolders.h"

void SweepRows(COptionSweep& sweep, const std::wstring& path, const DatabaseRows& rows)
{
    if (sweep.Run().Stopped() || !shellfolders::IsFile(path))
        return;
    CSqliteDatabase db(path, sweep.DeleteMode() ? CSqliteDatabase::ReadWrite : CSqliteDatabase::ReadOnly);
    if (db.IsOpen() && rows.prepare && !rows.prepare(db, path.substr(0, path.rfind(L'\\')))) {
        sweep.Note(L"Left alone, what it must keep could not be read: " + path);
        return;
    }
    // Empty text can mean nothing to erase or a failed read, so LastError is checked before the
    // empty result is believed.
    const std::wstring what = db.IsOpen() ? rows.describe(db) : std::wstring();
    if (!db.IsOpen() || db.LastError() != 0) {
        sweep.Skipped(path, db.WindowsError());
        return;
    }
    if (what.empty())
        return;
    sweep.Item(path + L" (" + what + L")", 0, [&] { return rows.erase(db) ? ERROR_SUCCESS : db.WindowsError(); });
}
