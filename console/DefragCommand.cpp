/*
 * Serves both commands with one function that gets the defragmenter's method as a pointer to
 * member. The run comes first, and its figures are then read back from the same object.
 */
#include "console/DefragCommand.h"
#include "engine/defrag/Defragger.h"
#include "foundation/ConsoleOutput.h"

namespace {

// Runs one of the defragmenter's two runs on a new object and prints its figures.
int RunAndReport(const CommandArguments& args, BYTE (CDefragger::*run)())
{
    if (!args.empty())
        return kUsageExitCode;
    CDefragger defragger;
    // The result is kept until the end: the hive lines and the totals are printed after a failed
    // run too, and the failure shows in the exit code.
    BYTE result = (defragger.*run)();
    for (const HIVE_FIGURES& hive : defragger.GetHiveFigures())
        PrintLine({L"HIVE", hive.strKeyName, Decimal(hive.nBeforeKB), Decimal(hive.nAfterKB)});
    UINT64 before = 0, after = 0, percent = 0;
    defragger.GetAnalysisResult(&before, &after, &percent);
    PrintLine({L"RESULT", Decimal(before), Decimal(after), Decimal(percent)});
    return result ? 0 : 1;
}

} // namespace

int RunAnalyzeCommand(const CommandArguments& args) { return RunAndReport(args, &CDefragger::Analyze); }

int RunDefragCommand(const CommandArguments& args) { return RunAndReport(args, &CDefragger::Defrag); }
