/*
 * Converts moments and spans between second counts, calendar parts, OLE DATE values and text.
 * CTime works through tm structures, so its getters and Format depend on GetLocalTm succeeding.
 * Parts and text enter COleDateTime through SetFromSystemTime and ParseDateTime, which set m_dt
 * and m_status together; GetAsSystemTime and GetAsUDATE read it back and refuse a value that is
 * not valid. Date arithmetic and comparison first turn the DATE into a linear day count, because
 * raw values before day 0 neither add nor sort correctly.
 */
#include "classlib/Time.h"
#include <oleauto.h>
#include <cmath>
#include <vector>

namespace {

// The DATE range the class library accepts: 1 January 100 to the last
// moment of 31 December 9999.
constexpr double MinDate = -657434.0;
// The midnight after the last accepted day, so a linear value must stay below it; accepting
// equality would let in 1 January 10000.
constexpr double MaxDate = 2958466.0;

CString FormatTm(LPCWSTR format, const tm& time)
{
    if (!format || !*format)
        return {};
    // wcsftime gives 0 both for a buffer too small and for an empty result.
    for (size_t size = 128; size <= 64 * 1024; size *= 8) {
        std::vector<wchar_t> buffer(size);
        size_t length = wcsftime(buffer.data(), size, format, &time);
        // A zero is retried with 1024, 8192 and 65536 characters; a format whose result really is
        // empty goes through the four sizes before the empty return below.
        if (length > 0)
            return CString(buffer.data(), static_cast<int>(length));
    }
    return {};
}

CString FormatSpan(LPCWSTR format, LONGLONG days, LONG hours, LONG minutes, LONG seconds)
{
    CString result;
    for (LPCWSTR p = format; p && *p; ++p) {
        if (*p != L'%') {
            result += *p;
            continue;
        }
        switch (*++p) {
        case L'D': result.AppendFormat(L"%I64d", days); break;
        case L'H': result.AppendFormat(L"%02ld", hours); break;
        case L'M': result.AppendFormat(L"%02ld", minutes); break;
        case L'S': result.AppendFormat(L"%02ld", seconds); break;
        case L'%': result += L'%'; break;
        // A lone % at the end is dropped; returning here keeps the loop's ++p from stepping beyond
        // the terminator.
        case L'\0': return result;
        default: result += L'%'; result += *p; break;
        }
    }
    return result;
}

// DATE values before day 0 carry the time as a positive fraction of a
// negative day; the linear value counts days and time the same way.
double LinearFromDate(DATE date)
{
    if (date >= 0)
        return date;
    // -1.25 splits into day -1 and -0.25; subtracting the fraction gives -0.75, a quarter day
    // after day -1 begins.
    double day = std::trunc(date);
    return day - (date - day);
}

DATE DateFromLinear(double linear)
{
    if (linear >= 0)
        return linear;
    // Uses floor, not trunc, so that the time left over is not negative: -0.75 gives day -1 and
    // 0.25, hence the DATE -1.25.
    double day = std::floor(linear);
    return day - (linear - day);
}

// Leaves out the weekday, which SetDateTime does not fill in, and the milliseconds, which the
// conversion to a DATE drops; comparing either would reject good dates.
bool SameUpToSeconds(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour
        && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

} // namespace

// CTimeSpan

CString CTimeSpan::Format(LPCWSTR format) const
{
    return FormatSpan(format, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

// CTime

CTime WINAPI CTime::GetCurrentTime() { return _time64(nullptr); }

// Shifts year and month to tm's base: March 2024 is passed as 124 and 2. _mktime64 carries parts
// over, turning 31 April into 1 May, where COleDateTime::SetDateTime reports invalid.
CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = dst;
    m_time = _mktime64(&parts);
}

CTime::CTime(const SYSTEMTIME& localTime, int dst)
{
    if (localTime.wYear >= 1900)
        *this = CTime(localTime.wYear, localTime.wMonth, localTime.wDay, localTime.wHour, localTime.wMinute,
                      localTime.wSecond, dst);
}

CTime::CTime(const FILETIME& fileTime, int dst)
{
    FILETIME local;
    SYSTEMTIME parts;
    if (FileTimeToLocalFileTime(&fileTime, &local) && FileTimeToSystemTime(&local, &parts))
        *this = CTime(parts, dst);
}

struct tm* CTime::GetLocalTm(struct tm* result) const
{
    return result && _localtime64_s(result, &m_time) == 0 ? result : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* result) const
{
    return result && _gmtime64_s(result, &m_time) == 0 ? result : nullptr;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& localTime) const
{
    tm parts;
    if (!GetLocalTm(&parts))
        return false;
    localTime.wYear = static_cast<WORD>(parts.tm_year + 1900);
    localTime.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    localTime.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    localTime.wDay = static_cast<WORD>(parts.tm_mday);
    localTime.wHour = static_cast<WORD>(parts.tm_hour);
    localTime.wMinute = static_cast<WORD>(parts.tm_min);
    localTime.wSecond = static_cast<WORD>(parts.tm_sec);
    localTime.wMilliseconds = 0;
    return true;
}

int CTime::GetYear() const { tm parts; return GetLocalTm(&parts) ? parts.tm_year + 1900 : 0; }
int CTime::GetMonth() const { tm parts; return GetLocalTm(&parts) ? parts.tm_mon + 1 : 0; }
int CTime::GetDay() const { tm parts; return GetLocalTm(&parts) ? parts.tm_mday : 0; }
// Hour, minute and second fail with -1 because 0 is a real value for them; year, month, day and
// weekday can use 0.
int CTime::GetHour() const { tm parts; return GetLocalTm(&parts) ? parts.tm_hour : -1; }
int CTime::GetMinute() const { tm parts; return GetLocalTm(&parts) ? parts.tm_min : -1; }
int CTime::GetSecond() const { tm parts; return GetLocalTm(&parts) ? parts.tm_sec : -1; }
int CTime::GetDayOfWeek() const { tm parts; return GetLocalTm(&parts) ? parts.tm_wday + 1 : 0; }

CString CTime::Format(LPCWSTR format) const
{
    tm parts;
    return GetLocalTm(&parts) ? FormatTm(format, parts) : CString();
}

CString CTime::FormatGmt(LPCWSTR format) const
{
    tm parts;
    return GetGmtTm(&parts) ? FormatTm(format, parts) : CString();
}

// COleDateTimeSpan

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds)
{
    m_span = days + hours / 24.0 + minutes / (24.0 * 60) + seconds / (24.0 * 3600);
    m_status = valid;
}

// Rounds because fractions such as 1/86400 have no exact binary form: a product of 0.9999999 must
// count as one second, and truncation would lose it.
LONGLONG COleDateTimeSpan::TotalSeconds() const { return std::llround(m_span * 24 * 3600); }

CString COleDateTimeSpan::Format(LPCWSTR format) const
{
    if (m_status == null)
        return {};
    return FormatSpan(format, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& span) const
{
    // The sum is made first and the status corrected afterwards; null is tested before invalid, so
    // null plus invalid is null.
    COleDateTimeSpan result(m_span + span.m_span);
    if (m_status == null || span.m_status == null)
        result.m_status = null;
    else if (m_status != valid || span.m_status != valid)
        result.m_status = invalid;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& span) const { return *this + -span; }

bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const
{
    return m_status == other.m_status && (m_status != valid || m_span == other.m_span);
}

std::partial_ordering COleDateTimeSpan::operator<=>(const COleDateTimeSpan& other) const
{
    // Unordered makes <, <=, > and >= false, so two null spans are equal under == and yet not <=
    // each other.
    if (m_status != valid || other.m_status != valid)
        return std::partial_ordering::unordered;
    return m_span <=> other.m_span;
}

// COleDateTime

COleDateTime WINAPI COleDateTime::GetCurrentTime() { return COleDateTime(_time64(nullptr)); }

COleDateTime::COleDateTime(__time64_t time)
{
    SYSTEMTIME parts;
    if (!CTime(time).GetAsSystemTime(parts) || !SetFromSystemTime(parts))
        m_status = invalid;
}

COleDateTime::COleDateTime(const SYSTEMTIME& time) { SetFromSystemTime(time); }

COleDateTime::COleDateTime(const FILETIME& fileTime)
{
    FILETIME local;
    SYSTEMTIME parts;
    if (!FileTimeToLocalFileTime(&fileTime, &local) || !FileTimeToSystemTime(&local, &parts) || !SetFromSystemTime(parts))
        m_status = invalid;
}

// oleaut32 carries days and months over (30 February becomes 2 March): a
// value that does not convert back to the same parts is invalid.
bool COleDateTime::SetFromSystemTime(const SYSTEMTIME& time)
{
    SYSTEMTIME parts = time;
    SYSTEMTIME back{};
    DATE date = 0;
    bool ok = SystemTimeToVariantTime(&parts, &date) && VariantTimeToSystemTime(date, &back)
        && SameUpToSeconds(time, back);
    m_dt = ok ? date : 0;
    m_status = ok ? valid : invalid;
    return ok;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME parts{};
    parts.wYear = static_cast<WORD>(year);
    parts.wMonth = static_cast<WORD>(month);
    parts.wDay = static_cast<WORD>(day);
    parts.wHour = static_cast<WORD>(hour);
    parts.wMinute = static_cast<WORD>(minute);
    parts.wSecond = static_cast<WORD>(second);
    // Tests the original ints, not the WORD fields, where a month of 65537 has been cut to 1. Day
    // 31 passes here in any month; SetFromSystemTime then rejects 31 April by converting it back.
    bool inRange = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31
        && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    if (inRange) {
        SetFromSystemTime(parts);
    } else {
        m_dt = 0;
        m_status = invalid;
    }
    return m_status;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    return m_status == valid && VariantTimeToSystemTime(m_dt, &time);
}

bool COleDateTime::GetAsUDATE(UDATE& date) const
{
    return m_status == valid && SUCCEEDED(VarUdateFromDate(m_dt, 0, &date));
}

// error is -1, a value no part can have, so a failure differs from hour 0 or minute 0.
int COleDateTime::GetYear() const { SYSTEMTIME t; return GetAsSystemTime(t) ? t.wYear : int(error); }
int COleDateTime::GetMonth() const { SYSTEMTIME t; return GetAsSystemTime(t) ? t.wMonth : int(error); }
int COleDateTime::GetDay() const { SYSTEMTIME t; return GetAsSystemTime(t) ? t.wDay : int(error); }
int COleDateTime::GetHour() const { SYSTEMTIME t; return GetAsSystemTime(t) ? t.wHour : int(error); }
int COleDateTime::GetMinute() const { SYSTEMTIME t; return GetAsSystemTime(t) ? t.wMinute : int(error); }
int COleDateTime::GetSecond() const { SYSTEMTIME t; return GetAsSystemTime(t) ? t.wSecond : int(error); }
int COleDateTime::GetDayOfWeek() const { SYSTEMTIME t; return GetAsSystemTime(t) ? t.wDayOfWeek + 1 : int(error); }
int COleDateTime::GetDayOfYear() const { UDATE d; return GetAsUDATE(d) ? d.wDayOfYear : int(error); }

bool COleDateTime::ParseDateTime(LPCWSTR text, DWORD flags, LCID lcid)
{
    DATE date = 0;
    bool ok = SUCCEEDED(VarDateFromStr(const_cast<LPOLESTR>(text ? text : L""), lcid, flags, &date));
    m_dt = ok ? date : 0;
    m_status = ok ? valid : invalid;
    return ok;
}

CString COleDateTime::Format(DWORD flags, LCID lcid) const
{
    if (m_status == null)
        return {};
    BSTR text = nullptr;
    if (m_status != valid || FAILED(VarBstrFromDate(m_dt, lcid, flags, &text)))
        return L"Invalid DateTime";
    // The BSTR belongs to this method: its text is copied by its stored length, then freed.
    CString result(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return result;
}

CString COleDateTime::Format(LPCWSTR format) const
{
    if (m_status == null)
        return {};
    UDATE date;
    if (!GetAsUDATE(date))
        return L"Invalid DateTime";
    // Filled from the DATE's own parts, not through CTime, which does not take years before 1900.
    // tm counts months and days of the year from 0, so 1 February becomes month 1 and day 31.
    tm parts{};
    parts.tm_year = date.st.wYear - 1900;
    parts.tm_mon = date.st.wMonth - 1;
    parts.tm_mday = date.st.wDay;
    parts.tm_hour = date.st.wHour;
    parts.tm_min = date.st.wMinute;
    parts.tm_sec = date.st.wSecond;
    parts.tm_wday = date.st.wDayOfWeek;
    parts.tm_yday = date.wDayOfYear - 1;
    return FormatTm(format, parts);
}

// Shared by + and -, which pass a signed day count and the span's status. The shift is made on the
// linear count: 1.25 less 2 days is -0.75, stored as -1.25. In the null and invalid cases m_dt
// stays 0.
COleDateTime COleDateTime::Offset(double days, DateTimeStatus spanStatus) const
{
    COleDateTime result;
    double linear = LinearFromDate(m_dt) + days;
    if (m_status == null || spanStatus == null)
        result.m_status = null;
    else if (m_status != valid || spanStatus != valid || linear < MinDate || linear >= MaxDate)
        result.m_status = invalid;
    else
        result.m_dt = DateFromLinear(linear);
    return result;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    // The cast works because both status enums give valid, invalid and null the values 0, 1 and 2;
    // they must stay in step.
    return Offset(span.m_span, static_cast<DateTimeStatus>(span.m_status));
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return Offset(-span.m_span, static_cast<DateTimeStatus>(span.m_status));
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    // 1.25 minus -1.25 is 1.25 - (-0.75) = 2 days; subtracting the raw values would give 2.5.
    COleDateTimeSpan result(LinearFromDate(m_dt) - LinearFromDate(other.m_dt));
    if (m_status == null || other.m_status == null)
        result.m_status = COleDateTimeSpan::null;
    else if (m_status != valid || other.m_status != valid)
        result.m_status = COleDateTimeSpan::invalid;
    return result;
}

bool COleDateTime::operator==(const COleDateTime& other) const
{
    // -0.25 and 0.25 both have the linear value 0.25, so they are equal though the raw numbers
    // differ. Two invalid or two null values are equal whatever m_dt holds.
    return m_status == other.m_status && (m_status != valid || LinearFromDate(m_dt) == LinearFromDate(other.m_dt));
}

std::partial_ordering COleDateTime::operator<=>(const COleDateTime& other) const
{
    if (m_status != valid || other.m_status != valid)
        return std::partial_ordering::unordered;
    // On day -1, 06:00 is -1.25 and 18:00 is -1.75, which raw numbers would sort backwards; the
    // linear values -0.75 and -0.25 keep the order.
    return LinearFromDate(m_dt) <=> LinearFromDate(other.m_dt);
}
