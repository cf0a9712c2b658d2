// Command lines the driver refuses: the usage text, naming every command, and
// exit code 2, with nothing run.
#include "console/tests/DriverTestSupport.h"
#include <gtest/gtest.h>

using drivertest::RunDriverLine;

TEST(VeltrixScanUsage, RefusesBadCommandsIdsAndArgumentCounts)
{
    // Command lines passed on as written, quotes included, so that scan "" hands over an empty id.
    // Commands are matched by case, ids must be whole numbers from 0 to 21, and "ignore add" takes
    // exactly an id, a key, a value and data.
    const LPCWSTR cases[] = {
        L"",
        L"frobnicate",
        L"SCAN",
        L"info extra",
        L"scan 22",
        L"scan -1",
        L"scan x",
        L"scan 1x",
        L"scan \"\"",
        L"scan 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 0",   // one more than the scanner reads
        L"clean 0 99",
        L"recover 0",
        L"ignore",
        L"ignore frob",
        L"ignore add 0 key value",
        L"ignore add 0 key value data extra",
        L"ignore add 22 key value data",
        L"ignore remove key value data",
        L"ignore list 0 abc",
        L"analyze 0",
        L"defrag now",
    };
    // The usage text must show each of these behind the program's name, whichever command was
    // refused.
    const char* commands[] = {"info", "scan [id ...]", "clean [id ...]", "recover", "ignore add", "ignore remove",
                              "ignore list", "analyze", "defrag"};
    for (LPCWSTR arguments : cases) {
        drivertest::DriverRun run = RunDriverLine(arguments);
        EXPECT_EQ(2, run.exitCode) << ToUtf8(arguments) << "\n" << run.output;
        // Position 0 means that the usage text comes first, with no output of a command before it.
        EXPECT_EQ(0u, run.output.find("usage:")) << ToUtf8(arguments) << "\n" << run.output;
        for (const char* command : commands)
            EXPECT_NE(std::string::npos, run.output.find(std::string("VeltrixScan.exe ") + command))
                << ToUtf8(arguments) << ": " << command;
    }
}
