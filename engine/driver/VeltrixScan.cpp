// VeltrixScan.exe <command> [arguments]: runs the engine from the console.
#include "engine/driver/ConsoleOutput.h"
#include "engine/driver/InfoCommand.h"
#include <cwchar>

namespace {

const int kUsageExitCode = 2;

int Usage()
{
    PrintLine({L"usage: VeltrixScan.exe info"});
    return kUsageExitCode;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return Usage();
    if (wcscmp(argv[1], L"info") == 0 && argc == 2)
        return RunInfoCommand();
    return Usage();
}
