// CTime and CTimeSpan. The tests hold in any time zone: local parts are
// checked against each other and against Win32's own zone conversion.
#include "classlib/Afx.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// 2013-07-04 09:05:31 UTC.
constexpr __time64_t IndependenceMorning = 1372928731;

// The day of the week and the milliseconds stay 0 whatever the date, so a CTime made from this
// must not depend on wDayOfWeek.
SYSTEMTIME MakeSystemTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

} // namespace

TEST(CTime, FromPartsReadsThemBackInLocalTime)
{
    // dayOfWeek counts from Sunday as 1, so Thursday, 4 July 2013, is 5. This differs from tm and
    // SYSTEMTIME, which count Sunday as 0.
    struct Case { int year, month, day, hour, minute, second, dayOfWeek; LPCWSTR text; };
    const Case cases[] = {
        {2013, 7, 4, 9, 5, 31, 5, L"07/04/13 09:05:31"},
        {1999, 12, 31, 23, 59, 59, 6, L"12/31/99 23:59:59"},
        {2000, 2, 29, 12, 0, 0, 3, L"02/29/00 12:00:00"},
        {2038, 1, 19, 3, 14, 8, 3, L"01/19/38 03:14:08"},  // past the 32-bit time_t
    };
    for (const Case& c : cases) {
        CTime time(c.year, c.month, c.day, c.hour, c.minute, c.second);
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " = " << time.GetTime());
        EXPECT_STREQ(c.text, time.Format(L"%m/%d/%y %H:%M:%S"));
        EXPECT_EQ(c.year, time.GetYear());
        EXPECT_EQ(c.month, time.GetMonth());
        EXPECT_EQ(c.day, time.GetDay());
        EXPECT_EQ(c.hour, time.GetHour());
        EXPECT_EQ(c.minute, time.GetMinute());
        EXPECT_EQ(c.second, time.GetSecond());
        EXPECT_EQ(c.dayOfWeek, time.GetDayOfWeek());
        // The same parts given as a SYSTEMTIME must lead to the same local text as the six
        // separate numbers.
        EXPECT_STREQ(c.text, CTime(MakeSystemTime(c.year, c.month, c.day, c.hour, c.minute, c.second)).Format(L"%m/%d/%y %H:%M:%S"));
    }
}

TEST(CTime, LocalConversionsAgreeWithTheWin32TimeZone)
{
    SYSTEMTIME utc = MakeSystemTime(2013, 7, 4, 9, 5, 31);
    SYSTEMTIME local;
    // A null zone means the machine's current one. Turning the UTC parts into local ones here and
    // having CTime turn them back must end at the known count of seconds, whatever the zone.
    ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
    CTime fromLocal(local);
    EXPECT_EQ(IndependenceMorning, fromLocal.GetTime());

    SYSTEMTIME back;
    ASSERT_TRUE(fromLocal.GetAsSystemTime(back));
    EXPECT_EQ(local.wYear, back.wYear);
    EXPECT_EQ(local.wMonth, back.wMonth);
    EXPECT_EQ(local.wDay, back.wDay);
    EXPECT_EQ(local.wDayOfWeek, back.wDayOfWeek);
    EXPECT_EQ(local.wHour, back.wHour);
    EXPECT_EQ(local.wMinute, back.wMinute);
    EXPECT_EQ(local.wSecond, back.wSecond);
    // CTime counts whole seconds, so there is no fraction to give back.
    EXPECT_EQ(0, back.wMilliseconds);

    EXPECT_STREQ(L"07/04/13 09:05:31 Thursday", CTime(IndependenceMorning).FormatGmt(L"%m/%d/%y %H:%M:%S %A"));
    tm gmt;
    ASSERT_NE(nullptr, CTime(IndependenceMorning).GetGmtTm(&gmt));
    // tm counts years from 1900, so 2013 is 113. Its day of the year starts at 0: the six months
    // before July 2013 have 181 days, and 181 + 3 = 184.
    EXPECT_EQ(113, gmt.tm_year);
    EXPECT_EQ(184, gmt.tm_yday);

    // FileTimeToLocalFileTime applies today's bias to any date, so only the
    // present moment is sure to come back.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // The two clock readings are taken at slightly different moments and cut to whole seconds, so
    // a difference of up to 2 is allowed.
    EXPECT_LE(std::abs(CTime(now).GetTime() - CTime::GetCurrentTime().GetTime()), 2);
}

TEST(CTime, MomentsTheRunTimeCannotHoldGiveMinusOneOrZero)
{
    // June is months away from either end of the range, so no time zone offset can carry these
    // dates back inside it.
    EXPECT_EQ(-1, CTime(1969, 6, 1, 0, 0, 0).GetTime()) << "before 1970";
    EXPECT_EQ(-1, CTime(3001, 6, 1, 0, 0, 0).GetTime()) << "after 3000";
    // Unlike the constructor from separate numbers, the one from a SYSTEMTIME gives 0 and not -1
    // here.
    EXPECT_EQ(0, CTime(MakeSystemTime(1899, 12, 31, 0, 0, 0)).GetTime()) << "a SYSTEMTIME before 1900";
    tm parts;
    // A CTime of -1 has no local parts: the tm pointer comes back null and the formatted text is
    // empty, so callers must check for null.
    EXPECT_EQ(nullptr, CTime(-1).GetLocalTm(&parts));
    EXPECT_STREQ(L"", CTime(-1).Format(L"%Y"));
}

TEST(CTime, AddsAndSubtractsSpans)
{
    CTime start(2013, 7, 4, 9, 5, 31);
    // A day and 2:03:04 after 09:05:31 on 4 July is 11:08:35 on 5 July. Spans are plain seconds,
    // so the local text matches only while the zone's offset stays the same between the two.
    CTime later = start + CTimeSpan(1, 2, 3, 4);
    EXPECT_STREQ(L"07/05/13 11:08:35", later.Format(L"%m/%d/%y %H:%M:%S"));
    EXPECT_EQ(CTimeSpan(1, 2, 3, 4), later - start);
    EXPECT_EQ(start, later - CTimeSpan(1, 2, 3, 4));
    EXPECT_LT(start, later);
    EXPECT_GT(later, start);
    EXPECT_NE(start, later);

    CTime moving = start;
    // 90 seconds are 1 minute 30, so 09:05:31 becomes 09:07:01. Taking off the same length written
    // as 1 minute and 30 seconds must lead back to the start.
    moving += CTimeSpan(0, 0, 0, 90);
    EXPECT_STREQ(L"09:07:01", moving.Format(L"%H:%M:%S"));
    moving -= CTimeSpan(0, 0, 1, 30);
    EXPECT_EQ(start, moving);
}

TEST(CTimeSpan, SplitsIntoDaysHoursMinutesSeconds)
{
    // The first four numbers are what is left over in each unit, the totals the whole span in one
    // unit. For 3 days 4:05:06 the total hours are 3 * 24 + 4 = 76 and the total minutes 76 * 60 +
    // 5 = 4565. Parts over their range carry upwards, and a negative span is cut towards zero:
    // -93784 seconds give -26 hours, not -27.
    struct Case { CTimeSpan span; LONGLONG days; LONG hours, minutes, seconds; LONGLONG totalHours, totalMinutes, totalSeconds; };
    const Case cases[] = {
        {CTimeSpan(3, 4, 5, 6), 3, 4, 5, 6, 76, 4565, 273906},
        {CTimeSpan(0, 25, 61, 61), 1, 2, 2, 1, 26, 1562, 93721},
        {-CTimeSpan(1, 2, 3, 4), -1, -2, -3, -4, -26, -1563, -93784},
        {CTimeSpan(100000, 0, 0, 0), 100000, 0, 0, 0, 2400000, 144000000, 8640000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "span of " << c.span.GetTimeSpan() << " s");
        EXPECT_EQ(c.days, c.span.GetDays());
        EXPECT_EQ(c.hours, c.span.GetHours());
        EXPECT_EQ(c.minutes, c.span.GetMinutes());
        EXPECT_EQ(c.seconds, c.span.GetSeconds());
        EXPECT_EQ(c.totalHours, c.span.GetTotalHours());
        EXPECT_EQ(c.totalMinutes, c.span.GetTotalMinutes());
        EXPECT_EQ(c.totalSeconds, c.span.GetTotalSeconds());
    }

    CTimeSpan span(1, 0, 0, 0);
    span += CTimeSpan(0, 1, 0, 0);
    span -= CTimeSpan(0, 0, 30, 0);
    // 24 hours plus 1 hour less 30 minutes is 24:30, which carries into 1 day and 30 minutes.
    EXPECT_EQ(CTimeSpan(1, 0, 30, 0), span);
    EXPECT_EQ(CTimeSpan(0, 0, 0, 1), CTimeSpan(0, 0, 1, 0) - CTimeSpan(0, 0, 0, 59));
    EXPECT_LT(CTimeSpan(0, 23, 59, 59), CTimeSpan(1, 0, 0, 0));
}

TEST(CTimeSpan, FormatsItsCodes)
{
    struct Case { LPCWSTR format; LPCWSTR text; };
    // Days are written in full and the other parts with two digits. An unknown code such as %X
    // stays as it is, while a single % at the end is dropped.
    const Case cases[] = {
        {L"%D days %H:%M:%S", L"123 days 04:05:06"},
        {L"%H%%", L"04%"},
        {L"%X and %", L"%X and "},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, CTimeSpan(123, 4, 5, 6).Format(c.format)) << "format \"" << c.format << "\"";
}
