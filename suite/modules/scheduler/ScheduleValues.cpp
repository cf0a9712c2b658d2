/*
 * Turns a choice and a local moment into the values to store, and stored values back into a
 * frequency and list position. TimingFor adds intervals by going from SYSTEMTIME to 100-nanosecond
 * ticks and back, so minutes carry into hours, days, months and years. FrequencyOfStored reverses
 * TimingFor's coding of day and interval, so the two must change together. AdmittedScheduleKey
 * stands apart from them and compares registry paths step by step.
 */
#include "suite/modules/scheduler/ScheduleValues.h"
#include <cwchar>
#include <cwctype>
#include <vector>

namespace suite::schedule {

namespace {

ULONGLONG Ticks(const SYSTEMTIME& time)
{
    FILETIME file{};
    ::SystemTimeToFileTime(&time, &file);
    return (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

SYSTEMTIME FromTicks(ULONGLONG ticks)
{
    FILETIME file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME time{};
    ::FileTimeToSystemTime(&file, &time);
    return time;
}

constexpr ULONGLONG kTicksPerMinute = 60ull * 10000000ull;

std::wstring Format(const wchar_t* format, int a, int b, int c = 0, int d = 0, int e = 0)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, a, b, c, d, e);
    return text;
}

std::vector<std::wstring> Steps(const std::wstring& path)
{
    // Starting with one empty step makes an empty path, or a leading, doubled or trailing
    // separator, yield an empty step, which AdmittedScheduleKey refuses.
    std::vector<std::wstring> steps(1);
    for (wchar_t c : path) {
        if (c == L'\\' || c == L'/')
            steps.emplace_back();
        else
            steps.back() += static_cast<wchar_t>(std::towlower(c));
    }
    return steps;
}

} // namespace

TimingValues TimingFor(const Choice& choice, const SYSTEMTIME& now)
{
    TimingValues values;
    ULONGLONG intervalMinutes = 0;
    switch (choice.frequency) {
    case kWeekly:
        values.day = static_cast<DWORD>(choice.weekdayPosition + 1);
        break;
    case kHourly:
        values.day = kHourlyDay;
        values.hoursOrMins = static_cast<DWORD>(choice.hoursPosition + 1);
        // Position 4 stores 5 and gives 300 minutes; in the minutes list below, position 2 stores
        // 3 and gives 30.
        intervalMinutes = values.hoursOrMins * 60ull;
        break;
    case kMinutes:
        values.day = kMinutesDay;
        values.hoursOrMins = static_cast<DWORD>(choice.minutesPosition + 1);
        intervalMinutes = values.hoursOrMins * 10ull;
        break;
    default:
        values.day = kDailyDay;
        break;
    }
    values.time = Format(L"%d:%d", choice.hour, choice.minute);
    // Daily and weekly leave the interval at 0, so their next moment is now itself.
    const SYSTEMTIME next = FromTicks(Ticks(now) + intervalMinutes * kTicksPerMinute);
    values.nextScheduleTime =
        Format(L"%d:%d:%d:%d:%d", next.wHour, next.wMinute, next.wDay, next.wMonth, next.wYear);
    const bool runsToday = choice.frequency == kDaily ||
                           (choice.frequency == kWeekly && choice.weekdayPosition == now.wDayOfWeek);
    if (runsToday) {
        SYSTEMTIME today = now;
        today.wHour = static_cast<WORD>(choice.hour);
        today.wMinute = static_cast<WORD>(choice.minute);
        // For 14:30, a save at 14:30:20 is compared with 14:30:59 and is not yet late; one at
        // 14:31 is, and gets today's date as LastScanDate.
        today.wSecond = 59;
        today.wMilliseconds = 0;
        if (Ticks(today) < Ticks(now))
            values.lastScanDate = Format(L"%d/%d/%d", now.wMonth, now.wDay, now.wYear);
    }
    return values;
}

std::wstring ClockText(int hour, int minute)
{
    if (hour > 12)
        return Format(L"%d:%d PM, ", hour - 12, minute);
    if (hour == 0)
        return Format(L"12:%d AM, ", minute, 0);
    if (hour == 12)
        return Format(L"%d:%d PM, ", 12, minute);
    return Format(L"%d:%d AM, ", hour, minute);
}

bool FrequencyOfStored(DWORD day, DWORD hoursOrMins, StoredFrequency& stored)
{
    if (day == kDailyDay) {
        stored = {kDaily, 0};
    } else if (day >= 1 && day <= 7) {
        stored = {kWeekly, static_cast<int>(day) - 1};
    } else if (day == kHourlyDay) {
        // An interval outside the list still counts as hourly, with position -1 for no entry.
        stored = {kHourly, hoursOrMins >= 1 && hoursOrMins <= 24 ? static_cast<int>(hoursOrMins) - 1 : -1};
    } else if (day == kMinutesDay) {
        stored = {kMinutes, hoursOrMins >= 1 && hoursOrMins <= 6 ? static_cast<int>(hoursOrMins) - 1 : -1};
    } else {
        return false;
    }
    return true;
}

std::wstring AdmittedScheduleKey(const std::wstring& scheduleKey, const std::wstring& productKey)
{
    const std::vector<std::wstring> product = Steps(productKey), schedule = Steps(scheduleKey);
    if (product.size() < 2 || product[0] != L"software" || schedule.size() <= product.size())
        return L"";
    // Whole steps are compared, so a sibling key whose name merely begins with the product's does
    // not pass.
    for (size_t i = 0; i < schedule.size(); ++i) {
        const std::wstring& step = schedule[i];
        if (step.empty() || step == L"." || step == L".." || (i < product.size() && step != product[i]))
            return L"";
    }
    return scheduleKey;
}

} // namespace suite::schedule
