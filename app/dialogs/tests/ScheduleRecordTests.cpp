// The schedule record: the values a saved plan stores, the 12-hour text, and
// the record in the registry (complete or not at all).
#include "app/dialogs/ScheduleRecord.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// PrintToString turns the wide text into a narrow, quoted form that a failure message can stream.
std::string Narrow(const CString& text) { return testing::PrintToString(std::wstring(text.GetString())); }

// Weekday counts from 0 for Sunday. The interval is in hours for an hourly plan but in tens of
// minutes for a minutes plan, so 3 means 30 minutes there. The modules keep the defaults of
// SchedulePlan.
SchedulePlan Plan(ScheduleKind kind, int hour, int minute, int weekday = 0, int interval = 1)
{
    SchedulePlan plan;
    plan.kind = kind;
    plan.hour = hour;
    plan.minute = minute;
    plan.weekday = weekday;
    plan.interval = interval;
    return plan;
}

} // namespace

// Each row composes a record for a fixed moment, so nothing here depends on the real clock or
// touches the registry.
TEST(ScheduleRecord, ValuesOfSavedPlans)
{
    // 13 May 2013 was a Monday.
    const struct {
        const char* what;
        SchedulePlan plan;
        CTime now;
        // Day holds the weekday plus one (1 to 7), 8 for daily, 9 for hourly and 10 for minutes.
        // The second number repeats the interval for the last two kinds and is 0 for the others.
        DWORD day, hoursOrMins;
        // None of these texts pads with zeros: 9:05 is stored as "9:5". The next time reads
        // hour:minute:day:month:year. It is the moment of saving for daily and weekly plans, and
        // that moment plus the interval otherwise: 31 December 22:15 plus 3 hours gives
        // "1:15:1:1:2014". The last scan date is filled only when a daily or weekly time has
        // already passed on a day it applies to; saving at the very minute does not count as
        // passed.
        LPCWSTR time, next, lastScan;
    } cases[] = {
        {"daily 07:30 saved at 09:00", Plan(ScheduleKind::Daily, 7, 30), CTime(2013, 5, 14, 9, 0, 0), 8, 0,
         L"7:30", L"9:0:14:5:2013", L"5/14/2013"},
        {"daily 07:30 saved at 06:00", Plan(ScheduleKind::Daily, 7, 30), CTime(2013, 5, 14, 6, 0, 0), 8, 0,
         L"7:30", L"6:0:14:5:2013", L""},
        {"daily at the very minute", Plan(ScheduleKind::Daily, 9, 0), CTime(2013, 5, 14, 9, 0, 0), 8, 0,
         L"9:0", L"9:0:14:5:2013", L""},
        {"weekly Tuesday on a Monday", Plan(ScheduleKind::Weekly, 7, 30, 2), CTime(2013, 5, 13, 9, 0, 0), 3, 0,
         L"7:30", L"9:0:13:5:2013", L""},
        {"weekly Monday on a Monday after its time", Plan(ScheduleKind::Weekly, 7, 30, 1),
         CTime(2013, 5, 13, 9, 0, 0), 2, 0, L"7:30", L"9:0:13:5:2013", L"5/13/2013"},
        {"weekly Saturday", Plan(ScheduleKind::Weekly, 9, 5, 6), CTime(2013, 5, 13, 9, 0, 0), 7, 0,
         L"9:5", L"9:0:13:5:2013", L""},
        {"hourly 3 over the new year", Plan(ScheduleKind::Hourly, 22, 15, 0, 3), CTime(2013, 12, 31, 22, 15, 0), 9,
         3, L"22:15", L"1:15:1:1:2014", L""},
        {"hourly 24", Plan(ScheduleKind::Hourly, 0, 5, 0, 24), CTime(2013, 5, 14, 9, 0, 7), 9, 24, L"0:5",
         L"9:0:15:5:2013", L""},
        {"minutes 30", Plan(ScheduleKind::Minutes, 8, 0, 0, 3), CTime(2013, 5, 14, 23, 45, 0), 10, 3, L"8:0",
         L"0:15:15:5:2013", L""},
    };
    for (const auto& c : cases) {
        // The seconds of the moment are dropped: the hourly 24 row saves at 9:00:07 and still
        // gives "9:0" on the next day.
        const ScheduleRecordValues values = ComposeScheduleRecord(c.plan, c.now);
        EXPECT_EQ(c.day, values.day) << c.what;
        EXPECT_EQ(c.hoursOrMins, values.hoursOrMins) << c.what;
        EXPECT_STREQ(c.time, values.time) << c.what;
        EXPECT_STREQ(c.next, values.nextScheduleTime) << c.what;
        EXPECT_STREQ(c.lastScan, values.lastScanDate) << c.what;
    }
}

TEST(ScheduleRecord, TwelveHourTexts)
{
    // The edges are the two twelves: hour 0 is 12 AM and hour 12 is 12 PM, while 13 wraps to 1.
    // Minutes are padded to two digits, hours are not.
    const struct {
        int hour, minute;
        LPCWSTR text;
    } cases[] = {{0, 0, L"12:00 AM"}, {0, 5, L"12:05 AM"}, {9, 5, L"9:05 AM"},   {11, 59, L"11:59 AM"},
                 {12, 0, L"12:00 PM"}, {13, 40, L"1:40 PM"}, {23, 59, L"11:59 PM"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, TimeIn12HourFormat(c.hour, c.minute)) << c.hour << ":" << c.minute;
}

TEST(ScheduleRecord, TimeTextParsedAsTheReadersDo)
{
    // Spaces around the numbers are skipped, text that is no number counts as 0, and a missing
    // minute is 0, so "12" means 12:00.
    const struct {
        LPCWSTR text;
        int hour, minute;
    } cases[] = {{L"9:5", 9, 5}, {L"23:59", 23, 59}, {L" 7 : 30 ", 7, 30}, {L"x:y", 0, 0}, {L"", 0, 0},
                 {L"12", 12, 0}};
    for (const auto& c : cases) {
        // Neither -1 is an expected result, so a parse that leaves a number unset fails, even for
        // the empty text.
        int hour = -1, minute = -1;
        ParseScheduleTime(c.text, hour, minute);
        EXPECT_EQ(c.hour, hour) << Narrow(c.text);
        EXPECT_EQ(c.minute, minute) << Narrow(c.text);
    }
}

TEST(ScheduleRecord, NextScheduleTimeReadBack)
{
    // Each refused row but the empty one breaks one rule: four fields instead of five, or a year,
    // month, day, hour or minute out of range. Year 1900 is refused although its other fields are
    // in range.
    const struct {
        LPCWSTR text;
        bool valid;
        CTime moment;
    } cases[] = {
        {L"14:5:7:3:2013", true, CTime(2013, 3, 7, 14, 5, 0)},
        {L" 0 : 0 : 1 : 1 : 2014 ", true, CTime(2014, 1, 1, 0, 0, 0)},
        {L"23:59:31:12:2037", true, CTime(2037, 12, 31, 23, 59, 0)},
        {L"23:59:31:12:1900", false, CTime()},
        {L"", false, CTime()},
        {L"14:5:7:3", false, CTime()},
        {L"14:5:7:3:1899", false, CTime()},
        {L"14:5:7:0:2013", false, CTime()},
        {L"14:5:7:13:2013", false, CTime()},
        {L"14:5:0:3:2013", false, CTime()},
        {L"14:5:32:3:2013", false, CTime()},
        {L"24:5:7:3:2013", false, CTime()},
        {L"14:60:7:3:2013", false, CTime()},
    };
    for (const auto& c : cases) {
        CTime moment;
        EXPECT_EQ(c.valid, ParseNextScheduleTime(c.text, moment)) << Narrow(c.text);
        // A refused text promises nothing about the moment, so only accepted ones are compared and
        // written back.
        if (c.valid) {
            EXPECT_EQ(c.moment.GetTime(), moment.GetTime()) << Narrow(c.text);
            CString written(c.text);
            // The writer puts no spaces between the fields, so the ones the parser tolerates are
            // taken out before comparing.
            written.Remove(L' ');
            EXPECT_STREQ(written, NextScheduleTimeText(moment)) << "the same text written back";
        }
    }
    EXPECT_STREQ(L"3/7/2013", ScanDateText(CTime(2013, 3, 7, 9, 0, 0)));
}

TEST(ScheduleRecord, StoredKindsComeBackFromDay)
{
    // Days 1 to 7 come back as weekdays 0 to 6, so 7 is Saturday. The interval is taken from the
    // second number for days 9 and 10 only. Days 0 and 11 are unknown and must leave the plan as a
    // new one: daily, weekday 0, interval 1.
    const struct {
        DWORD day, hoursOrMins;
        bool known;
        ScheduleKind kind;
        int weekday, interval;
    } cases[] = {{1, 0, true, ScheduleKind::Weekly, 0, 1}, {7, 0, true, ScheduleKind::Weekly, 6, 1},
                 {8, 0, true, ScheduleKind::Daily, 0, 1},  {9, 5, true, ScheduleKind::Hourly, 0, 5},
                 {10, 3, true, ScheduleKind::Minutes, 0, 3}, {0, 0, false, ScheduleKind::Daily, 0, 1},
                 {11, 0, false, ScheduleKind::Daily, 0, 1}};
    for (const auto& c : cases) {
        SchedulePlan plan;
        EXPECT_EQ(c.known, ScheduleKindOfDay(c.day, c.hoursOrMins, plan)) << c.day;
        EXPECT_EQ(c.kind, plan.kind) << c.day;
        EXPECT_EQ(c.weekday, plan.weekday) << c.day;
        EXPECT_EQ(c.interval, plan.interval) << c.day;
    }
}

TEST(ScheduleRecord, WritesAllNineValuesAndRemovesTheKey)
{
    // The record works below a scratch key, so the test does not touch a real schedule.
    ScratchRegKey scratch(HKEY_LOCAL_MACHINE);
    const CString keyPath = scratch.Sub(L"Schedule_Info");
    CScheduleRecord record(keyPath);
    EXPECT_FALSE(record.KeyExists());
    EXPECT_FALSE(record.IsStored());
    ScheduleModules modules;
    // The result tells that nothing was read, while the modules still come out as all chosen; a
    // caller can use them without a key.
    EXPECT_FALSE(record.ReadModules(modules));
    EXPECT_TRUE(modules.rc && modules.pc && modules.io && modules.ro) << "no key: all four chosen";

    SchedulePlan plan = Plan(ScheduleKind::Hourly, 22, 15, 0, 3);
    // One module is switched off so that a stored 0 is checked among the ones, which would show
    // modules written under each other's names.
    plan.modules.pc = false;
    ASSERT_TRUE(record.Write(ComposeScheduleRecord(plan, CTime(2013, 12, 31, 22, 15, 0))));
    EXPECT_TRUE(record.IsStored());
    const struct {
        LPCWSTR name;
        DWORD number;
    } numbers[] = {{L"RC", 1}, {L"PC", 0}, {L"IO", 1}, {L"RO", 1}, {L"Day", 9}, {L"HoursOrMins", 3}};
    for (const auto& n : numbers) {
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(scratch.Read(L"Schedule_Info", n.name, type, data)) << Narrow(n.name);
        EXPECT_EQ(DWORD(REG_DWORD), type) << Narrow(n.name);
        // The size is asserted before the bytes are read as a DWORD, so short data ends the test
        // instead of being read past its end.
        ASSERT_EQ(4u, data.size()) << Narrow(n.name);
        EXPECT_EQ(n.number, *reinterpret_cast<const DWORD*>(data.data())) << Narrow(n.name);
    }
    const struct {
        // The empty LastScanDate still has to exist as a string value; an absent value would fail
        // the read below.
        LPCWSTR name, text;
    } texts[] = {{L"Time", L"22:15"}, {L"NextScheduleTime", L"1:15:1:1:2014"}, {L"LastScanDate", L""}};
    for (const auto& t : texts) {
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(scratch.Read(L"Schedule_Info", t.name, type, data)) << Narrow(t.name);
        EXPECT_EQ(DWORD(REG_SZ), type) << Narrow(t.name);
        EXPECT_STREQ(t.text, reinterpret_cast<LPCWSTR>(data.data())) << Narrow(t.name);
    }
    // Reading back through the record shows that the reader and the writer agree on names and
    // types, beyond the raw values checked above.
    ScheduleRecordValues back;
    ASSERT_TRUE(record.Read(back));
    EXPECT_FALSE(back.modules.pc);
    EXPECT_EQ(9u, back.day);

    ASSERT_TRUE(record.Remove());
    EXPECT_FALSE(scratch.Exists(L"Schedule_Info"));
}

TEST(ScheduleRecord, AKeyWithoutDayOrTimeIsNoStoredSchedule)
{
    // The values are added one at a time to find the point where the key becomes a schedule: RC
    // alone is not enough, nor is Day without Time, but Day and Time together are, even with the
    // other values missing.
    ScratchRegKey scratch(HKEY_LOCAL_MACHINE);
    CScheduleRecord record(scratch.Sub(L"Schedule_Info"));
    scratch.SetDword(L"Schedule_Info", L"RC", 0);
    EXPECT_TRUE(record.KeyExists());
    EXPECT_FALSE(record.IsStored());
    scratch.SetDword(L"Schedule_Info", L"Day", 8);
    EXPECT_FALSE(record.IsStored()) << "Day without Time";
    scratch.SetString(L"Schedule_Info", L"Time", L"7:30");
    EXPECT_TRUE(record.IsStored());
}
