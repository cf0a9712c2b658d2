// The internet optimizer without its page: the stored choice, the status
// file's pictures, the library's argument order, and the boost run's step
// with the texts it writes into its status text and the section IO.
#include "OptimizerTestSupport.h"
#include "foundation/files/LastScanReport.h"
#include "resources/OptimizerIds.h"
#include "tools/InternetOptimizer.h"
#include "tools/InternetOptimizerDetails.h"
#include "tools/InternetOptimizerStatus.h"
#include "tools/InternetStatusPictures.h"
#include "netopt/NetbriskExports.h"
#include <gtest/gtest.h>

using namespace optimizertests;

namespace {
using Statuses = std::array<LPCWSTR, kInternetSettingCount>;
// The status file of a machine on which nothing is left to tune.
const Statuses kAllYes = {L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES"};
}

// A stored 2, 0xFFFFFFFF or a missing value counts as not chosen, the same as 0. Of the nine
// values here only rows 0, 4, 6 and 7 hold exactly 1.
TEST(InternetChoiceStore, OnlyAValueOfExactlyOneIsChosen)
{
    OptimizerSettings settings;
    settings.Choose({1, 0, 2, std::nullopt, 1, 0xFFFFFFFF, 1, 1, std::nullopt});
    InternetChoice expected = OnlyRows({0, 4, 6, 7});
    EXPECT_EQ(expected, ReadInternetChoice());
    EXPECT_TRUE(StoreInternetChoice(3, true));
    EXPECT_TRUE(StoreInternetChoice(0, false));
    EXPECT_EQ(std::optional<DWORD>(1), settings.Choice(3));
    EXPECT_EQ(std::optional<DWORD>(0), settings.Choice(0));
    // Rows run from 0 to 8, so 9 is the first index past the end and has to be refused.
    EXPECT_FALSE(StoreInternetChoice(9, true));
}

// The last two flags are swapped against the rows: row 7 goes to position 8 and row 8 to position
// 7. Passing the rows on in their own order would change the wrong one of the two settings.
TEST(InternetChoiceStore, TheLibraryTakesRowEightBeforeRowSeven)
{
    struct Case {
        InternetChoice choice;
        std::array<BYTE, kInternetSettingCount> flags;
    } cases[] = {
        {OnlyRows({7}), {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {OnlyRows({8}), {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {OnlyRows({0, 3, 6}), {1, 0, 0, 1, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.flags, LibraryFlags(c.choice));
}

// In mode 1 YES and NO give their pictures, a missing or empty key gives "not scanned", and other
// text such as "yes" or "MAYBE" keeps the current picture. In mode 0 whatever is not exactly YES
// is "not optimized", and the current picture plays no part.
TEST(InternetStatusFile, PicturesFollowTheKeysExactly)
{
    StatusFile file({L"YES", L"NO", nullptr, L"yes", L"", L"MAYBE", nullptr, nullptr, nullptr});
    CInternetOptimizerStatus status(StatusFile::Path());
    struct Case {
        int row, mode, current, picture;
    } cases[] = {
        {0, 1, kPictureNotScanned, kPictureOptimized},    {1, 1, kPictureNotScanned, kPictureNotOptimized},
        {2, 1, kPictureOptimized, kPictureNotScanned},    {3, 1, kPictureNotScanned, kPictureNotScanned},
        {3, 1, kPictureOptimized, kPictureOptimized},     {4, 1, kPictureOptimized, kPictureNotScanned},
        {5, 1, kPictureNotOptimized, kPictureNotOptimized},
        {0, 0, kPictureNotScanned, kPictureOptimized},    {1, 0, kPictureNotScanned, kPictureNotOptimized},
        {2, 0, kPictureNotScanned, kPictureNotOptimized}, {3, 0, kPictureOptimized, kPictureNotOptimized},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.picture, status.PictureFor(kInternetSettings[c.row].statusKey, c.mode, c.current))
            << "row " << c.row << " mode " << c.mode;
}

// The count has to be multiplied before the division: 9 * 100 / 9 is 100, while 9 * (100 / 9)
// would give 99. For 5 the result 55.5 is cut to 55.
TEST(InternetDetailsArithmetic, PercentOfNineCutTowardsZero)
{
    struct Case {
        int count, percent;
    } cases[] = {{0, 0}, {1, 11}, {2, 22}, {3, 33}, {5, 55}, {8, 88}, {9, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(c.percent, CInternetOptimizerDetails::TunedPercent(c.count)) << c.count;
}

// Pins the texts letter by letter, including the spelling "Recieve" and the four leading line
// breaks, so a change in the string table shows up here.
TEST(InternetTexts, RowsAndMessagesComeFromTheStringTable)
{
    EXPECT_EQ(CString(L"Internet Data Recieve Buffer"), OptimizerText(111));
    EXPECT_EQ(CString(L"\n\n\n\nSelected option(s) already rollbacked."), OptimizerText(IDS_IO_ALREADY_ROLLBACKED));
    EXPECT_EQ(0, OptimizerText(103).Find(L"This option provides data a life"));
    // Find gives -1 for a text that is absent, so a result above 0 means it was found after the
    // start. The apostrophe is the curly U+2019, not the plain one.
    EXPECT_LT(0, OptimizerText(103).Find(L"doesn\x2019t"));
    EXPECT_EQ(CString(L"<font color=#820000><b>T</b></font><br>D<space>"), CInternetOptimizer::RowText(L"T", L"D"));
    EXPECT_EQ(CString(L"<font color=#820000><b>T</b></font>"), CInternetOptimizerDetails::RowText(L"T"));
}

// Runs the step with no window open. The members are built from top to bottom, and page keeps a
// pointer to status, so status has to stay declared before it.
class InternetStep : public ::testing::Test {
protected:
    OptimizerSettings settings;
    ReportFile report;
    StatusText status;
    CInternetRun page{&status};
    void ChooseRows(std::initializer_list<int> rows)
    {
        // The rows not named are stored as 0 rather than removed, so each of the nine values
        // exists after the call.
        std::array<std::optional<DWORD>, kInternetSettingCount> values{};
        for (int i = 0; i < kInternetSettingCount; ++i)
            values[i] = 0;
        for (int row : rows)
            values[row] = 1;
        settings.Choose(values);
    }
};

// A library answer of 1 means that something was changed. The status text and the report get
// different wordings for the same outcome.
TEST_F(InternetStep, TunesTheChosenSettingsAndReportsIt)
{
    ChooseRows({0, 3, 7});
    StatusFile file;
    NetbriskRecorder netbrisk(1);
    EXPECT_EQ(OptimizerStepOutcome::Optimized, page.ExecuteOptimization());
    EXPECT_EQ(1, netbrisk.Calls());
    // Rows 0, 3 and 7 set the flags at 0, 3 and 8, because the last two rows trade places. The
    // final 1 asks for tuning, where a rollback passes 0.
    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 1, 0, 0, 0, 0, 1, 1}), netbrisk.LastCall());
    EXPECT_EQ(CString(L"Internet Optimized. Will take effect on System Reboot"), status.Text());
    EXPECT_EQ(CString(L"Analyse successfully."), report.Details(kLastScanSectionInternet));
    EXPECT_EQ(CLastScanReport::Today(), report.Date(kLastScanSectionInternet));
}

// The library is still called once although the file says YES for each row: its answer of 0, not
// the file, is what makes the outcome "already optimized".
TEST_F(InternetStep, NothingToTuneReadsAlreadyOptimized)
{
    ChooseRows({0, 3, 7});
    StatusFile file(kAllYes);
    NetbriskRecorder netbrisk(0);
    EXPECT_EQ(OptimizerStepOutcome::AlreadyOptimized, page.ExecuteOptimization());
    EXPECT_EQ(1, netbrisk.Calls());
    EXPECT_EQ(CString(L"Selected option(s) already optimized."), status.Text());
    EXPECT_EQ(CString(L"Already Optimized."), report.Details(kLastScanSectionInternet));
}

TEST_F(InternetStep, ASettingTheLibraryCouldNotChangeIsAFailure)
{
    ChooseRows({0, 3, 7});
    StatusFile file;
    NetbriskRecorder netbrisk(kNetbriskFailed);
    EXPECT_EQ(OptimizerStepOutcome::Failed, page.ExecuteOptimization());
    EXPECT_EQ(CString(L"Internet optimization failed."), status.Text());
    EXPECT_EQ(CString(L"Optimization failed."), report.Details(kLastScanSectionInternet));
}

// An empty list removes all nine values. The recorder would answer 1, so a call made by mistake
// would show in the outcome as well as in the count. The report is written even though nothing was
// run.
TEST_F(InternetStep, NoChoiceCallsNothingAndAsksForOne)
{
    settings.Choose({});
    StatusFile file;
    NetbriskRecorder netbrisk(1);
    EXPECT_EQ(OptimizerStepOutcome::NothingChosen, page.ExecuteOptimization());
    EXPECT_EQ(0, netbrisk.Calls());
    EXPECT_EQ(CString(L"Please select the option(s) to optimize."), status.Text());
    EXPECT_EQ(CString(L"Select Optimized option."), report.Details(kLastScanSectionInternet));
}

// The stop is requested before the step begins, so starting the step must not clear the request.
TEST_F(InternetStep, AStopWritesOnlyTheStoppedText)
{
    ChooseRows({1});
    NetbriskRecorder netbrisk(1);
    page.RequestStop();
    EXPECT_EQ(OptimizerStepOutcome::Stopped, page.ExecuteOptimization());
    EXPECT_EQ(0, netbrisk.Calls());
    EXPECT_EQ(CString(L"Internet Optimization Stopped by User!"), status.Text());
    // The fixture deleted the report at its start, so a file found here could only come from the
    // stopped step.
    EXPECT_FALSE(report.Exists());
}
