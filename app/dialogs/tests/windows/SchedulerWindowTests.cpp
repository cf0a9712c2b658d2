// The scheduler dialog run modally and driven through its messages: what it
// shows for a stored schedule and a plan, what Set stores, that Cancel and an
// unticked module leave no record, and Cancel Schedule.
#include "app/dialogs/SchedulerDlg.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/WindowDriving.h"
#include "resources/AppDialogIds.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <commctrl.h>

using namespace testsupport;
using namespace windowdriving;

namespace {

constexpr LPCWSTR kTitle = L"Scheduler";

// Points the dialog and a record at the same scratch key, so a test can prepare a schedule before
// the dialog opens and read what it stored after it ends.
class SchedulerWindow : public ::testing::Test {
protected:
    void SetUp() override { PrepareWindows(); }
    ScratchRegKey scratch{HKEY_LOCAL_MACHINE};
    CString Key() const { return scratch.Sub(L"Schedule_Info"); }
    CScheduleRecord Record() const { return CScheduleRecord(Key()); }
    // Leaves a schedule of every 5 hours with the IO module off, so that a later click on that
    // module has a 0 to turn into 1.
    void StoreHourly5()
    {
        SchedulePlan plan;
        plan.kind = ScheduleKind::Hourly;
        plan.interval = 5;
        plan.modules.io = false;
        ASSERT_TRUE(Record().Write(ComposeScheduleRecord(plan, CTime(2013, 5, 14, 9, 0, 0))));
    }
};

// Sends the command a button would send to its dialog. The call returns after the handler has run,
// so the next line can check the effect at once.
void Click(HWND window, int id)
{
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(window, id));
}

void SetPickerTime(HWND window, int hour, int minute)
{
    // Starts from the current local time because the picker takes a whole date; only the time of
    // day matters to the tests.
    SYSTEMTIME time{};
    ::GetLocalTime(&time);
    time.wHour = WORD(hour);
    time.wMinute = WORD(minute);
    time.wSecond = 0;
    HWND picker = ::GetDlgItem(window, IDC_SCHED_TIME);
    ::SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&time);
    // The change notification is sent by hand, so the dialog hears of the new time whether or not
    // the control reports a change made by a message.
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = picker;
    change.nmhdr.idFrom = IDC_SCHED_TIME;
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.st = time;
    ::SendMessageW(window, WM_NOTIFY, IDC_SCHED_TIME, (LPARAM)&change);
}

// CB_SETCURSEL does not make the list send CBN_SELCHANGE, so the notification follows by hand;
// without it the dialog would not learn of the choice.
void Select(HWND window, int list, int index)
{
    ::SendDlgItemMessageW(window, list, CB_SETCURSEL, index, 0);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), (LPARAM)::GetDlgItem(window, list));
}

// The kind button that shows the selected picture while the other three show
// one other picture; -1 otherwise.
int KindButtonShownSelected(HWND window)
{
    // The order fixes the numbers the tests compare with: 0 daily, 1 weekly, 2 hourly, 3 minutes.
    const int ids[] = {IDC_SCHED_DAILY, IDC_SCHED_WEEKLY, IDC_SCHED_HOURLY, IDC_SCHED_MINUTES};
    COLORREF centre[4];
    for (int i = 0; i < 4; ++i) {
        CRect place = PlaceOf(window, ids[i]);
        centre[i] = PixelAt(window, {place.CenterPoint().x, place.CenterPoint().y});
    }
    for (int i = 0; i < 4; ++i) {
        // The next button, wrapping round after the last, gives the colour the other three must
        // share. With colours A B A A, button 0 is compared with B and only one other matches;
        // button 1 is compared with A and all three match, so 1 is returned. Four equal colours,
        // as before the pictures are drawn, give -1.
        const COLORREF other = centre[(i + 1) % 4];
        int same = 0;
        for (int j = 0; j < 4; ++j)
            same += j != i && centre[j] == other;
        if (centre[i] != other && same == 3)
            return i;
    }
    return -1;
}

// The same once the buttons are drawn (they paint after the dialog shows, one
// after the other): the answer of two looks in a row.
int SelectedKindButton(HWND window)
{
    // Differs from each result of a look, so the first look cannot count as a repeated one.
    int last = -2;
    // Sixty looks with 50 milliseconds between them allow about three seconds for the drawing.
    for (int i = 0; i < 60; ++i) {
        const int now = KindButtonShownSelected(window);
        // A single look could fall between two buttons being drawn and name the wrong one, so an
        // answer counts only when the look before gave the same.
        if (now >= 0 && now == last)
            return now;
        last = now;
        ::Sleep(50);
    }
    return -1;
}

CString Details(HWND window) { return TextOf(window, IDC_SCHED_DETAILS); }

} // namespace

TEST_F(SchedulerWindow, SetStoresTheWholeRecordOfTheChosenPlan)
{
    CSchedulerDlg dialog(nullptr, Key());
    // The clock is replaced before the dialog runs, so the stored moments are known in advance.
    dialog.m_clock = [] { return CTime(2013, 5, 14, 9, 0, 0); };
    INT_PTR result = RunShown(dialog, kTitle, [&](HWND window) {
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, IDC_SCHED_CANCEL_SCHEDULE)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDC_SCHED_SET)));
        EXPECT_EQ(0, SelectedKindButton(window)) << "Daily at first";
        // The detour over Hourly checks that the last kind chosen wins and leaves no interval
        // behind: the record below must have 0 in HoursOrMins.
        Click(window, IDC_SCHED_HOURLY);
        SetPickerTime(window, 7, 30);
        Click(window, IDC_SCHED_DAILY);
        // All modules start chosen, so one click takes PC out.
        Click(window, IDC_SCHED_PC);
        EXPECT_FALSE(scratch.Exists(L"Schedule_Info")) << "a module choice waits for Set";
        EXPECT_EQ(CString(L"Current Selections :\n\nScan Time : Daily - 7:30 AM"), Details(window));
        Click(window, IDC_SCHED_SET);
    });
    EXPECT_EQ(IDOK, result);
    ScheduleRecordValues values;
    ASSERT_TRUE(Record().Read(values));
    EXPECT_TRUE(values.modules.rc && !values.modules.pc && values.modules.io && values.modules.ro);
    EXPECT_EQ(8u, values.day) << "Hourly then Daily saves a daily schedule";
    EXPECT_EQ(0u, values.hoursOrMins);
    EXPECT_STREQ(L"7:30", values.time);
    EXPECT_STREQ(L"9:0:14:5:2013", values.nextScheduleTime);
    // The chosen 7:30 lies before the clock's 9:00, so today's run counts as done.
    EXPECT_STREQ(L"5/14/2013", values.lastScanDate);
}

TEST_F(SchedulerWindow, PlansOfEachKindAreDescribedAndStored)
{
    const struct {
        const char* what;
        // The index is a position from 0, not the stored number. In the weekday list 3 is
        // Wednesday, stored as day 4; in the hours list 2 is 3 hours; in the list of tens of
        // minutes 2 is 30 minutes, stored as 3.
        int kindButton, list, index;
        LPCWSTR text;
        DWORD day, hoursOrMins;
        LPCWSTR next;
    } cases[] = {
        {"weekly Wednesday", IDC_SCHED_WEEKLY, IDC_SCHED_WEEKDAY, 3,
         L"Current Selections :\n\nScan Time : Wednesday - 12:05 AM", 4, 0, L"22:15:31:12:2013"},
        {"hourly 3", IDC_SCHED_HOURLY, IDC_SCHED_HOURS, 2, L"Current Selections :\n\nScan Time : After every 3 hour",
         9, 3, L"1:15:1:1:2014"},
        {"minutes 30", IDC_SCHED_MINUTES, IDC_SCHED_TENS_OF_MINUTES, 2,
         L"Current Selections :\n\nScan Time : After every 30 minutes", 10, 3, L"22:45:31:12:2013"},
    };
    for (const auto& c : cases) {
        // The record of the row before has to go first: with a stored schedule the dialog would
        // open with Set disabled.
        CScheduleRecord(Key()).Remove();
        CSchedulerDlg dialog(nullptr, Key());
        // A moment late on the last day of the year makes the hourly row carry over into the next
        // one: 22:15 plus 3 hours is 1:15 on 1 January 2014.
        dialog.m_clock = [] { return CTime(2013, 12, 31, 22, 15, 0); };
        INT_PTR result = RunShown(dialog, kTitle, [&](HWND window) {
            SetPickerTime(window, 0, 5);
            Click(window, c.kindButton);
            Select(window, c.list, c.index);
            EXPECT_EQ(CString(c.text), Details(window)) << c.what;
            Click(window, IDC_SCHED_SET);
        });
        EXPECT_EQ(IDOK, result) << c.what;
        ScheduleRecordValues values;
        ASSERT_TRUE(Record().Read(values)) << c.what;
        EXPECT_EQ(c.day, values.day) << c.what;
        EXPECT_EQ(c.hoursOrMins, values.hoursOrMins) << c.what;
        EXPECT_STREQ(L"0:5", values.time) << c.what;
        EXPECT_STREQ(c.next, values.nextScheduleTime) << c.what;
        // Empty in all three rows although 0:05 is long past at 22:15: the weekly row is for
        // Wednesday and the clock stands on a Tuesday, and the two interval kinds record no scan
        // date.
        EXPECT_STREQ(L"", values.lastScanDate) << c.what;
    }
}

TEST_F(SchedulerWindow, AWeeklyScheduleOnItsDayAfterItsTimeCountsAsRunToday)
{
    // 31 December 2013 was a Tuesday.
    CSchedulerDlg dialog(nullptr, Key());
    dialog.m_clock = [] { return CTime(2013, 12, 31, 22, 15, 0); };
    RunShown(dialog, kTitle, [&](HWND window) {
        SetPickerTime(window, 0, 5);
        Click(window, IDC_SCHED_WEEKLY);
        // Position 2 is Tuesday, the weekday of the clock, and is stored as day 3.
        Select(window, IDC_SCHED_WEEKDAY, 2);
        Click(window, IDC_SCHED_SET);
    });
    ScheduleRecordValues values;
    ASSERT_TRUE(Record().Read(values));
    EXPECT_EQ(3u, values.day);
    EXPECT_STREQ(L"12/31/2013", values.lastScanDate);
}

TEST_F(SchedulerWindow, AnEmptyKeyOrLeftModuleValuesAreNoStoredSchedule)
{
    // The installer makes the key empty; an earlier version left module values alone.
    for (bool leftValues : {false, true}) {
        CScheduleRecord(Key()).Remove();
        // Writing an unrelated value creates the key without anything that makes a schedule.
        scratch.SetString(L"Schedule_Info", L"Other", L"");
        if (leftValues)
            scratch.SetDword(L"Schedule_Info", L"RC", 0);
        CSchedulerDlg dialog(nullptr, Key());
        dialog.m_clock = [] { return CTime(2013, 5, 14, 9, 0, 0); };
        INT_PTR result = RunShown(dialog, kTitle, [&](HWND window) {
            // The dialog must open as for a new plan: Set can be used, there is nothing to cancel,
            // and the text describes selections instead of a stored schedule.
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDC_SCHED_SET))) << leftValues;
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, IDC_SCHED_CANCEL_SCHEDULE))) << leftValues;
            EXPECT_TRUE(Details(window).Find(L"Current Selections :") == 0) << leftValues;
            Click(window, IDC_SCHED_SET);
        });
        EXPECT_EQ(IDOK, result) << leftValues;
        ScheduleRecordValues values;
        ASSERT_TRUE(Record().Read(values));
        // The left RC value of 0 must not carry over into the new plan; it is overwritten when Set
        // stores the whole record.
        EXPECT_TRUE(values.modules.rc && values.modules.pc && values.modules.io && values.modules.ro)
            << "all four chosen: " << leftValues;
        EXPECT_EQ(8u, values.day);
    }
}

TEST_F(SchedulerWindow, CancelAndNoModuleLeaveNoRecord)
{
    {
        CSchedulerDlg dialog(nullptr, Key());
        INT_PTR result = RunShown(dialog, kTitle, [&](HWND window) {
            // Unticking a module before cancelling would leave a lone value in the key if the
            // choice were stored at once.
            Click(window, IDC_SCHED_RC);
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_FALSE(scratch.Exists(L"Schedule_Info")) << "Cancel leaves no half record";
    }
    CSchedulerDlg dialog(nullptr, Key());
    INT_PTR result = RunShown(dialog, kTitle, [&](HWND window) {
        // All four start ticked, so one click on each leaves nothing to run.
        for (int id : {IDC_SCHED_RC, IDC_SCHED_PC, IDC_SCHED_IO, IDC_SCHED_RO})
            Click(window, id);
        // Set answers with a message instead of storing, and the dialog has to be closed
        // separately afterwards.
        EXPECT_EQ(CString(L"\n\n\nPlease select atleast one option to schedule!"),
                  PressForMessage(window, IDC_SCHED_SET));
        EXPECT_TRUE(::IsWindow(window)) << "the dialog stays open";
        ::PostMessageW(window, WM_COMMAND, IDC_SCHED_CLOSE, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_FALSE(scratch.Exists(L"Schedule_Info"));
}

TEST_F(SchedulerWindow, AStoredScheduleIsShownAndCancelScheduleRemovesIt)
{
    StoreHourly5();
    CSchedulerDlg dialog(nullptr, Key());
    INT_PTR result = RunShown(dialog, kTitle, [&](HWND window) {
        EXPECT_EQ(CString(L"Scheduled Details: \n\nScan Time  : After every 5 hour"), Details(window));
        // The hours list starts at 1, so position 4 stands for 5 hours.
        EXPECT_EQ(4, (int)::SendDlgItemMessageW(window, IDC_SCHED_HOURS, CB_GETCURSEL, 0, 0)) << "the list shows 5";
        // While a schedule is stored, Set is disabled and Cancel Schedule takes its place;
        // removing the schedule swaps them back, as checked further down.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDC_SCHED_SET)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(window, IDC_SCHED_CANCEL_SCHEDULE)));
        EXPECT_EQ(2, SelectedKindButton(window)) << "the Hourly button shows the stored kind";

        // The module was stored as 0. With a stored schedule the click is written straight to the
        // key, unlike in a new plan, where it waits for Set.
        Click(window, IDC_SCHED_IO);
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(scratch.Read(L"Schedule_Info", L"IO", type, data));
        EXPECT_EQ(1u, *reinterpret_cast<const DWORD*>(data.data())) << "a stored schedule takes a module at once";

        EXPECT_EQ(CString(L"\n\n\nSchedule canceled successfully."),
                  PressForMessage(window, IDC_SCHED_CANCEL_SCHEDULE));
        EXPECT_FALSE(scratch.Exists(L"Schedule_Info"));
        // The dialog stays open after the removal and describes a new plan again.
        EXPECT_TRUE(Details(window).Find(L"Current Selections :\n\n") == 0) << Details(window).GetString();
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDC_SCHED_SET)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window, IDC_SCHED_CANCEL_SCHEDULE)));
        ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    });
    // Ending with cancel afterwards does not bring the removed schedule back or change the result.
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(SchedulerWindow, StoredKindsShowTheirButtonAndText)
{
    const struct {
        DWORD day, hoursOrMins;
        LPCWSTR time;
        // The position of the kind button, in the order KindButtonShownSelected uses.
        int button;
        LPCWSTR text;
    } cases[] = {{8, 0, L"0:5", 0, L"Scheduled Details: \n\nScan Time  : Daily - 12:05 AM"},
                 {4, 0, L"13:40", 1, L"Scheduled Details: \n\nScan Time  : Wednesday - 1:40 PM"},
                 {10, 6, L"9:5", 3, L"Scheduled Details: \n\nScan Time  : After every 60 minutes"}};
    for (const auto& c : cases) {
        ScheduleRecordValues values;
        values.day = c.day;
        values.hoursOrMins = c.hoursOrMins;
        values.time = c.time;
        // Each row writes over the record of the row before, so the key need not be removed in
        // between.
        ASSERT_TRUE(Record().Write(values));
        CSchedulerDlg dialog(nullptr, Key());
        RunShown(dialog, kTitle, [&](HWND window) {
            EXPECT_EQ(CString(c.text), Details(window)) << c.day;
            EXPECT_EQ(c.button, SelectedKindButton(window)) << c.day;
            ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
    }
}
