#include "engine/driver/RecoverCommand.h"
#include "engine/driver/ConsoleOutput.h"
#include "engine/driver/DriverScanner.h"

int RunRecoverCommand(const CommandArguments& args)
{
    if (!args.empty())
        return kUsageExitCode;
    CDriverScanner scanner;
    bool readable = scanner.LoadRecoverList() != 0;
    for (const CString& path : scanner.GetUnreadableRecoverFiles())
        PrintLine({L"UNREADABLE", path});
    std::vector<CRecoverRecord> recovered;
    int failed = 0;
    // Undone in the reverse order of the removals: a key put back from its
    // backup would otherwise take away a value of it put back before.
    const std::vector<CRecoverRecord>& records = scanner.Recoverable();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const CRecoverRecord& r = *it;
        BYTE back = scanner.Recover(r.key, r.value, r.data, r.valueType, r.backupFile);
        if (back)
            recovered.push_back(r);
        else
            ++failed;
        PrintLine({back ? L"RECOVERED" : L"FAILED", r.key, r.value, r.data, Decimal(r.category),
                   Decimal(r.valueType), r.backupFile});
    }
    // The records of what is back go; without that, a second recover would
    // put the same entries back again.
    bool rewritten = recovered.empty() || CRecoverDatabase::RemoveRecords(recovered);
    if (!rewritten)
        PrintLine({L"NOTREWRITTEN", CRecoverDatabase::NewDatabasePath()});
    PrintLine({L"RESULT", Decimal(static_cast<int>(recovered.size())), Decimal(failed)});
    return readable && rewritten && failed == 0 ? 0 : kNotDoneExitCode;
}
