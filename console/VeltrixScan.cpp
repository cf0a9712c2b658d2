// VeltrixScan.exe <command> [arguments]: runs the engine from the console.
#include "console/CleanCommand.h"
#include "console/CommandArguments.h"
#include "foundation/ConsoleOutput.h"
#include "console/DefragCommand.h"
#include "console/IgnoreCommand.h"
#include "console/InfoCommand.h"
#include "console/RecoverCommand.h"
#include "console/ScanCommand.h"
#include <cwchar>

namespace {

// Gives the argument-less info command the signature the table needs, and refuses extra words.
int Info(const CommandArguments& args) { return args.empty() ? RunInfoCommand() : kUsageExitCode; }

struct Command {
    LPCWSTR name;
    int (*run)(const CommandArguments& args);
};

// Names are matched exactly and with case, so "Scan" is not found. A new command needs a row here
// and its lines in the usage text.
const Command kCommands[] = {
    {L"info", Info},
    {L"scan", RunScanCommand},
    {L"clean", RunCleanCommand},
    {L"recover", RunRecoverCommand},
    {L"ignore", RunIgnoreCommand},
    {L"analyze", RunAnalyzeCommand},
    {L"defrag", RunDefragCommand},
};

int Usage()
{
    for (LPCWSTR line : {
             L"usage: VeltrixScan.exe info",
             L"       VeltrixScan.exe scan [id ...]",
             L"       VeltrixScan.exe clean [id ...]",
             L"       VeltrixScan.exe recover",
             L"       VeltrixScan.exe ignore add <id> <key> <value> <data>",
             L"       VeltrixScan.exe ignore remove <id> <key> <value> <data>",
             L"       VeltrixScan.exe ignore list [id ...]",
             L"       VeltrixScan.exe analyze",
             L"       VeltrixScan.exe defrag",
             L"id: a scan category, 0 to 21; scan and clean take at most 15 (none: 0 to 14)",
         })
        PrintLine({line});
    return kUsageExitCode;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return Usage();
    // The program name and the command name are skipped. With argc 2 both ends of the range are
    // equal, and the command gets an empty list.
    CommandArguments args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (wcscmp(argv[1], command.name) == 0) {
            // A command reports wrong arguments only by its code, and the usage text is printed
            // here in one place. Usage returns that same code, so the process still exits with 2,
            // while 0 and 1 pass through unchanged.
            int code = command.run(args);
            return code == kUsageExitCode ? Usage() : code;
        }
    }
    return Usage();
}
