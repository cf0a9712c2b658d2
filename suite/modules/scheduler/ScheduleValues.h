// The suite's schedule values: what the common scheduler page writes under the
// schedule key for a choice of frequency and time, and the texts it shows of
// a choice. Kept apart from the page so that the values of a choice and a
// moment can be told without windows.
#pragma once
#include <windows.h>
#include <string>

namespace suite::schedule {

// The frequency radio group's positions.
enum Frequency : int { kDaily = 0, kWeekly = 1, kHourly = 2, kMinutes = 3 };

// The value names of the schedule key.
inline constexpr wchar_t kAntivirusSwitch[] = L"dwAvschedule";
inline constexpr wchar_t kRegistryCleanerSwitch[] = L"dwRcschedule";
inline constexpr wchar_t kPrivacyGuardSwitch[] = L"dwPgschedule";
inline constexpr wchar_t kRamSwitch[] = L"dwRoschedule";
inline constexpr wchar_t kDay[] = L"Day";
inline constexpr wchar_t kHoursOrMins[] = L"HoursOrMins";
inline constexpr wchar_t kTime[] = L"Time";
inline constexpr wchar_t kNextScheduleTime[] = L"NextScheduleTime";
inline constexpr wchar_t kLastScanDate[] = L"LastScanDate";

// The module switches in the order of the page's check boxes.
inline constexpr const wchar_t* kModuleSwitches[] = {kAntivirusSwitch, kRegistryCleanerSwitch, kPrivacyGuardSwitch,
                                                      kRamSwitch};

// Day: 1-7 weekly on that weekday (1 Sunday), 8 daily, 9 hourly, 10 every ten minutes.
inline constexpr DWORD kDailyDay = 8;
inline constexpr DWORD kHourlyDay = 9;
inline constexpr DWORD kMinutesDay = 10;

// The controls' state a save takes its values from.
struct Choice {
    Frequency frequency = kDaily;
    int weekdayPosition = 0;  // 0 Sunday ... 6 Saturday
    int hoursPosition = 0;    // 0 for "1" ... 23 for "24"
    int minutesPosition = 0;  // 0 for "10" ... 5 for "60"
    int hour = 0;             // the picker's time
    int minute = 0;
};

struct TimingValues {
    DWORD day = kDailyDay;
    DWORD hoursOrMins = 0;
    std::wstring time;              // "%d:%d"
    std::wstring nextScheduleTime;  // "%d:%d:%d:%d:%d" hour, minute, day, month, year
    std::wstring lastScanDate;      // "%d/%d/%d" month, day, year, or empty
};

// The timing values of a choice saved at the local moment now.
TimingValues TimingFor(const Choice& choice, const SYSTEMTIME& now);

// The picker's time as the current selection shows it: "1:5 PM, ", "12:7 AM, ".
std::wstring ClockText(int hour, int minute);

// What ReadSettings makes of the stored Day and HoursOrMins: the frequency
// and the list position to select; false for a Day of no frequency.
struct StoredFrequency {
    Frequency frequency = kDaily;
    int position = 0;  // in the weekday, hours or minutes list; 0 for daily
};
bool FrequencyOfStored(DWORD day, DWORD hoursOrMins, StoredFrequency& stored);

// The schedule key named by the settings file, admitted only below the
// product's own key (productKey below SOFTWARE, no "." or ".." step, no empty
// step); empty when it lies anywhere else, so nothing outside the product's
// key is ever written or wiped through it.
std::wstring AdmittedScheduleKey(const std::wstring& scheduleKey, const std::wstring& productKey);

} // namespace suite::schedule
