/*
 * Converts wide texts to the ANSI code page and appends them as one entry to the log. TrayGuarded
 * reports caught exceptions through here, so a failure while logging must not escape and goes to
 * the debugger output.
 */
#include "tray/TrayLog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/TimeOfDayLog.h"
#include <string>

namespace {

// Read without a lock for every entry, so set it before other threads log.
CString g_testLogFolder;

std::string Narrow(LPCWSTR text)
{
    if (!text)
        return {};
    // The size includes the closing null: "abc" gives 4, cut to 3 below. A failed conversion gives
    // 0 and ends as an empty string.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), int(narrow.size()), nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

} // namespace

void SetTrayLogFolder(const CString& folder) { g_testLogFolder = folder; }

CString TrayLogFile()
{
    CString folder = g_testLogFolder;
    if (folder.IsEmpty()) {
        CCPUInfo info;
        folder = info.GetRCInstallPath();
    }
    return folder + L"\\Log\\ScanLog.txt";
}

void AddTrayLogEntry(LPCWSTR text, LPCWSTR arg1, LPCWSTR arg2) noexcept
{
    try {
        const std::string narrowText = Narrow(text), first = Narrow(arg1), second = Narrow(arg2);
        // Absent arguments stay null instead of becoming empty texts; arg2 without arg1 is
        // dropped.
        AppendTimeOfDayEntry(TrayLogFile(), text ? narrowText.c_str() : nullptr, arg1 ? first.c_str() : nullptr,
                             arg1 && arg2 ? second.c_str() : nullptr, 1);
    } catch (...) {
        OutputDebugStringW(L"Exception caught in AddLogEntry(EXE): ");
        for (LPCWSTR part : {text, arg1, arg2})
            if (part)
                OutputDebugStringW(part);
    }
}

void TrayGuardLine(LPCWSTR line) noexcept { AddTrayLogEntry(line); }
