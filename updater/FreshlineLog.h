// The updater's two logs in the folder "Log" of its own program folder: the
// progress log "VeltrixFreshlineLog.txt" (the steps of an update run) and the
// exception log "ScanLog.txt". Each line is "[MM/DD/YY HH:MM:SS] text", in the
// user's 8-bit code page with CR LF; the file is opened, appended to, flushed
// and closed for every line, so the dialog's thread and the run's worker may
// both write. Without the folder "Log" nothing is written.
#pragma once
#include "classlib/String.h"
#include <string>

namespace freshline {

// The line as both logs write it, for the given local time.
std::string LogLine(const SYSTEMTIME& time, LPCWSTR text);

// Appends text, unchanged (never read as a format), to the progress log.
void WriteToLog(LPCWSTR text);

// The exception log's entry: text1 is a format for text2 and text3 where they
// are given ("Exception caught in %s"), written unchanged alone. All three
// null write nothing.
void AddLogEntry(LPCWSTR text1, LPCWSTR text2 = nullptr, LPCWSTR text3 = nullptr);

// The logs' folder, with its trailing backslash: "Log\" in the program folder.
CString LogFolder();

}  // namespace freshline

namespace freshline {

// The updater's catch-all guard: any exception the body lets out ends it with
// the neutral result and the exception log's line "Exception caught in " +
// where (for example "CFreshlineDlg::OnInitDialog").
template <class R, class Body>
R Guarded(LPCWSTR where, R neutral, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        AddLogEntry(L"Exception caught in %s", where);
        return neutral;
    }
}

template <class Body>
void Guarded(LPCWSTR where, Body&& body) noexcept
{
    try {
        body();
    } catch (...) {
        AddLogEntry(L"Exception caught in %s", where);
    }
}

}  // namespace freshline
