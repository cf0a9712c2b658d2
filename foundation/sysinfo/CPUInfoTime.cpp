// The local time and its texts.
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/SystemInfoText.h"

// Gives the local time, not UTC, and the texts made from it; GetDate formats what this method
// reads. Milliseconds are cleared, so two readings within the same second are equal.
SYSTEMTIME CCPUInfo::GetCurrSystemTime()
{
    return Guarded({L"CCPUInfo::GetCurrSystemTime"}, SYSTEMTIME{}, [&] {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        now.wMilliseconds = 0;
        return now;
    });
}

CString CCPUInfo::GetDate()
{
    return Guarded({L"CCPUInfo::GetDate"}, CString(), [&] { return FormatDateStamp(GetCurrSystemTime()); });
}

CString CCPUInfo::GetMonthName(int month)
{
    return Guarded({L"CCPUInfo::GetMonthName"}, CString(), [&] { return MonthName(month); });
}
