// COleDateTime and COleDateTimeSpan over oleaut32's DATE conversions.
#include "classlib/Afx.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

// Named locales for the expected texts, which would otherwise follow the user's default.
const LCID EnglishUs = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
const LCID German = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);

// A DATE counts days, so a second is 1/86400 of one.
constexpr double Second = 1.0 / (24 * 3600);

// The parts as "YYYY-MM-DD hh:mm:ss", or the status when the value is not valid.
std::wstring Parts(const COleDateTime& date)
{
    // An invalid or null value has no parts to print. Showing the status lets one string
    // comparison cover both outcomes, as in the parsing table's "status 1".
    if (date.GetStatus() != COleDateTime::valid)
        return L"status " + std::to_wstring(date.GetStatus());
    CString text;
    text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(),
                date.GetMinute(), date.GetSecond());
    return text.GetString();
}

} // namespace

TEST(COleDateTime, FromPartsHoldsTheOleDate)
{
    struct Case { int year, month, day, hour, minute, second; double date; int dayOfWeek, dayOfYear; };
    // 09:05:31 is 9 * 3600 + 5 * 60 + 31 = 32731 seconds after midnight. Weekdays count from 1 for
    // Sunday, so Thursday is 5. Day 0 is 1899-12-30, and the last two rows are the ends of the
    // range, years 100 and 9999.
    const Case cases[] = {
        {2013, 7, 4, 9, 5, 31, 41459 + 32731 * Second, 5, 185},
        {2012, 2, 29, 0, 0, 0, 40968, 4, 60},
        {2012, 12, 31, 12, 0, 0, 41274.5, 2, 366},
        {1899, 12, 30, 0, 0, 0, 0, 7, 364},
        {1899, 12, 29, 6, 0, 0, -1.25, 6, 363},  // days count back, the time forwards
        {100, 1, 1, 0, 0, 0, -657434, 6, 1},
        {9999, 12, 31, 23, 59, 59, 2958465 + 86399 * Second, 6, 365},
    };
    for (const Case& c : cases) {
        COleDateTime date(c.year, c.month, c.day, c.hour, c.minute, c.second);
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " DATE " << date.m_dt);
        ASSERT_EQ(COleDateTime::valid, date.GetStatus());
        // Fractions of a day are seldom exact in a double, so a hundredth of a second is allowed.
        EXPECT_NEAR(c.date, date.m_dt, Second / 100);
        EXPECT_EQ(c.year, date.GetYear());
        EXPECT_EQ(c.month, date.GetMonth());
        EXPECT_EQ(c.day, date.GetDay());
        EXPECT_EQ(c.hour, date.GetHour());
        EXPECT_EQ(c.minute, date.GetMinute());
        EXPECT_EQ(c.second, date.GetSecond());
        EXPECT_EQ(c.dayOfWeek, date.GetDayOfWeek());
        EXPECT_EQ(c.dayOfYear, date.GetDayOfYear());
    }
}

TEST(COleDateTime, PartsOutOfRangeMakeItInvalid)
{
    struct Case { int year, month, day, hour, minute, second; };
    // Values just outside their limits, among them 29 February of a common year and the years 99
    // and 10000. The year must be checked before it is narrowed to 16 bits, or the last row would
    // pass.
    const Case cases[] = {
        {2013, 2, 29, 0, 0, 0}, {2013, 4, 31, 0, 0, 0}, {2013, 13, 1, 0, 0, 0}, {2013, 0, 1, 0, 0, 0},
        {2013, 7, 0, 0, 0, 0},  {2013, 7, 4, 24, 0, 0}, {2013, 7, 4, 9, 60, 0}, {2013, 7, 4, 9, 5, -1},
        {99, 12, 31, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {67549, 7, 4, 0, 0, 0},  // 67549 is 2013 in a WORD
    };
    for (const Case& c : cases) {
        COleDateTime date;
        EXPECT_EQ(COleDateTime::invalid, date.SetDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second))
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
        // An invalid date answers its getters with error instead of a plausible number, and gives
        // no system time.
        EXPECT_EQ(COleDateTime::error, date.GetYear());
        EXPECT_EQ(COleDateTime::error, date.GetDayOfWeek());
        SYSTEMTIME time;
        EXPECT_FALSE(date.GetAsSystemTime(time));
    }
    COleDateTime date;
    // SetDate and SetTime replace the whole value. The first sets midnight, and the second goes
    // back to day 0, so the 2013 date is lost.
    EXPECT_EQ(COleDateTime::valid, date.SetDate(2013, 7, 4));
    EXPECT_EQ(L"2013-07-04 00:00:00", Parts(date));
    EXPECT_EQ(COleDateTime::valid, date.SetTime(9, 5, 31));
    EXPECT_EQ(L"1899-12-30 09:05:31", Parts(date));
}

TEST(COleDateTime, FormatsStrftimeCodes)
{
    struct Case { COleDateTime date; LPCWSTR format; LPCWSTR text; };
    // Built before the table because the null status is set by a call, not by a constructor
    // argument.
    COleDateTime nullDate;
    nullDate.SetStatus(COleDateTime::null);
    // %w counts from 0 for Sunday and gives 4 for the Thursday that GetDayOfWeek calls 5. The 1899
    // row has a negative DATE, whose fraction still runs forwards. Invalid and null differ: one
    // gives a fixed text, the other an empty one.
    const Case cases[] = {
        {COleDateTime(2013, 7, 4, 9, 5, 31), L"%Y-%m-%d %H:%M:%S", L"2013-07-04 09:05:31"},
        {COleDateTime(2013, 7, 4, 21, 5, 31), L"%A, %B %d, %Y %I %p", L"Thursday, July 04, 2013 09 PM"},
        {COleDateTime(2013, 7, 4, 9, 5, 31), L"%a %b %j %w %%", L"Thu Jul 185 4 %"},
        {COleDateTime(1899, 12, 29, 6, 0, 0), L"%Y-%m-%d %H:%M", L"1899-12-29 06:00"},
        {COleDateTime(2013, 2, 29, 0, 0, 0), L"%Y", L"Invalid DateTime"},
        {nullDate, L"%Y", L""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, c.date.Format(c.format)) << "format \"" << c.format << "\" of DATE " << c.date.m_dt;
}

TEST(COleDateTime, FormatsInTheLocaleThroughOleaut32)
{
    struct Case { COleDateTime date; DWORD flags; LCID lcid; LPCWSTR text; };
    // SetTime leaves the day at 0, the value that the text form omits.
    COleDateTime timeOnly;
    timeOnly.SetTime(9, 5, 31);
    const Case cases[] = {
        {COleDateTime(2013, 7, 4, 9, 5, 31), 0, EnglishUs, L"7/4/2013 9:05:31 AM"},
        {COleDateTime(2013, 7, 4, 9, 5, 31), VAR_DATEVALUEONLY, EnglishUs, L"7/4/2013"},
        {COleDateTime(2013, 7, 4, 0, 0, 0), 0, EnglishUs, L"7/4/2013"},  // midnight is left out
        {timeOnly, 0, EnglishUs, L"9:05:31 AM"},                          // so is day 0
        {COleDateTime(2013, 13, 4, 0, 0, 0), 0, EnglishUs, L"Invalid DateTime"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, c.date.Format(c.flags, c.lcid)) << "DATE " << c.date.m_dt << " flags " << c.flags;

    // In the user's locale, whatever it is, the text reads back as the same moment.
    COleDateTime date(2013, 7, 4, 21, 5, 31), parsed;
    // Day 4 and month 7 could both be months, so if formatting and parsing disagreed on their
    // order the result would be 7 April and the comparison would fail.
    CString text = date.Format();
    EXPECT_TRUE(parsed.ParseDateTime(text)) << text.GetString();
    EXPECT_EQ(Parts(date), Parts(parsed)) << text.GetString();
}

TEST(COleDateTime, ParsesTextThroughOleaut32)
{
    struct Case { LPCWSTR text; DWORD flags; LCID lcid; LPCWSTR parts; };
    // The same text is 4 July in English and 7 April in German. VAR_DATEVALUEONLY drops the time
    // and leaves midnight; VAR_TIMEVALUEONLY drops the date and leaves day 0. Text that cannot be
    // read, impossible dates, an empty string and null all end as invalid.
    const Case cases[] = {
        {L"7/4/2013 9:05:31 AM", 0, EnglishUs, L"2013-07-04 09:05:31"},
        {L"7/4/2013 9:05:31 AM", 0, German, L"2013-04-07 09:05:31"},  // day first
        {L"04.07.2013 09:05:31", 0, German, L"2013-07-04 09:05:31"},
        {L"7/4/2013 9:05:31 AM", VAR_DATEVALUEONLY, EnglishUs, L"2013-07-04 00:00:00"},
        {L"7/4/2013 9:05:31 AM", VAR_TIMEVALUEONLY, EnglishUs, L"1899-12-30 09:05:31"},
        {L"2013-07-04", 0, EnglishUs, L"2013-07-04 00:00:00"},
        {L"July 4, 2013", 0, EnglishUs, L"2013-07-04 00:00:00"},
        {L"9:05 PM", 0, EnglishUs, L"1899-12-30 21:05:00"},
        {L"12/31/9999 11:59:59 PM", 0, EnglishUs, L"9999-12-31 23:59:59"},
        {L"garbage", 0, EnglishUs, L"status 1"},
        {L"2/30/2013", 0, EnglishUs, L"status 1"},
        {L"1/1/10000", 0, EnglishUs, L"status 1"},
        {L"", 0, EnglishUs, L"status 1"},
        {nullptr, 0, EnglishUs, L"status 1"},
    };
    for (const Case& c : cases) {
        // Starts from a valid date, so a failed parse that left the old value in place would show
        // as 2000-01-01 and not as "status 1".
        COleDateTime date(2000, 1, 1, 0, 0, 0);
        bool parsed = date.ParseDateTime(c.text, c.flags, c.lcid);
        // The null row has no text to stream, so the message substitutes one.
        EXPECT_EQ(c.parts, Parts(date)) << "text \"" << (c.text ? c.text : L"(null)") << "\" flags " << c.flags;
        // The return value and the status must tell the same story.
        EXPECT_EQ(date.GetStatus() == COleDateTime::valid, parsed);
    }
    COleDateTime date;
    EXPECT_TRUE(date.ParseDateTime(L"2013-07-04 21:05")) << "the user's locale by default";
    EXPECT_EQ(L"2013-07-04 21:05:00", Parts(date));
}

TEST(COleDateTime, ConvertsSystemTimeFileTimeAndTimeT)
{
    // The third member is the day of the week, here 0 and wrong for this date. The conversion
    // ignores it, and the way back yields 4, Thursday.
    SYSTEMTIME time{2013, 7, 0, 4, 9, 5, 31, 750};
    COleDateTime date(time);
    SYSTEMTIME back;
    ASSERT_TRUE(date.GetAsSystemTime(back));
    EXPECT_EQ(L"2013-07-04 09:05:31", Parts(date)) << "milliseconds are dropped";
    EXPECT_EQ(4, back.wDayOfWeek);
    EXPECT_EQ(0, back.wMilliseconds);
    EXPECT_EQ(COleDateTime::valid, COleDateTime(back).GetStatus());
    // With the milliseconds gone, a second round trip changes nothing.
    EXPECT_EQ(date, COleDateTime(back));

    SYSTEMTIME february30{2013, 2, 0, 30, 0, 0, 0, 0};
    EXPECT_EQ(COleDateTime::invalid, COleDateTime(february30).GetStatus());

    // A time_t and a FILETIME are both read in local time, through the run
    // time's zone and through Win32's, as CTime reads them.
    const __time64_t moment = 1372928731;
    // CTime splits the moment into local parts, so the expected value follows the machine's time
    // zone and the test can run in any.
    CTime reference(moment);
    EXPECT_EQ(Parts(COleDateTime(reference.GetYear(), reference.GetMonth(), reference.GetDay(), reference.GetHour(),
                                 reference.GetMinute(), reference.GetSecond())),
              Parts(COleDateTime(moment)));
    COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(COleDateTime::valid, now.GetStatus());
    FILETIME fileTime;
    GetSystemTimeAsFileTime(&fileTime);
    // The two clock readings are taken one after the other and fractions of a second are lost,
    // hence two seconds of slack. A FILETIME left in UTC would be off by the whole zone offset.
    EXPECT_LE(std::abs((COleDateTime(fileTime) - now).GetTotalSeconds()), 2);
}

TEST(COleDateTime, ArithmeticAndOrderUseLinearTimeAcrossDayZero)
{
    // Before day 0 the stored number does not grow with time: 21:00 on the 29th is -1.875 and
    // 23:00 about -1.958. In linear time, day plus fraction, 21:00 is -1 + 0.875 = -0.125, and
    // 03:00 on the 30th is 0.125.
    COleDateTime early(1899, 12, 29, 21, 0, 0), late(1899, 12, 29, 23, 0, 0), after(1899, 12, 30, 3, 0, 0);
    EXPECT_LT(early, late) << "DATE " << early.m_dt << " before " << late.m_dt;
    EXPECT_LT(late, after);
    EXPECT_GT(after, early);
    // 0.125 - 0.25 = -0.125 in linear time, which must be turned back into -1.875. Subtracting
    // from the raw DATE would give a time on the wrong side of day 0.
    EXPECT_EQ(L"1899-12-29 21:00:00", Parts(after - COleDateTimeSpan(0, 6, 0, 0)));
    EXPECT_EQ(L"1899-12-30 03:00:00", Parts(early + COleDateTimeSpan(0, 6, 0, 0)));
    // 0.125 - (-0.125) is a quarter of a day.
    EXPECT_EQ(6, (after - early).GetTotalHours());
    EXPECT_EQ(-2, (early - late).GetTotalHours());

    COleDateTimeSpan span = COleDateTime(2013, 7, 4, 9, 5, 31) - COleDateTime(2013, 1, 1, 0, 0, 0);
    // 4 July is day 185 of the year and 1 January day 1.
    EXPECT_EQ(184, span.GetDays());
    EXPECT_EQ(9, span.GetHours());
    EXPECT_EQ(5, span.GetMinutes());
    EXPECT_EQ(31, span.GetSeconds());

    COleDateTime moving(2013, 12, 31, 23, 59, 59);
    moving += COleDateTimeSpan(0, 0, 0, 1);
    EXPECT_EQ(L"2014-01-01 00:00:00", Parts(moving));
    // 365 days lead back to 2013-01-01 and one more into 2012.
    moving -= COleDateTimeSpan(366, 0, 0, 0);
    EXPECT_EQ(L"2012-12-31 00:00:00", Parts(moving));
}

TEST(COleDateTime, StatusCarriesThroughArithmeticAndComparison)
{
    COleDateTime valid(2013, 7, 4, 0, 0, 0), invalid(2013, 2, 29, 0, 0, 0), null;
    null.SetStatus(COleDateTime::null);
    COleDateTimeSpan day(1, 0, 0, 0), nullSpan;
    nullSpan.SetStatus(COleDateTimeSpan::null);

    // An operand that is not valid hands its status to the result, from either side. Two valid
    // operands can still give an invalid one when the sum leaves the years 100 to 9999.
    EXPECT_EQ(COleDateTime::invalid, (invalid + day).GetStatus());
    EXPECT_EQ(COleDateTime::null, (null + day).GetStatus());
    EXPECT_EQ(COleDateTime::null, (valid + nullSpan).GetStatus());
    EXPECT_EQ(COleDateTime::invalid, (COleDateTime(9999, 12, 31, 0, 0, 0) + day).GetStatus()) << "past 9999";
    EXPECT_EQ(COleDateTime::invalid, (COleDateTime(100, 1, 1, 0, 0, 0) - day).GetStatus()) << "before 100";
    EXPECT_EQ(COleDateTimeSpan::invalid, (valid - invalid).GetStatus());
    EXPECT_EQ(COleDateTimeSpan::null, (null - valid).GetStatus());

    // Comparisons with an invalid date are false whichever way they are asked here, so a false <
    // does not imply >=. Two nulls do count as equal.
    EXPECT_FALSE(valid == invalid);
    EXPECT_TRUE(null == null);
    EXPECT_FALSE(invalid < valid);
    EXPECT_FALSE(invalid > valid);
    EXPECT_FALSE(invalid <= valid);
}

TEST(COleDateTimeSpan, SplitsAndFormatsRoundedToTheSecond)
{
    struct Case { COleDateTimeSpan span; LONG days, hours, minutes, seconds; double totalHours, totalSeconds; LPCWSTR text; };
    // 1 day 02:03:04 is 86400 + 7200 + 180 + 4 = 93784 seconds, and its total of 26 hours is cut
    // to whole hours. Half a day less a quarter second is 43199.75 seconds; it must round to
    // 12:00:00 before it is split, or it would read 11:59:59. A negative span has the sign in each
    // part.
    const Case cases[] = {
        {COleDateTimeSpan(1, 2, 3, 4), 1, 2, 3, 4, 26, 93784, L"1 days 02:03:04"},
        {COleDateTimeSpan(0, 0, 0, 59) + COleDateTimeSpan(0, 0, 0, 1), 0, 0, 1, 0, 0, 60, L"0 days 00:01:00"},
        {COleDateTimeSpan(0.5 - Second / 4), 0, 12, 0, 0, 12, 43200, L"0 days 12:00:00"},
        {-COleDateTimeSpan(1, 2, 3, 4), -1, -2, -3, -4, -26, -93784, L"-1 days -2:-3:-4"},
        {COleDateTimeSpan(0, 1, 0, 0) * 36.0 / 4.0, 0, 9, 0, 0, 9, 32400, L"0 days 09:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "span of " << c.span.m_span << " days");
        EXPECT_EQ(c.days, c.span.GetDays());
        EXPECT_EQ(c.hours, c.span.GetHours());
        EXPECT_EQ(c.minutes, c.span.GetMinutes());
        EXPECT_EQ(c.seconds, c.span.GetSeconds());
        EXPECT_EQ(c.totalHours, c.span.GetTotalHours());
        EXPECT_EQ(c.totalSeconds, c.span.GetTotalSeconds());
        EXPECT_STREQ(c.text, c.span.Format(L"%D days %H:%M:%S"));
    }
    // One second apart, so rounding must not make them equal.
    EXPECT_LT(COleDateTimeSpan(0, 23, 59, 59), COleDateTimeSpan(1, 0, 0, 0));
    // Hours above 23 are accepted and carried into days.
    EXPECT_EQ(COleDateTimeSpan(0, 36, 0, 0), COleDateTimeSpan(1, 12, 0, 0));
}
