/*
 * Appends the library's entries to the scan log and turns to the debugger output when that throws.
 */
#include "netopt/NetbriskLog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/TimeOfDayLog.h"

namespace netbrisk {

void AddLogEntry(LPCSTR text1, LPCSTR text2, LPCSTR text3, BYTE stamp) noexcept
{
    try {
        const CString file = CCPUInfo().GetInstallPath() + L"Log\\ScanLog.txt";
        AppendTimeOfDayEntry(file, text1, text2, text3, stamp);
    } catch (...) {
        OutputDebugStringA("Exception caught in AddLogEntry(EXE): ");
        if (text1)
            OutputDebugStringA(text1);
    }
}

void LogGuardLine(LPCWSTR line) noexcept
{
    try {
        // ToAnsi builds a string and may throw, so it stands inside the try.
        AddLogEntry(ToAnsi(line).c_str());
    } catch (...) {
        OutputDebugStringW(line);
    }
}

} // namespace netbrisk
