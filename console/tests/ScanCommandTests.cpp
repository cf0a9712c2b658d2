// "scan": the start and end code of each category around its findings, and
// the record of an invalid startup value.
#include "console/tests/DriverTestSupport.h"
#include <gtest/gtest.h>

using namespace drivertest;

namespace {

// The PROGRESS codes of a run, in order.
std::string ProgressCodes(const DriverRun& run)
{
    // Each code is followed by a space, the last one too, so the expected strings end with a space
    // as well: "3 18 0 15 ".
    std::string codes;
    for (const Record& r : run.Tagged("PROGRESS"))
        codes += r.at(1) + " ";
    return codes;
}

// Compares only the last characters, without regard to case. A text shorter than the end is
// compared whole and so does not match.
bool EndsWithNoCase(const CString& text, LPCWSTR end)
{
    return text.Right(int(wcslen(end))).CompareNoCase(end) == 0;
}

} // namespace

TEST(VeltrixScanScan, SendsEachCategorysStartAndEndCodeThenTheResult)
{
    std::string allCodes;
    // A scan without ids covers the categories 0 to 14 in order. The end code is the start code
    // plus 15, which gives "0 15 1 16" and so on up to "14 29".
    for (int id = 0; id <= 14; ++id)
        allCodes += std::to_string(id) + " " + std::to_string(id + 15) + " ";
    // The ids are run in the order given, and a repeated id runs again. Category 21 is not part of
    // a plain scan but can be asked for by its id.
    struct Case {
        std::vector<CString> arguments;
        std::string codes;
    } cases[] = {
        {{L"scan"}, allCodes},
        {{L"scan", L"3", L"0"}, "3 18 0 15 "},
        {{L"scan", L"21"}, "21 36 "},
        {{L"scan", L"5", L"5"}, "5 20 5 20 "},
    };
    for (const Case& c : cases) {
        DriverRun run = RunDriver(c.arguments);
        // A full scan can print a lot, so failure messages show only the first 2000 characters.
        std::string what = run.output.substr(0, 2000);
        EXPECT_EQ(0, run.exitCode) << what;
        EXPECT_EQ(c.codes, ProgressCodes(run)) << what;
        // Stops the test here, as back() on an empty list is undefined.
        ASSERT_FALSE(run.records.empty());
        const Record& last = run.records.back();
        EXPECT_EQ("RESULT", last[0]) << what;
        EXPECT_TRUE(last.size() == 2 && (last[1] == "0" || last[1] == "1")) << what;
    }
}

TEST(VeltrixScanScan, ReportsAnInvalidRunValueBetweenTheCategorysCodes)
{
    ProgramFolderState folders;
    PlantedRunValue planted;

    DriverRun run = RunDriver({L"scan", L"0"});
    ASSERT_EQ(0, run.exitCode) << run.output;
    // At least four records: the start code, one finding, the end code and the result. This also
    // keeps the index size() - 2 below in range.
    ASSERT_GE(run.records.size(), 4u) << run.output;
    EXPECT_EQ((Record{"PROGRESS", "0"}), run.records.front()) << run.output;
    EXPECT_EQ((Record{"PROGRESS", "15"}), run.records[run.records.size() - 2]) << run.output;
    EXPECT_EQ((Record{"RESULT", "1"}), run.records.back()) << run.output;

    const Record* found = run.Find("FOUND", 3, planted.Name());
    ASSERT_NE(nullptr, found) << run.output;
    ASSERT_EQ(8u, found->size()) << run.output;
    EXPECT_EQ("0", (*found)[1]);
    // Only the end of the key is compared, so the way its root is printed stays open.
    EXPECT_TRUE(EndsWithNoCase(Unescape((*found)[2]), L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"))
        << (*found)[2];
    EXPECT_EQ(planted.Data(), Unescape((*found)[4]));
    EXPECT_EQ("0", (*found)[5]) << "a value is no child entry";
    EXPECT_EQ("0", (*found)[6]) << "no administrator entries shown";
    int count = std::atoi((*found)[7].c_str());
    // The count lies between 1 and the number of findings, since other invalid startup values may
    // be present besides the planted one.
    EXPECT_TRUE(count >= 1 && size_t(count) <= run.Tagged("FOUND").size()) << (*found)[7];
}
