/*
 * Runs the driver's "info" command once and compares its two-field records with what the program's
 * own classes report, then checks the line the run added to the program log.
 */
#include "console/tests/DriverTestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <gtest/gtest.h>
#include <map>

using namespace testsupport;
using drivertest::RunDriverLine;

TEST(VeltrixScanInfo, PrintsTheInstallationAndLogsAStampedLine)
{
    ASSERT_FALSE(CCPUInfo().GetRCInstallPath().IsEmpty()) << "the installer stand-in sets AppFolder";
    // Created before the run, so that Added() covers the line this run logs.
    ProgramLogWatch log;

    drivertest::DriverRun run = RunDriverLine(L"info");
    ASSERT_EQ(0, run.exitCode) << run.output;
    // Looked up by tag; a tag that was not printed yields an empty string, and its comparison
    // fails.
    std::map<std::string, std::string> records;
    for (const drivertest::Record& r : run.records)
        if (r.size() == 2)
            records[r[0]] = r[1];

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
