/*
 * Runs VeltrixScan.exe as a separate process and judges it by its exit code, its output and the
 * lines it adds to the program log. DriverCommand builds the command line, and ParseRecords turns
 * the tab-separated output into a map that the checks look up by record name. One test covers
 * "info", the other the command lines that are refused.
 */
#include "classlib/tests/support/TestSupport.h"
#include "foundation/CPUInfo.h"
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace testsupport;

namespace {

// Splits at the first tab only, so "A\tb\tc" is stored under "A" as "b\tc". Lines without a tab
// are skipped, and a repeated name keeps its last line.
std::map<std::string, std::string> ParseRecords(const std::string& output)
{
    std::map<std::string, std::string> records;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos)
            records[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return records;
}

// The quotes keep a program folder with spaces in one piece.
CString DriverCommand(LPCWSTR arguments) { return L"\"" + ProgramFolder() + L"VeltrixScan.exe\" " + arguments; }

} // namespace

TEST(VeltrixScanInfo, PrintsTheInstallationAndLogsAStampedLine)
{
    // Checked first because looking up a missing record gives an empty text, which would equal an
    // empty install path.
    ASSERT_FALSE(CCPUInfo().GetRCInstallPath().IsEmpty()) << "the installer stand-in sets AppFolder";
    ProgramLogWatch log;

    std::string output;
    ASSERT_EQ(0, RunProgram(DriverCommand(L"info"), &output)) << output;
    auto records = ParseRecords(output);

    EXPECT_EQ(ToUtf8(CCPUInfo().GetRCInstallPath()), records["INSTALL"]);
    EXPECT_EQ(ToUtf8(ProgramFolder()), records["PROGRAM"]);
    EXPECT_EQ("Windows 7", records["WINDOWS"]) << "a new Wine prefix is Windows 7";
    EXPECT_EQ("1", records["ADMIN"]) << "Wine runs everything as an administrator";
    EXPECT_FALSE(records["COMPUTER"].empty());
    EXPECT_EQ("96", records["DPI"]);

    std::string added = log.Added();
    EXPECT_NE(std::string::npos, added.find("]VeltrixScan: info\r\n")) << added;
    EXPECT_EQ('[', added.empty() ? 0 : added[0]) << added;
}

TEST(VeltrixScanInfo, RefusesUnknownCommandsWithUsage)
{
    // Covers no command, an unknown one, and "info" with an argument too many.
    for (LPCWSTR arguments : {L"", L"frobnicate", L"info extra"}) {
        std::string output;
        EXPECT_EQ(2, RunProgram(DriverCommand(arguments), &output)) << ToUtf8(arguments);
        EXPECT_NE(std::string::npos, output.find("usage:")) << output;
    }
}
