// The values a save writes for a choice and a moment, the clock text of the
// current selection, the stored frequency read back, and the schedule key
// admitted from the settings file.
#include "suite/modules/scheduler/ScheduleValues.h"
#include <gtest/gtest.h>

namespace {

using namespace suite::schedule;

// Gives a moment at second 0. The weekday is taken as passed, not derived from the date, and
// TimingFor compares it with the chosen weekday, so a case has to name the one that belongs to its
// date.
SYSTEMTIME At(int year, int month, int day, int weekday, int hour, int minute)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wDayOfWeek = static_cast<WORD>(weekday);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    return time;
}

// The cases fill Choice by position: frequency, then the weekday, hours and minutes list
// positions, then hour and minute. {kHourly, 0, 4, 0, 0, 0} is therefore hours position 4, the
// entry "5".
struct TimingCase {
    const char* what;
    Choice choice;
    SYSTEMTIME now;
    DWORD day, hoursOrMins;
    const wchar_t *time, *next, *lastScanDate;
};

// The rows sit on the edges of the rules. Daily 14:30 saved at 14:30 leaves LastScanDate empty,
// because the chosen time is taken at second 59. One hour from 23:45 on 31 December carries into
// 2027, and 60 minutes from 23:30 on 28 February 2026 reach 1 March, as that year has no 29th.
TEST(ScheduleValues, EachFrequencyWritesItsDayIntervalTimeNextMomentAndLastScanDate)
{
    // 2026-12-30 is a Wednesday (weekday 3).
    const TimingCase cases[] = {
        {"daily 14:30 saved at 15:00", {kDaily, 0, 0, 0, 14, 30}, At(2026, 12, 30, 3, 15, 0), 8, 0, L"14:30",
         L"15:0:30:12:2026", L"12/30/2026"},
        {"daily 14:30 saved at 14:00", {kDaily, 0, 0, 0, 14, 30}, At(2026, 12, 30, 3, 14, 0), 8, 0, L"14:30",
         L"14:0:30:12:2026", L""},
        {"daily saved within the chosen minute", {kDaily, 0, 0, 0, 14, 30}, At(2026, 12, 30, 3, 14, 30), 8, 0,
         L"14:30", L"14:30:30:12:2026", L""},
        {"weekly Wednesday on a Wednesday after the time", {kWeekly, 3, 0, 0, 9, 0}, At(2026, 12, 30, 3, 10, 0), 4,
         0, L"9:0", L"10:0:30:12:2026", L"12/30/2026"},
        {"weekly Wednesday on a Thursday", {kWeekly, 3, 0, 0, 9, 0}, At(2026, 12, 31, 4, 10, 0), 4, 0, L"9:0",
         L"10:0:31:12:2026", L""},
        {"weekly Saturday", {kWeekly, 6, 0, 0, 7, 5}, At(2026, 12, 30, 3, 10, 0), 7, 0, L"7:5", L"10:0:30:12:2026",
         L""},
        {"hourly 5", {kHourly, 0, 4, 0, 0, 0}, At(2026, 12, 30, 3, 10, 20), 9, 5, L"0:0", L"15:20:30:12:2026", L""},
        {"hourly 1 at 23:45 on 31 December", {kHourly, 0, 0, 0, 8, 15}, At(2026, 12, 31, 4, 23, 45), 9, 1, L"8:15",
         L"0:45:1:1:2027", L""},
        {"minutes 30", {kMinutes, 0, 0, 2, 12, 0}, At(2026, 12, 30, 3, 10, 50), 10, 3, L"12:0", L"11:20:30:12:2026",
         L""},
        {"minutes 60 across midnight", {kMinutes, 0, 0, 5, 0, 0}, At(2026, 2, 28, 6, 23, 30), 10, 6, L"0:0",
         L"0:30:1:3:2026", L""},
    };
    for (const TimingCase& c : cases) {
        // The rows share the same five checks, so the trace is what tells which row failed.
        SCOPED_TRACE(c.what);
        const TimingValues values = TimingFor(c.choice, c.now);
        EXPECT_EQ(c.day, values.day);
        EXPECT_EQ(c.hoursOrMins, values.hoursOrMins);
        EXPECT_EQ(c.time, values.time);
        EXPECT_EQ(c.next, values.nextScheduleTime);
        EXPECT_EQ(c.lastScanDate, values.lastScanDate);
    }
}

// Hours 0 and 12 both show as 12, one AM and one PM, and have their own branches in ClockText; 11
// and 13 are their neighbours on the plain paths.
TEST(ScheduleValues, TheClockTextHasTwelveHoursAndNoLeadingZeros)
{
    const struct {
        int hour, minute;
        const wchar_t* text;
    } cases[] = {{0, 7, L"12:7 AM, "}, {12, 0, L"12:0 PM, "}, {13, 5, L"1:5 PM, "},
                 {11, 59, L"11:59 AM, "}, {23, 0, L"11:0 PM, "}, {1, 0, L"1:0 AM, "}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, ClockText(c.hour, c.minute)) << c.hour << ":" << c.minute;
}

// Days 0 and 11 lie just outside the codes 1 to 10. The intervals 24 and 6 are the last entries of
// their lists and give positions 23 and 5.
TEST(ScheduleValues, TheStoredDayGivesTheFrequencyAndListPosition)
{
    const struct {
        DWORD day, hoursOrMins;
        bool known;
        Frequency frequency;
        int position;
    } cases[] = {{8, 0, true, kDaily, 0},  {1, 0, true, kWeekly, 0},  {4, 0, true, kWeekly, 3},
                 {7, 0, true, kWeekly, 6}, {9, 5, true, kHourly, 4},  {9, 24, true, kHourly, 23},
                 {10, 3, true, kMinutes, 2}, {10, 6, true, kMinutes, 5}, {0, 0, false, kDaily, 0},
                 {11, 1, false, kDaily, 0}};
    for (const auto& c : cases) {
        StoredFrequency stored;
        ASSERT_EQ(c.known, FrequencyOfStored(c.day, c.hoursOrMins, stored)) << c.day;
        // A refused day leaves stored untouched, so its fields say nothing about that row.
        if (c.known) {
            EXPECT_EQ(c.frequency, stored.frequency) << c.day;
            EXPECT_EQ(c.position, stored.position) << c.day;
        }
    }
}

// The second row differs from the product key in letter case alone: steps are compared in lower
// case, yet the key comes back in its own spelling.
TEST(ScheduleValues, OnlyAKeyBelowTheProductsOwnKeyIsAdmitted)
{
    const wchar_t product[] = L"SOFTWARE\\Ardentis";
    const struct {
        const wchar_t* key;
        bool admitted;
    } cases[] = {
        {L"SOFTWARE\\Ardentis\\ADTSchedule", true},
        {L"software\\ardentis\\Schedule\\Jobs", true},
        {L"SOFTWARE\\Ardentis", false},
        {L"SOFTWARE\\ArdentisOther\\ADTSchedule", false},
        {L"SOFTWARE\\Ardentis\\..\\Microsoft", false},
        {L"SOFTWARE\\Ardentis\\.\\ADTSchedule", false},
        {L"SOFTWARE\\Ardentis\\\\ADTSchedule", false},
        {L"SYSTEM\\CurrentControlSet\\Services", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.admitted ? std::wstring(c.key) : L"", AdmittedScheduleKey(c.key, product));
    // The product key has to qualify too. One outside SOFTWARE admits nothing below it, and
    // SOFTWARE alone has one step where two are needed.
    EXPECT_EQ(L"", AdmittedScheduleKey(L"SYSTEM\\Setup\\Schedule", L"SYSTEM\\Setup"));
    EXPECT_EQ(L"", AdmittedScheduleKey(L"SOFTWARE\\Schedule", L"SOFTWARE"));
}

} // namespace
