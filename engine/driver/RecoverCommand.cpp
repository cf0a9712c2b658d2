#include "engine/driver/RecoverCommand.h"
#include "engine/driver/ConsoleOutput.h"
#include "engine/driver/DriverScanner.h"

int RunRecoverCommand(const CommandArguments& args)
{
    if (!args.empty())
        return kUsageExitCode;
    CDriverScanner scanner;
    scanner.LoadRecoverList();
    std::vector<CRecoverRecord> recovered;
    int failed = 0;
    for (const CRecoverRecord& r : scanner.Recoverable()) {
        BYTE back = scanner.Recover(r.key, r.value, r.data, r.valueType, r.backupFile);
        if (back)
            recovered.push_back(r);
        else
            ++failed;
        PrintLine({back ? L"RECOVERED" : L"FAILED", r.key, r.value, r.data, Decimal(r.category),
                   Decimal(r.valueType), r.backupFile});
    }
    if (!recovered.empty())
        CRecoverDatabase::RemoveRecords(recovered);
    PrintLine({L"RESULT", Decimal(static_cast<int>(recovered.size())), Decimal(failed)});
    return 0;
}
