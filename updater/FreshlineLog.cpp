/*
 * Turns log text into stamped lines in the 8-bit code page and appends them to one of two files.
 * WriteToLog and AddLogEntry both end in AppendLine, which takes the line from LogLine and the
 * path from LogFolder. No handle or lock is kept between calls, and a failed open drops the line
 * without telling the caller.
 */
#include "updater/FreshlineLog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include <cstdio>
#include <vector>

namespace freshline {

namespace {

std::string NarrowText(LPCWSTR text)
{
    if (!text || !*text) return {};
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    // The size counts the terminating null, which is converted too and then cut off: "abc" gives
    // size 4 and a result of 3 characters.
    std::string narrow(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size - 1));
    return narrow;
}

void AppendLine(LPCWSTR fileName, LPCWSTR text)
{
    const CString path = LogFolder() + fileName;
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const std::string line = LogLine(now, text);
    // FILE_APPEND_DATA without general write access puts each write at the file's current end,
    // even when another handle has added lines since the open.
    HANDLE file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::FlushFileBuffers(file);
    ::CloseHandle(file);
}

}  // namespace

std::string LogLine(const SYSTEMTIME& time, LPCWSTR text)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%02u/%02u/%02u %02u:%02u:%02u] ", time.wMonth, time.wDay,
                  time.wYear % 100, time.wHour, time.wMinute, time.wSecond);
    std::string line = stamp;
    // Text mode: every line feed of the entry becomes CR LF.
    for (char c : NarrowText(text)) {
        if (c == '\n') line += '\r';
        line += c;
    }
    return line + "\r\n";
}

CString LogFolder()
{
    return CCPUInfo().GetInstallPath() + L"Log\\";
}

void WriteToLog(LPCWSTR text)
{
    if (!text) return;
    AppendLine(L"VeltrixFreshlineLog.txt", text);
}

void AddLogEntry(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3)
{
    if (!text1 && !text2 && !text3) return;
    // Guarded calls this from its catch block and is noexcept, so an exception leaving here would
    // end the process.
    try {
        CString entry;
        if (text1 && text2 && text3) entry.Format(text1, text2, text3);
        else if (text1 && text2) entry.Format(text1, text2);
        else if (text1 && text3) entry.Format(text1, text3);
        else if (text1) entry = text1;
        AppendLine(L"ScanLog.txt", entry);
    } catch (...) {
        CString note = L"Exception caught in AddLogEntry(EXE): ";
        note += text1 ? text1 : L"";
        ::OutputDebugStringW(note);
    }
}

}  // namespace freshline
