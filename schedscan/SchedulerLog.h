// The scheduled scanner's log writer: one line per call, appended to a log of
// the program folder chosen by kind: 1 "Log//ADTAV.txt", 2 "Log//ADTRC.txt",
// 3 "Log//ADTOptimizer.txt", 4 "Log//ADTPrivGard.txt", any other
// "Log//Log.txt". The line is the suite's ("[date time] (KelTQUI) text" with
// stamp 1, "(KelTQUI) text" without); the text is a format only when an
// argument is given. A missing Log folder writes nothing.
//
// SchedulerGuarded runs a body; an exception it lets out is logged with the
// given whole line (kind 0, stamped) and the neutral result is returned.
#pragma once
#include <windows.h>
#include <string>
#include <utility>

namespace schedscan {

void AddLogEntry(const wchar_t* text, const wchar_t* argument1 = nullptr, const wchar_t* argument2 = nullptr,
                 int kind = 0, int stamp = 1);
std::wstring LogFileOfKind(int kind);

template <class R, class Body>
R SchedulerGuarded(const wchar_t* line, R neutral, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        AddLogEntry(line);
        return neutral;
    }
}

template <class Body>
void SchedulerGuarded(const wchar_t* line, Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        AddLogEntry(line);
    }
}

} // namespace schedscan
