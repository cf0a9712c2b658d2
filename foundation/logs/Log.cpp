// The two writers of the program log. Each keeps its own C run-time stream,
// opened for appending in text mode with full sharing, so the entries of both
// writers (and of other programs of the suite) interleave whole.
#include "foundation/logs/Log.h"
#include <atomic>
#include "foundation/sysinfo/CPUInfo.h"
#include <cstdio>
#include <mutex>
#include <share.h>
#include <string>

namespace {

const wchar_t kLogFileName[] = L"Log\\VeltrixLog.Log";

// One writer's process-wide state. The lock is held from the stream's opening
// to the end of the entry's write, and by a close: no thread closes the stream
// while another writes into it.
struct LogStream {
    std::mutex lock;
    FILE* stream = nullptr;
    std::wstring path;

    void Close()
    {
        std::lock_guard<std::mutex> hold(lock);
        if (stream)
            fclose(stream);
        stream = nullptr;
    }

    // Writes one entry, opening the stream when it is closed; when it cannot
    // be opened, nothing is written.
    void Append(const std::wstring& entry)
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!stream && !path.empty())
            stream = _wfsopen(path.c_str(), L"a", _SH_DENYNO);
        if (!stream)
            return;
        fputws(entry.c_str(), stream);   // one write per entry, so it reaches the file whole
        fflush(stream);
    }
};

LogStream& ProgramLog()
{
    static LogStream log;
    return log;
}

LogStream& EngineLog()
{
    static LogStream log;
    return log;
}

std::wstring Stamp()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[32];
    _snwprintf(stamp, 32, L"[%02u/%02u/%02u %02u:%02u:%02u]", now.wMonth, now.wDay, now.wYear % 100, now.wHour,
               now.wMinute, now.wSecond);
    return stamp;
}

// Text 1 is a format only when more texts are given.
std::wstring EntryText(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3)
{
    if (!text1)
        return {};
    CString text;
    if (text2 && text3)
        text.Format(text1, text2, text3);
    else if (text2)
        text.Format(text1, text2);
    else if (text3)
        text.Format(text1, text3);
    else
        return text1;
    return text.str();
}

void Write(LogStream& log, LPCWSTR text1, LPCWSTR text2, LPCWSTR text3, bool stamped)
{
    if (!text1 && !text2 && !text3) {
        log.Close();
        return;
    }
    log.Append(LogEntryText(text1, text2, text3, stamped));
}

void ReportToDebugger(LPCWSTR heading, LPCWSTR text1, LPCWSTR text2, LPCWSTR text3) noexcept
{
    OutputDebugStringW(heading);
    for (LPCWSTR text : {text1, text2, text3})
        if (text)
            OutputDebugStringW(text);
}

// Set while the program writer looks up the install folder, so that a failure
// logged by that lookup does not start a second lookup.
thread_local bool t_findingProgramLogPath = false;

void FixProgramLogPath(LogStream& log)
{
    {
        std::lock_guard<std::mutex> hold(log.lock);
        if (!log.path.empty() || t_findingProgramLogPath)
            return;
    }
    t_findingProgramLogPath = true;
    CString folder = CCPUInfo().GetRCInstallPath();
    t_findingProgramLogPath = false;
    std::lock_guard<std::mutex> hold(log.lock);
    if (log.path.empty())
        log.path = (folder + kLogFileName).str();
}

} // namespace

std::wstring LogEntryText(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3, bool stamped)
{
    std::wstring entry = EntryText(text1, text2, text3);
    return stamped ? Stamp() + entry + L"\n" : entry;
}

void AddLogEntry(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3, BYTE stamp)
{
    try {
        LogStream& log = ProgramLog();
        FixProgramLogPath(log);
        Write(log, text1, text2, text3, stamp == 1);
    } catch (...) {
        ReportToDebugger(L"Exception caught in AddLogEntry(_T(EXE): ", text1, text2, text3);
    }
}

namespace engine {

namespace {
std::atomic<LogWriter> g_writer{nullptr};
}

void SetLogWriter(LogWriter writer) { g_writer = writer; }

void AddLogEntry(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3)
{
    if (LogWriter writer = g_writer) {
        writer(text1, text2, text3);
        return;
    }
    try {
        LogStream& log = EngineLog();
        std::wstring path = (CCPUInfo().GetInstallPath() + kLogFileName).str();
        {
            std::lock_guard<std::mutex> hold(log.lock);
            log.path = path;
        }
        Write(log, text1, text2, text3, true);
    } catch (...) {
        ReportToDebugger(L"Exception caught in AddLogEntry(EXE): ", text1, text2, text3);
    }
}

} // namespace engine
