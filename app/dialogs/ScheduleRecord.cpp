/*
 * Turns a schedule plan into the values kept in the registry and back, and stores or reads them
 * under one key. ComposeScheduleRecord builds a full set of values, which CScheduleRecord::Write
 * then stores; ScheduleKindOfDay and ParseScheduleTime recover the plan's parts from what Read
 * returns. The free functions work on values alone and never touch the registry. CScheduleRecord
 * keeps no copy of the stored values: its methods open the registry afresh, in the 64-bit view, so
 * that programs of either bitness meet at the same key.
 */
#include "app/dialogs/ScheduleRecord.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/Registry.h"

namespace {

// Pairs a registry value name with the flag it stores, by member pointer. ReadModules and Write
// both walk the table below, so one new row makes a module both read and written.
struct ModuleValue {
    LPCWSTR name;
    bool ScheduleModules::*flag;
};
constexpr ModuleValue kModuleValues[] = {
    {L"RC", &ScheduleModules::rc}, {L"PC", &ScheduleModules::pc},
    {L"IO", &ScheduleModules::io}, {L"RO", &ScheduleModules::ro}};

// Splits a path at its last backslash, as DeleteKey wants: A\B\C gives A\B here and C from LeafOf.
CString ParentOf(const CString& path) { return path.Left(path.ReverseFind(L'\\')); }
CString LeafOf(const CString& path) { return path.Mid(path.ReverseFind(L'\\') + 1); }

// Takes the text by value because Trim changes it. Reading stops at the first character that is no
// digit, and text without a number gives 0.
int NumberOr0(CString text)
{
    text.Trim();
    return _wtoi(text);
}

} // namespace

// The current time is a parameter, so the result depends on the arguments alone. Fields that a
// kind does not use keep their defaults.
ScheduleRecordValues ComposeScheduleRecord(const SchedulePlan& plan, CTime now)
{
    ScheduleRecordValues values;
    values.modules = plan.modules;
    // Stays zero for the daily and weekly kinds, whose next schedule time is therefore the moment
    // of saving itself.
    CTimeSpan interval(0);
    switch (plan.kind) {
    case ScheduleKind::Daily:
        values.day = kScheduleDayDaily;
        break;
    case ScheduleKind::Weekly:
        // The weekday counts from 0 for Sunday, the stored day from kScheduleDaySunday.
        values.day = kScheduleDaySunday + plan.weekday;
        break;
    case ScheduleKind::Hourly:
        values.day = kScheduleDayHourly;
        values.hoursOrMins = plan.interval;
        interval = CTimeSpan(0, plan.interval, 0, 0);
        break;
    case ScheduleKind::Minutes:
        values.day = kScheduleDayMinutes;
        values.hoursOrMins = plan.interval;
        // The interval counts tens of minutes: 3 means 30 minutes. The stored HoursOrMins stays 3,
        // so a reader has to multiply too.
        interval = CTimeSpan(0, 0, plan.interval * 10, 0);
        break;
    }
    // The numbers are not padded, so five past nine is stored as 9:5, which ParseScheduleTime
    // reads back correctly.
    values.time.Format(L"%d:%d", plan.hour, plan.minute);
    values.nextScheduleTime = NextScheduleTimeText(now + interval);
    // GetDayOfWeek gives 1 for Sunday to 7 for Saturday, so this comparison relies on the stored
    // weekly days using the same numbers.
    const bool runsToday = values.day == kScheduleDayDaily || values.day == DWORD(now.GetDayOfWeek());
    const CTime todayAtTime(now.GetYear(), now.GetMonth(), now.GetDay(), plan.hour, plan.minute, 0);
    // A time already past today is recorded as if today's scan had been made. A daily plan for
    // 9:00 saved at 14:30 on 5 March 2024 gets 3/5/2024; saved at 8:00, it gets no date.
    if (runsToday && todayAtTime < now)
        values.lastScanDate = ScanDateText(now);
    return values;
}

// The reverse of the day coding above. An unknown day answers false and leaves the plan untouched;
// the weekly and daily kinds leave its interval as it was. For minutes the interval comes back in
// tens, as stored.
bool ScheduleKindOfDay(DWORD day, DWORD hoursOrMins, SchedulePlan& plan)
{
    if (day >= kScheduleDaySunday && day < kScheduleDaySunday + 7) {
        plan.kind = ScheduleKind::Weekly;
        plan.weekday = int(day - kScheduleDaySunday);
    } else if (day == kScheduleDayDaily) {
        plan.kind = ScheduleKind::Daily;
    } else if (day == kScheduleDayHourly) {
        plan.kind = ScheduleKind::Hourly;
        plan.interval = int(hoursOrMins);
    } else if (day == kScheduleDayMinutes) {
        plan.kind = ScheduleKind::Minutes;
        plan.interval = int(hoursOrMins);
    } else {
        return false;
    }
    return true;
}

// Text without a colon is taken as an hour with minute 0, and empty text gives 0:00. Ranges are
// not checked: 25:70 comes back as 25 and 70.
void ParseScheduleTime(const CString& text, int& hour, int& minute)
{
    const int colon = text.Find(L':');
    hour = NumberOr0(colon < 0 ? text : text.Left(colon));
    minute = colon < 0 ? 0 : NumberOr0(text.Mid(colon + 1));
}

// The order is hour, minute, day, month, year: 14:30 on 5 March 2024 gives 14:30:5:3:2024.
// ParseNextScheduleTime depends on this order.
CString NextScheduleTimeText(CTime moment)
{
    CString text;
    text.Format(L"%d:%d:%d:%d:%d", moment.GetHour(), moment.GetMinute(), moment.GetDay(), moment.GetMonth(),
                moment.GetYear());
    return text;
}

// The month comes first, unlike in the text of the next schedule time.
CString ScanDateText(CTime moment)
{
    CString text;
    text.Format(L"%d/%d/%d", moment.GetMonth(), moment.GetDay(), moment.GetYear());
    return text;
}

bool ParseNextScheduleTime(const CString& text, CTime& moment)
{
    int fields[5] = {};
    int start = 0;
    for (int i = 0; i < 5; ++i) {
        // The first four fields must each end in a colon; the fifth takes the rest of the text. So
        // 14:30:5:3 fails at the fourth field, before moment is touched.
        const int colon = i < 4 ? text.Find(L':', start) : -1;
        if (i < 4 && colon < 0)
            return false;
        fields[i] = NumberOr0(i < 4 ? text.Mid(start, colon - start) : text.Mid(start));
        start = colon + 1;
    }
    const int hour = fields[0], minute = fields[1], day = fields[2], month = fields[3], year = fields[4];
    // Checked before the CTime is built, so that it never receives fields outside these ranges.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59)
        return false;
    // A moment the clock cannot hold (before 1970) is no moment.
    moment = CTime(year, month, day, hour, minute, 0);
    // By now moment has been overwritten, so a caller must not use it after false. A year such as
    // 1950 passes the range check and is turned down here.
    return moment.GetTime() != -1;
}

CString TimeIn12HourFormat(int hour, int minute)
{
    // Hours 0 and 12 both show as 12: 0:05 gives 12:05 AM, 12:05 gives 12:05 PM and 13:05 gives
    // 1:05 PM.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    CString text;
    text.Format(L"%d:%02d %s", shown, minute, hour < 12 ? L"AM" : L"PM");
    return text;
}

bool CScheduleRecord::KeyExists() const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    return registry.KeyExists(m_keyPath) != FALSE;
}

// Asks for more than KeyExists: a key holding only module flags is not yet a stored schedule.
bool CScheduleRecord::IsStored() const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    return registry.ValueExists(m_keyPath, L"Day") && registry.ValueExists(m_keyPath, L"Time");
}

bool CScheduleRecord::ReadModules(ScheduleModules& modules) const
{
    modules = ScheduleModules();
    if (!KeyExists())
        return false;
    CRegistry registry;
    registry.Set64BitView(TRUE);
    for (const ModuleValue& value : kModuleValues) {
        // Declared inside the loop, so that one module's number cannot carry over to the next. Any
        // number but 0 counts as on.
        DWORD number = 0;
        registry.Get(m_keyPath, value.name, number);
        modules.*value.flag = number != 0;
    }
    return true;
}

// Resets the values first, so nothing of the caller's old record survives. True means only that
// the key exists; the single reads are not checked.
bool CScheduleRecord::Read(ScheduleRecordValues& values) const
{
    values = ScheduleRecordValues();
    if (!ReadModules(values.modules))
        return false;
    CRegistry registry;
    registry.Set64BitView(TRUE);
    registry.Get(m_keyPath, L"Day", values.day);
    registry.Get(m_keyPath, L"HoursOrMins", values.hoursOrMins);
    registry.Get(m_keyPath, L"Time", values.time);
    registry.Get(m_keyPath, L"NextScheduleTime", values.nextScheduleTime);
    registry.Get(m_keyPath, L"LastScanDate", values.lastScanDate);
    return true;
}

bool CScheduleRecord::Write(const ScheduleRecordValues& values) const
{
    return Guarded({L"CScheduleRecord::Write"}, false, [&] {
        CRegistry registry;
        registry.Set64BitView(TRUE);
        bool written = true;
        // The &= operator does not short-circuit, so each value is attempted even after one has
        // failed. False can therefore leave a partly written record, as nothing is rolled back.
        for (const ModuleValue& value : kModuleValues)
            written &= registry.Set(m_keyPath, value.name, DWORD(values.modules.*value.flag ? 1 : 0)) != FALSE;
        written &= registry.Set(m_keyPath, L"HoursOrMins", values.hoursOrMins) != FALSE;
        written &= registry.Set(m_keyPath, L"Day", values.day) != FALSE;
        written &= registry.Set(m_keyPath, L"Time", values.time.GetString()) != FALSE;
        written &= registry.Set(m_keyPath, L"NextScheduleTime", values.nextScheduleTime.GetString()) != FALSE;
        written &= registry.Set(m_keyPath, L"LastScanDate", values.lastScanDate.GetString()) != FALSE;
        return written;
    });
}

// Updates this one value and leaves the rest of the record alone, where Write would replace it
// all.
bool CScheduleRecord::WriteNextScheduleTime(const CString& text) const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    return registry.Set(m_keyPath, L"NextScheduleTime", text.GetString()) != FALSE;
}

bool CScheduleRecord::WriteLastScanDate(const CString& text) const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    return registry.Set(m_keyPath, L"LastScanDate", text.GetString()) != FALSE;
}

// The name is not checked against the module table; a name outside it would be stored but not seen
// by ReadModules.
bool CScheduleRecord::WriteModule(LPCWSTR name, bool on) const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    return registry.Set(m_keyPath, name, DWORD(on ? 1 : 0)) != FALSE;
}

bool CScheduleRecord::Remove() const
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    // The key is deleted by name from its parent, hence the split path.
    return registry.DeleteKey(ParentOf(m_keyPath), LeafOf(m_keyPath)) != FALSE;
}
