/*
 * Parses the ids, runs the scan and reports on ignore lists, leaving the findings in the caller's
 * scanner so that a clean can go on from them.
 */
#include "console/ScanCommand.h"
#include "engine/scan/CategoryTable.h"
#include "foundation/ConsoleOutput.h"
#include "console/DriverScanner.h"

bool ScanAndReport(CDriverScanner& scanner, const CommandArguments& words, size_t first)
{
    std::vector<int> ids;
    if (!ParseCategoryIds(words, first, ids) || ids.size() > size_t(CSystemScanner::MAX_SCAN_IDS))
        return false;
    if (ids.empty())
        for (int id = CATEGORY_STARTUP; id <= CATEGORY_SHORTCUT; ++id)
            ids.push_back(id);
    // The scan gets a bare pointer without a count, so CATEGORY_NONE marks the end of the array.
    // It is taken off again before the ids are used for the report.
    ids.push_back(CATEGORY_NONE);
    PrintLine({L"RESULT", Decimal(scanner.StartSanning(ids.data()))});
    ids.pop_back();
    scanner.PrintUnreadableIgnoreLists(ids);
    return true;
}

int RunScanCommand(const CommandArguments& args)
{
    CDriverScanner scanner;
    return ScanAndReport(scanner, args, 0) ? 0 : kUsageExitCode;
}
