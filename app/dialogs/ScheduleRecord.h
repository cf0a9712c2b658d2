// The schedule record Schedule_Info below the product key (HKEY_LOCAL_MACHINE,
// 64-bit view): which modules an unattended boost run runs and when. The
// scheduler dialog writes it; the tray program reads it and rewrites the last
// two values. CScheduleRecord is its one reader and writer.
#pragma once
#include "classlib/String.h"
#include "classlib/Time.h"

// The values of Day.
inline constexpr DWORD kScheduleDaySunday = 1;    // 1-7: weekly, Sunday to Saturday
inline constexpr DWORD kScheduleDayDaily = 8;
inline constexpr DWORD kScheduleDayHourly = 9;    // every HoursOrMins hours
inline constexpr DWORD kScheduleDayMinutes = 10;  // every HoursOrMins x 10 minutes

struct ScheduleModules {
    bool rc = true, pc = true, io = true, ro = true;
    bool Any() const { return rc || pc || io || ro; }
};

// The kinds of schedule a user plans.
enum class ScheduleKind { Daily, Weekly, Hourly, Minutes };

struct SchedulePlan {
    ScheduleModules modules;
    ScheduleKind kind = ScheduleKind::Daily;
    int weekday = 0;     // 0 Sunday .. 6 Saturday (weekly)
    int interval = 1;    // hours 1-24 (hourly) or tens of minutes 1-6 (minutes)
    int hour = 0, minute = 0;  // time of day, 0-23 and 0-59
};

// The record's nine values as stored.
struct ScheduleRecordValues {
    ScheduleModules modules;
    DWORD day = 0;
    DWORD hoursOrMins = 0;
    CString time;              // "%d:%d"
    CString nextScheduleTime;  // "%d:%d:%d:%d:%d": hour, minute, day, month, year
    CString lastScanDate;      // "%d/%d/%d": month, day, year; empty when not run
};

// The values that saving plan at the local moment now stores.
ScheduleRecordValues ComposeScheduleRecord(const SchedulePlan& plan, CTime now);

// The kind and interval that a stored Day and HoursOrMins mean; false for a
// Day outside 1-10.
bool ScheduleKindOfDay(DWORD day, DWORD hoursOrMins, SchedulePlan& plan);

// "hour:minute" parsed as the record's readers do: the text up to the first
// colon is the hour, the rest the minute, each trimmed; no number reads 0.
void ParseScheduleTime(const CString& text, int& hour, int& minute);

// The stored forms of a moment: NextScheduleTime "%d:%d:%d:%d:%d" (hour,
// minute, day, month, year) and LastScanDate "%d/%d/%d" (month, day, year).
CString NextScheduleTimeText(CTime moment);
CString ScanDateText(CTime moment);
// NextScheduleTime read back as the local moment it names (seconds 0): five
// fields split at ":", each trimmed, the last the whole rest. False for fewer
// fields, one out of range (year below 1900, month 1-12, day 1-31, hour
// 0-23, minute 0-59) or a moment the clock cannot hold (before 1970).
bool ParseNextScheduleTime(const CString& text, CTime& moment);

// The 12-hour text of a time of day: 0:05 reads "12:05 AM", 13:40 "1:40 PM",
// 12:00 "12:00 PM".
CString TimeIn12HourFormat(int hour, int minute);

class CScheduleRecord {
public:
    // The record key, relative to HKEY_LOCAL_MACHINE.
    static constexpr const wchar_t* kDefaultKey = L"SOFTWARE\\Veltrix\\Schedule_Info";
    explicit CScheduleRecord(LPCWSTR keyPath = kDefaultKey) : m_keyPath(keyPath) {}

    bool KeyExists() const;
    // A stored schedule: the key with its Day and Time. A key without them
    // (left by an earlier version that wrote module values alone) is none.
    bool IsStored() const;
    // The stored values; missing DWORDs read 0, missing texts empty. False
    // when there is no key.
    bool Read(ScheduleRecordValues& values) const;
    // The module values alone (missing read 0); false and all four chosen when
    // there is no key.
    bool ReadModules(ScheduleModules& modules) const;
    // All nine values, in the order RC, PC, IO, RO, HoursOrMins, Day, Time,
    // NextScheduleTime, LastScanDate; false when one could not be written.
    bool Write(const ScheduleRecordValues& values) const;
    // The two values the tray's scheduler writes back after a start.
    bool WriteNextScheduleTime(const CString& text) const;
    bool WriteLastScanDate(const CString& text) const;
    // One module value of a stored record ("RC", "PC", "IO", "RO").
    bool WriteModule(LPCWSTR name, bool on) const;
    // Removes the key with everything in it.
    bool Remove() const;

    const CString& KeyPath() const { return m_keyPath; }

private:
    CString m_keyPath;
};
