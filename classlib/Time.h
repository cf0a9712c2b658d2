// Times of the class library. CTime/CTimeSpan count seconds since 1970 (UTC,
// 64-bit) and read them in local time through the run time; COleDateTime and
// COleDateTimeSpan hold an OLE DATE (days since 30 December 1899, the time of
// day as the fraction) and convert through oleaut32.
#pragma once
#include "classlib/String.h"
#include <compare>
#include <ctime>

// winbase.h makes GetCurrentTime() a macro for GetTickCount(); the class
// library's GetCurrentTime members need the name.
#undef GetCurrentTime

// A span of whole seconds. GetDays/GetTotal* count whole units of the whole
// span, GetHours/GetMinutes/GetSeconds the part left over from the next unit
// up; a negative span gives negative parts.
class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(__time64_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_timeSpan(((static_cast<LONGLONG>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const { return m_timeSpan; }

    // %D days, %H hours, %M minutes, %S seconds (two digits each), %% a
    // percent sign; other text is copied.
    CString Format(LPCWSTR format) const;

    CTimeSpan operator+(CTimeSpan span) const { return m_timeSpan + span.m_timeSpan; }
    CTimeSpan operator-(CTimeSpan span) const { return m_timeSpan - span.m_timeSpan; }
    CTimeSpan operator-() const { return -m_timeSpan; }
    CTimeSpan& operator+=(CTimeSpan span) { m_timeSpan += span.m_timeSpan; return *this; }
    CTimeSpan& operator-=(CTimeSpan span) { m_timeSpan -= span.m_timeSpan; return *this; }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    __time64_t m_timeSpan = 0;
};

// A moment in seconds since 1 January 1970 UTC. The constructors from parts
// read them as local time through mktime (dst -1: the run time decides
// whether daylight saving applies); a moment mktime cannot represent gives -1.
// The getters and Format read the moment in local time.
class CTime {
public:
    static CTime WINAPI GetCurrentTime();

    CTime() = default;
    CTime(__time64_t time) : m_time(time) {}
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    // A local SYSTEMTIME; years before 1900 give the time 0.
    CTime(const SYSTEMTIME& localTime, int dst = -1);
    // A UTC FILETIME, made local with FileTimeToLocalFileTime: with the
    // bias in force now, not the one of that date.
    CTime(const FILETIME& fileTime, int dst = -1);

    __time64_t GetTime() const { return m_time; }
    // The moment in local time / UTC; null when the run time cannot convert it.
    struct tm* GetLocalTm(struct tm* result) const;
    struct tm* GetGmtTm(struct tm* result) const;
    // Local time, milliseconds 0.
    bool GetAsSystemTime(SYSTEMTIME& localTime) const;

    int GetYear() const;
    int GetMonth() const;      // 1-12
    int GetDay() const;        // 1-31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    // strftime codes through the run time's wcsftime, on local time / UTC.
    CString Format(LPCWSTR format) const;
    CString FormatGmt(LPCWSTR format) const;

    CTime operator+(CTimeSpan span) const { return m_time + span.GetTimeSpan(); }
    CTime operator-(CTimeSpan span) const { return m_time - span.GetTimeSpan(); }
    CTimeSpan operator-(CTime other) const { return m_time - other.m_time; }
    CTime& operator+=(CTimeSpan span) { m_time += span.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan span) { m_time -= span.GetTimeSpan(); return *this; }
    auto operator<=>(const CTime&) const = default;

private:
    __time64_t m_time = 0;
};

// A span of days with the time as the fraction, with a status like
// COleDateTime's. GetDays/GetHours/GetMinutes/GetSeconds and the GetTotal*
// getters work on the span rounded to the nearest second; the totals are
// whole units, as doubles.
class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) { SetDateTimeSpan(days, hours, minutes, seconds); }

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);
    operator double() const { return m_span; }

    double GetTotalDays() const { return static_cast<double>(TotalSeconds() / (24 * 3600)); }
    double GetTotalHours() const { return static_cast<double>(TotalSeconds() / 3600); }
    double GetTotalMinutes() const { return static_cast<double>(TotalSeconds() / 60); }
    double GetTotalSeconds() const { return static_cast<double>(TotalSeconds()); }
    LONG GetDays() const { return static_cast<LONG>(TotalSeconds() / (24 * 3600)); }
    LONG GetHours() const { return static_cast<LONG>(TotalSeconds() / 3600 % 24); }
    LONG GetMinutes() const { return static_cast<LONG>(TotalSeconds() / 60 % 60); }
    LONG GetSeconds() const { return static_cast<LONG>(TotalSeconds() % 60); }

    // The codes of CTimeSpan::Format; a null span gives the empty text.
    CString Format(LPCWSTR format) const;

    // A null operand gives a null result, else an invalid one an invalid result.
    COleDateTimeSpan operator+(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-() const { COleDateTimeSpan result(-m_span); result.m_status = m_status; return result; }
    COleDateTimeSpan operator*(double factor) const { COleDateTimeSpan result(m_span * factor); result.m_status = m_status; return result; }
    COleDateTimeSpan operator/(double divisor) const { COleDateTimeSpan result(m_span / divisor); result.m_status = m_status; return result; }
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

    // Equal: same status and, when valid, the same span. Spans that are not
    // both valid have no order.
    bool operator==(const COleDateTimeSpan& other) const;
    std::partial_ordering operator<=>(const COleDateTimeSpan& other) const;

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;

private:
    LONGLONG TotalSeconds() const;
};

// A moment as an OLE DATE, from 1 January 100 to 31 December 9999, with a
// status: valid, invalid (a conversion failed or parts out of range) or null.
// DATE values before 1899-12-30 count days backwards but the time forwards
// (-1.25 is 29 December 1899, 06:00); comparisons and arithmetic use the
// linear time.
class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    // Now, in local time to the second.
    static COleDateTime WINAPI GetCurrentTime();

    COleDateTime() = default;
    COleDateTime(DATE date) : m_dt(date) {}
    // The moment in local time.
    COleDateTime(__time64_t time);
    COleDateTime(const SYSTEMTIME& time);
    // A UTC FILETIME, made local as CTime does.
    COleDateTime(const FILETIME& fileTime);
    COleDateTime(int year, int month, int day, int hour, int minute, int second)
    {
        SetDateTime(year, month, day, hour, minute, second);
    }

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    operator DATE() const { return m_dt; }

    // Parts out of range (13th month, 30 February, hour 24, ...) make the
    // value invalid. Each gives the new status (0 valid, 1 invalid).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    // False when the value is not valid.
    bool GetAsSystemTime(SYSTEMTIME& time) const;
    bool GetAsUDATE(UDATE& date) const;

    // error (-1) when the value is not valid.
    int GetYear() const;
    int GetMonth() const;      // 1-12
    int GetDay() const;        // 1-31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January

    // Text through VarDateFromStr (flags: VAR_DATEVALUEONLY, VAR_TIMEVALUEONLY,
    // LOCALE_NOUSEROVERRIDE...). False, and the value invalid, when the text
    // is no date.
    bool ParseDateTime(LPCWSTR text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);

    // The locale's date and time through VarBstrFromDate (a zero time or a
    // zero date is left out). A null value gives the empty text, an invalid
    // one "Invalid DateTime".
    CString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;
    // strftime codes through the run time's wcsftime.
    CString Format(LPCWSTR format) const;

    // A null operand gives a null result, else an invalid one (or a result
    // out of the DATE range) an invalid result.
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTimeSpan operator-(const COleDateTime& other) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
    COleDateTime& operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

    // Equal: same status and, when valid, the same moment. Values that are
    // not both valid have no order.
    bool operator==(const COleDateTime& other) const;
    std::partial_ordering operator<=>(const COleDateTime& other) const;

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;

private:
    bool SetFromSystemTime(const SYSTEMTIME& time);
    COleDateTime Offset(double days, DateTimeStatus spanStatus) const;
};
