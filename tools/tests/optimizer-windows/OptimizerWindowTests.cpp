// The RAM optimizer window, the internet optimizer page and its details
// window, each run modally on a thread of its own and driven through its
// messages: what they show, what they store, and what they tell the user.
#include "../optimizers/OptimizerTestSupport.h"
#include "testsupport/windows/WindowDriving.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/KelFont.h"
#include "netopt/NetbriskExports.h"
#include "resources/MessageBoxIds.h"
#include "resources/OptimizerIds.h"
#include "tools/InternetOptimizer.h"
#include "tools/InternetOptimizerDetails.h"
#include "tools/InternetOptimizerStatus.h"
#include "tools/InternetStatusPictures.h"
#include "tools/RamOptimizer.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <thread>

using namespace optimizertests;

namespace {

using namespace windowdriving;

// The settings member is built before SetUp runs and destroyed after the test body, so a test may
// store or remove optimizer values freely: the values found at the start are put back at its end.
class OptimizerWindows : public ::testing::Test {
protected:
    void SetUp() override { PrepareWindows(); }
    OptimizerSettings settings;
};

} // namespace

// The window is given 4096 MB of physical memory and no stored amount, so the slider has to start
// at half, 2048. Moving it must reach the registry while the window is still open, without an OK
// step.
TEST_F(OptimizerWindows, RamWindowOpensAtHalfThePhysicalMemoryAndItsSliderStoresAtOnce)
{
    // An empty optional deletes the value. A number left over from an earlier run would hide the
    // default that is tested here.
    settings.SetRam(kMemoryToFreeValue, std::nullopt);
    // A single status is enough: the fake repeats its last entry for each later read, so the
    // figures stay the same however many samples the window takes.
    FakeMemory memory({{4096, 1024, 8192, 4096}});
    CRamOptimizer ram;
    ram.SetSettingsMode(true);
    INT_PTR result = RunShown(ram, kRamTitle, [&](HWND window) {
        HWND slider = ::GetDlgItem(window, IDC_RAM_SLIDER);
        EXPECT_EQ(10, ::SendMessageW(slider, TBM_GETRANGEMIN, 0, 0));
        // 3686 is nine tenths of 4096 (3686.4) with the fraction cut off.
        EXPECT_EQ(3686, ::SendMessageW(slider, TBM_GETRANGEMAX, 0, 0));
        EXPECT_EQ(2048, ::SendMessageW(slider, TBM_GETPOS, 0, 0));
        EXPECT_EQ(CString(L"Optimize 2048 MB of Physical Memory"), TextOf(window, IDC_RAM_SLIDER_TEXT));
        EXPECT_FALSE(settings.Ram(kMemoryToFreeValue).has_value()) << "opening stores nothing";
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, IDC_RAM_NOTE)));

        ::SendMessageW(slider, TBM_SETPOS, TRUE, 1000);
        ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 1000), (LPARAM)slider);
        // TBM_SETPOS moves the thumb without telling the parent window. The WM_HSCROLL sent after
        // it is what makes the window store 1000 and rewrite its text.
        EXPECT_EQ(std::optional<DWORD>(1000), settings.Ram(kMemoryToFreeValue));
        EXPECT_EQ(CString(L"Optimize 1000 MB of Physical Memory"), TextOf(window, IDC_RAM_SLIDER_TEXT));

        // The numbers and bars follow the samples, the graph draws both curves
        // (the sample is shown once the graph has them).
        CRect graph = PlaceOf(window, IDC_RAM_GRAPH);
        // Both points lie two pixels inside the right edge of the graph. 1024 / 12 is 85 in whole
        // numbers, so the available curve is looked for 95 pixels below the top, and the used
        // curve 3 pixels above the bottom.
        const POINT available{graph.right - 2, graph.top + 1024 / 12 + 10}, used{graph.right - 2, graph.bottom - 3};
        // All three conditions have to hold before the single reads below make sense. A failed
        // ASSERT leaves only this lambda, so the check of the result after RunShown still runs.
        ASSERT_TRUE(windowtests::PumpUntil(
            [&] {
                return TextOf(window, IDC_RAM_TOTAL_PHYS) == L"4096" && PixelAt(window, available) == RGB(0, 153, 51) &&
                       PixelAt(window, used) == RGB(204, 0, 0);
            },
            5000));
        EXPECT_EQ(CString(L"1024"), TextOf(window, IDC_RAM_AVAIL_PHYS));
        EXPECT_EQ(CString(L"8192"), TextOf(window, IDC_RAM_TOTAL_PAGE));
        EXPECT_EQ(CString(L"4096"), TextOf(window, IDC_RAM_AVAIL_PAGE));
        // The bars show the available share, not the used one: 1024 of 4096 is 25 percent, and
        // 4096 of 8192 is 50 percent.
        EXPECT_EQ(25, ::SendDlgItemMessageW(window, IDC_RAM_PHYS_BAR, PBM_GETPOS, 0, 0));
        EXPECT_EQ(50, ::SendDlgItemMessageW(window, IDC_RAM_PAGE_BAR, PBM_GETPOS, 0, 0));

        PressKey(window, VK_ESCAPE);
        EXPECT_TRUE(::IsWindowVisible(window)) << "Esc does not close the window";
    });
    EXPECT_EQ(1, result);
}

// Three samples are recorded before the window exists. It has to show them in order at their own
// pace and only then the current reading.
TEST_F(OptimizerWindows, RamWindowReplaysTheRecordedRunOneSampleASecondThenGoesLive)
{
    // The recordings use up the first three entries. Each later read gets the fourth, so an
    // available figure of 1000 can only be a live one.
    FakeMemory memory({{4096, 100, 8192, 10}, {4096, 200, 8192, 20}, {4096, 300, 8192, 30}, {4096, 1000, 8192, 99}});
    CRamOptimizer ram;
    for (int i = 0; i < 3; ++i)
        ram.Run().RecordRAMStatus();
    ram.SetSettingsMode(true);
    // Only changes of the text are kept, so polling the same sample many times adds one entry.
    std::vector<CString> shown;
    DWORD live = 0;
    // The clock starts before the window opens, so the time measured includes the opening. The
    // lower limit of 2500 ms leaves half a second of slack below the three seconds of replay.
    DWORD start = GetTickCount();
    RunShown(ram, kRamTitle, [&](HWND window) {
        windowtests::PumpUntil([&] {
            CString text = TextOf(window, IDC_RAM_AVAIL_PHYS);
            if (shown.empty() || shown.back() != text)
                shown.push_back(text);
            // Overwritten on each poll, so it ends as the time at which 1000 was first seen.
            live = GetTickCount() - start;
            return text == L"1000";
        }, 10000);
    });
    // In order, the live value last; the template's "0" and the first
    // sample may pass before the window is first seen.
    const std::vector<CString> replay{L"100", L"200", L"300", L"1000"};
    if (!shown.empty() && shown.front() == L"0")
        shown.erase(shown.begin());
    ASSERT_GE(shown.size(), 3u);
    // The texts are compared with the end of the expected run, as the first sample may be missed:
    // {200, 300, 1000} is held against the last three entries of replay.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), replay.end() - shown.size()))
        << ::testing::PrintToString(shown);
    EXPECT_GE(live, 2500u) << "three recorded samples, a second each";
    // Every opening replays the same run again.
    EXPECT_EQ(3, ram.Run().HistoryCount());
}

// Follows one page through opening, a click on a row, Scan and two presses of Select All. The
// steps build on each other, so their order matters.
TEST_F(OptimizerWindows, InternetPageChoosesAllNineAndShowsTheirStatus)
{
    // With nine zeros stored, the ones found after opening can only come from the page itself.
    settings.Choose({0, 0, 0, 0, 0, 0, 0, 0, 0});
    StatusFile file({L"YES", L"NO", nullptr, L"yes", nullptr, nullptr, nullptr, nullptr, L"YES"});
    CInternetOptimizer page;
    RunShown(page, kPageTitle, [&](HWND window) {
        for (int i = 0; i < kInternetSettingCount; ++i)
            EXPECT_EQ(std::optional<DWORD>(1), settings.Choice(i)) << i;
        CHTMLListCtrl* list = ListOf(window);
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(kInternetSettingCount, list->GetItemCount());
        for (int i = 0; i < kInternetSettingCount; ++i)
            EXPECT_EQ(1, list->GetItemCheck(i)) << i;
        // 1 stands for a status of YES, 2 for NO and 0 for not scanned. Row 3 holds "yes" in small
        // letters, which does not count as YES and leaves 0.
        EXPECT_EQ((std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0, 1}), RowPictures(window));

        // A row's check box stores its value at once; row 7 is MTUSize.
        // Where row 1 was drawn, once the list has painted.
        CRect row;
        windowtests::PumpUntil([&] { row = list->GetItemRect(1); return !row.IsRectEmpty(); }, 5000);
        ASSERT_FALSE(row.IsRectEmpty());
        ::SendMessageW(list->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 10, row.top + 15));
        EXPECT_EQ(std::optional<DWORD>(0), settings.Choice(1));

        // Scan refreshes the checked rows only: the missing keys become crosses.
        EXPECT_EQ(OptimizerText(IDS_IO_SCAN_COMPLETE), PressForMessage(window, IDC_IO_SCAN));
        // Row 1 was just unticked, so Scan passes it by and it keeps its 2. Row 3 becomes a cross
        // as well, because its "yes" is not an exact YES.
        EXPECT_EQ((std::vector<int>{1, 2, 2, 2, 2, 2, 2, 2, 1}), RowPictures(window));

        // Select All clears every row (and stores it), a second time ticks them all again.
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_IO_SELECT_ALL, BN_CLICKED), 0);
        // Row 1 was already clear before this press, yet the other eight rows are cleared too
        // instead of row 1 being ticked.
        for (int i = 0; i < kInternetSettingCount; ++i)
            EXPECT_EQ(std::optional<DWORD>(0), settings.Choice(i)) << i;
        // Both messages depend on no row being ticked, so they are asked for between the two
        // presses of Select All.
        EXPECT_EQ(OptimizerText(IDS_IO_SELECT_TO_SCAN), PressForMessage(window, IDC_IO_SCAN));
        EXPECT_EQ(OptimizerText(IDS_IO_SELECT_TO_ROLLBACK), PressForMessage(window, IDC_IO_ROLLBACK));
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_IO_SELECT_ALL, BN_CLICKED), 0);
        for (int i = 0; i < kInternetSettingCount; ++i)
            EXPECT_EQ(std::optional<DWORD>(1), settings.Choice(i)) << i;

        PressKey(window, VK_ESCAPE);
        EXPECT_TRUE(::IsWindowVisible(window)) << "Esc does not close the page";
    });
}

// The answer of the library decides the message: 1 for restored, 0 for nothing to restore,
// kNetbriskFailed for a failure. The pictures come from the status file, read again afterwards.
TEST_F(OptimizerWindows, RollbackTellsDoneNothingToDoAndFailureApart)
{
    struct Case {
        const char* name;
        DWORD answer;
        std::array<LPCWSTR, kInternetSettingCount> statuses;
        UINT message;
        // One number for each row after the refresh. In the refused case row 0 keeps 1, since its
        // status is still YES, while the missing keys turn into crosses.
        std::vector<int> pictures;
    } cases[] = {
        {"restored", 1, {L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES"},
         IDS_IO_ROLLBACK_DONE, {2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"nothing to restore", 0, {L"NO", L"NO", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
         IDS_IO_ALREADY_ROLLBACKED, {2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {"refused", kNetbriskFailed, {L"YES", L"NO", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
         IDS_IO_ROLLBACK_FAILED, {1, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        // The file and the recorder are made anew for each case and before the page, so neither a
        // status nor a call count carries over from the case before.
        StatusFile file(c.statuses);
        NetbriskRecorder netbrisk(c.answer, true);
        CInternetOptimizer page;
        RunShown(page, kPageTitle, [&](HWND window) {
            EXPECT_EQ(OptimizerText(c.message), PressForMessage(window, IDC_IO_ROLLBACK)) << c.name;
            // The rows are refreshed once the message is closed.
            WaitForPictures(window, c.pictures);
            // The result of the wait is not used. If it times out, this comparison fails and
            // prints the pictures that were really there.
            EXPECT_EQ(c.pictures, RowPictures(window)) << c.name;
        });
        EXPECT_EQ(1, netbrisk.Calls()) << c.name;
        // Nine flags and a last byte, which is 0 for a rollback and 1 for tuning. All the flags
        // are set without a choice being stored here, because opening the page ticks the nine
        // rows.
        EXPECT_EQ((std::vector<BYTE>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}), netbrisk.LastCall()) << c.name;
    }
}

// The page is given the same run object that the worker executes, and this link lets a run started
// elsewhere update the rows on screen.
TEST_F(OptimizerWindows, ABoostRunRefreshesTheOpenPage)
{
    StatusFile file;
    NetbriskRecorder netbrisk(1, true);
    StatusText status;
    CInternetRun run(&status);
    CInternetOptimizer page(&run);
    RunShown(page, kPageTitle, [&](HWND window) {
        EXPECT_EQ((std::vector<int>(9, 0)), RowPictures(window));
        std::thread boost([&] { run.ExecuteOptimization(); });
        // The worker's text goes through the message-only window of this thread.
        const CString optimized(L"Internet Optimized. Will take effect on System Reboot");
        // Setting the text from the worker waits until this thread handles the message. Joining
        // first would leave both threads waiting for each other.
        windowtests::PumpUntil([&] { return status.Text() == optimized; }, 10000);
        boost.join();
        // Read without another wait: the rows have to be up to date by the time the step has
        // returned.
        EXPECT_EQ((std::vector<int>(9, 1)), RowPictures(window));
    });
}

// The bar shows the share of the nine settings whose status is exactly YES. In the third case that
// is 3 of 9, 300 / 9 cut to 33; the "yes" of row 8 counts for nothing.
TEST_F(OptimizerWindows, DetailsShowTheStatusAndTheShareTuned)
{
    struct Case {
        std::array<LPCWSTR, kInternetSettingCount> statuses;
        std::vector<int> pictures;
        int percent;
    } cases[] = {
        {{}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES", L"YES"}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 100},
        {{L"YES", L"NO", L"YES", L"NO", L"YES", nullptr, nullptr, nullptr, L"yes"}, {1, 2, 1, 2, 1, 0, 0, 0, 0}, 33},
    };
    for (const Case& c : cases) {
        StatusFile file(c.statuses);
        CInternetOptimizerDetails details;
        RunShown(details, kDetailsTitle, [&](HWND window) {
            EXPECT_EQ(c.pictures, RowPictures(window));
            EXPECT_EQ(c.percent, ::SendDlgItemMessageW(window, IDC_IOD_BAR, PBM_GETPOS, 0, 0));
            PressKey(window, VK_ESCAPE);
            EXPECT_TRUE(::IsWindowVisible(window));
        });
    }
}
