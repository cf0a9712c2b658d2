// ExecuteScan over the stored scan options, run by the test driver as an
// administrator: what it records in LastScanReport.db, Home_Settings, the
// run's report file and the log, and the status texts it shows.
#include "cleaner/tests/ModuleTestSupport.h"
#include "foundation/files/LastScanReport.h"
#include <gtest/gtest.h>

using namespace moduletest;
using namespace testsupport;

namespace {

std::string Count(size_t n) { return std::to_string(n); }

} // namespace

TEST(RegistryModuleScan, RecordsEachFindingOnceInTheReportFileAndTheCountEverywhere)
{
    DriverFolder folder(DriverFolder::Administrator);
    ModuleSettings settings(L"0,");
    // The process id keeps the name apart from values planted by other runs, so the search below
    // can only match this run's own value.
    PlantedStartupValue planted(L"VeltrixModuleScan-" + CString(std::to_string(GetCurrentProcessId()).c_str()));

    DriverRun run = folder.Run(L"scan");
    // For a plain scan the driver exits with 0 only when Scan succeeded and its result was also
    // recorded, so this checks both.
    ASSERT_EQ(0, run.exitCode) << run.output;
    // Fields of a FOUND record: 1 id, 2 kind, 3 child flag, 4 key, 5 value name, 6 data.
    const Record* found = run.Find("FOUND", 5, Utf8(planted.Name()));
    ASSERT_NE(nullptr, found) << run.output;
    EXPECT_EQ("0", (*found)[1]);
    EXPECT_EQ(Utf8(planted.Data()), (*found)[6]);

    std::vector<Record> findings;
    // Child rows are printed too but do not count: the total expected in every place below is that
    // of the rows with child flag 0.
    for (const Record& r : run.Tagged("FOUND"))
        if (r[3] == "0")
            findings.push_back(r);
    const std::string total = Count(findings.size());
    EXPECT_EQ((Record{"SCANNED", total}), run.Tagged("SCANNED").at(0));

    CLastScanReport report(folder.LastScanReport());
    EXPECT_EQ(Utf8(CLastScanReport::Today()), Utf8(report.ReadDate(kLastScanSectionRegistry)));
    EXPECT_EQ(total + " Invalid entries found", Utf8(report.ReadDetails(kLastScanSectionRegistry)));
    EXPECT_EQ(total, Utf8(ReadProductText(L"Home_Settings", L"Home_RC_Details")));
    EXPECT_EQ(1u, ReadProductDword(L"RC_Scan_Settings", L"Report_RC_Setting"));

    // One record per non-child finding, in the order found; data cut to 8 characters.
    std::vector<BYTE> expected;
    for (const Record& r : findings) {
        // The arguments run key, value, data, id, kind, while the printed record has id and kind
        // first.
        std::vector<BYTE> bytes = ExpectedRecordBytes(FromUtf8(r[4]), FromUtf8(r[5]), FromUtf8(r[6]),
                                                      std::stoi(r[1]), std::stoi(r[2]));
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    // Comparing the whole file also catches a missing, extra or reordered record.
    EXPECT_EQ(expected, ReadFileBytes(settings.ReportFile()));
    std::vector<BYTE> bytes = ReadFileBytes(settings.ReportFile());
    // One record takes 1068 bytes; the check must stop the test here, as the next read starts at
    // byte 1040.
    ASSERT_GE(bytes.size(), 1068u);
    // Eight characters of the path leave "C:\Missi".
    EXPECT_EQ(std::string("C:\\Missing Programs\\").substr(0, 8), Utf8(CString(reinterpret_cast<LPCWSTR>(&bytes[1040]))))
        << "the first record's data is cut";

    // The status texts: the category while it runs, then the total.
    std::vector<Record> progress = run.Tagged("PROGRESS");
    ASSERT_FALSE(progress.empty()) << run.output;
    EXPECT_EQ((Record{"PROGRESS", "Total invalid entries: 0, Current Scan: Windows Startup"}), progress.front());
    EXPECT_EQ((Record{"PROGRESS", "Total invalid entries: " + total}), progress.back());
    std::vector<Record> counts = run.Tagged("COUNT");
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ("0 Issue Found", counts.front().at(1));
    // Zero and one both take the singular: "0 Issue Found", "1 Issue Found", "2 Issues Found".
    EXPECT_EQ(total + (findings.size() < 2 ? " Issue Found" : " Issues Found"), counts.back().at(1));

    const std::string& log = run.log;
    std::string line = "SCAN : Startup Program : " + (*found)[4] + " : " + (*found)[5] + " : " + (*found)[6] + "\n";
    EXPECT_NE(std::string::npos, log.find(line)) << log;
    // A start line that is absent gives npos, the largest size_t, so the first comparison fails.
    size_t start = log.find("]Starting Startup scan\n"), finish = log.find("]Finished Startup scan\n");
    EXPECT_LT(start, log.find(line)) << log;
    EXPECT_LT(log.find(line), finish);
    std::string hyphens(76, '-');
    // The line breaks around the hyphens pin each rule to exactly 76 of them.
    EXPECT_NE(std::string::npos, log.find("\n" + hyphens + "\nTotal invalid entries: " + total + "\n" + hyphens + "\n"))
        << log;
}

TEST(RegistryModuleScan, AScanOfNothingWritesOneEmptyRecord)
{
    DriverFolder folder(DriverFolder::Administrator);
    ModuleSettings settings(L"");

    DriverRun run = folder.Run(L"scan");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_TRUE(run.Tagged("FOUND").empty()) << run.output;
    EXPECT_EQ((std::vector<BYTE>(1068, 0)), ReadFileBytes(settings.ReportFile()));
    // The full list is compared, so a status naming a category would fail here.
    EXPECT_EQ((std::vector<Record>{{"PROGRESS", "Registry is Cleaned and Optimized."},
                                   {"PROGRESS", "Total invalid entries: 0"}}),
              run.Tagged("PROGRESS"));
    // This text keeps the plural for zero, unlike the count text on the window.
    EXPECT_EQ("0 Invalid entries found", Utf8(CLastScanReport(folder.LastScanReport()).ReadDetails(kLastScanSectionRegistry)));
    EXPECT_EQ("0", Utf8(ReadProductText(L"Home_Settings", L"Home_RC_Details")));
    const std::string& log = run.log;
    // The scan alone logs this; the driver was not asked to clean.
    EXPECT_NE(std::string::npos, log.find("] No Entries to delete\n" + std::string(72, '=') + "\n")) << log;
}
