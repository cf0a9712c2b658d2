// The program log "Log\VeltrixLog.Log" and its two writers.
//
// Text 1 is a format only when text 2 or 3 is given (then they are its %s
// arguments); alone it is written unchanged. Callers pass a constant as text 1
// whenever they pass more texts, never text read from the registry or the disk.
// A call with three null texts closes the writer's stream; the next call opens
// it again. Neither writer creates the folder Log: without it nothing is logged.
#pragma once
#include "classlib/Types.h"
#include <string>

// The program's writer: the file lies in the install folder (AppFolder), fixed
// by the first call. With stamp 1 the entry is "[MM/DD/YY HH:MM:SS]" + text +
// line feed; with any other value the text alone, with no line end.
void AddLogEntry(LPCWSTR text1, LPCWSTR text2 = nullptr, LPCWSTR text3 = nullptr, BYTE stamp = 1);

// The entry both writers append, for a log of another file written the same
// way: text 1 (a format only with more texts), stamped and ended with a line
// feed when stamped is set.
std::wstring LogEntryText(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3, bool stamped);

namespace engine {
// The scan engine's writer: the file lies in the folder of the running
// program; every entry is stamped.
void AddLogEntry(LPCWSTR text1, LPCWSTR text2 = nullptr, LPCWSTR text3 = nullptr);
// A library that keeps the engine's log elsewhere sets a writer of its own:
// from then on every engine entry goes to it instead. Null: the file again.
using LogWriter = void (*)(LPCWSTR text1, LPCWSTR text2, LPCWSTR text3);
void SetLogWriter(LogWriter writer);
}
