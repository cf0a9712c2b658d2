#include "console/RecoverCommand.h"
#include "foundation/ConsoleOutput.h"
#include "console/DriverScanner.h"
#include "foundation/backups/RecoverDatabaseLock.h"
#include "engine/undo/RecoverRestore.h"
#include "foundation/StopPoint.h"

namespace {

// How long a recover waits for another one (or a clean) to give the
// databases up.
const DWORD kRunWaitMs = 30 * 60 * 1000;

} // namespace

int RunRecoverCommand(const CommandArguments& args)
{
    if (!args.empty())
        return kUsageExitCode;
    // One recover at a time holds the databases from its reading to its
    // rewrite: a second one reads what the first left, never records whose
    // backups the first has spent.
    CRecoverDatabaseLock run(CRecoverDatabase::MutexName(), kRunWaitMs);
    if (!run.Held()) {
        PrintLine({L"UNREADABLE", CRecoverDatabase::NewDatabasePath()});
        PrintLine({L"RESULT", Decimal(0), Decimal(0)});
        return kNotDoneExitCode;
    }
    CDriverScanner scanner;
    bool readable = scanner.LoadRecoverList() != 0;
    for (const CString& path : scanner.GetUnreadableRecoverFiles())
        PrintLine({L"UNREADABLE", path});
    // Records that are not put back because they could not be read: kept in
    // their files, and named.
    for (const CRecoverDatabase::UnreadableRecord& place : scanner.GetUnreadableRecoverRecords())
        PrintLine({L"UNREADABLE", place.file, Decimal(place.line)});
    readable = readable && scanner.GetUnreadableRecoverRecords().empty();
    std::vector<CRecoverRecord> recovered;
    int failed = 0;
    CRecoverRestore restore(scanner.GetRegistry());
    // Undone in the reverse order of the removals: a key put back from its
    // backup would otherwise take away a value of it put back before.
    const std::vector<CRecoverRecord>& records = scanner.Recoverable();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const CRecoverRecord& r = *it;
        BYTE back = restore.Put(r);
        if (back)
            recovered.push_back(r);
        else
            ++failed;
        PrintLine({back ? L"RECOVERED" : L"FAILED", r.key, r.value, r.data, Decimal(r.category),
                   Decimal(r.valueType), r.backupFile});
        seam::StopPoint(L"recovered");
    }
    // The records of what is back go; without that, a second recover would
    // put the same entries back again.
    bool rewritten = recovered.empty() || CRecoverDatabase::RemoveRecords(recovered);
    if (!rewritten)
        PrintLine({L"NOTREWRITTEN", CRecoverDatabase::NewDatabasePath()});
    PrintLine({L"RESULT", Decimal(static_cast<int>(recovered.size())), Decimal(failed)});
    return readable && rewritten && failed == 0 ? 0 : kNotDoneExitCode;
}
