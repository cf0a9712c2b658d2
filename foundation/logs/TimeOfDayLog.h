// The log form of the small deliverables (the process terminator, the network
// settings library): single-byte text, the file opened anew for every entry
// (append, full sharing, flush, close), each entry stamped with the local time
// of day alone.
#pragma once
#include "classlib/Types.h"
#include <string>

// Text 1 is a format with two "%s" places when texts 2 and 3 are given, with
// one when text 2 alone is; otherwise it is written unchanged. With stamp 1 the
// entry is "[HH:MM:SS] " + text + line end; with any other value the text
// alone. A null text 1 writes nothing; a file that cannot be opened (its
// folder "Log" missing) takes nothing. An unexpected error sends the texts to
// the debugger output after "Exception caught in AddLogEntry(EXE): ".
void AppendTimeOfDayEntry(LPCWSTR file, LPCSTR text1, LPCSTR text2, LPCSTR text3, BYTE stamp) noexcept;

// The entry as AppendTimeOfDayEntry writes it, for the given local time.
std::string TimeOfDayEntry(const SYSTEMTIME& time, LPCSTR text1, LPCSTR text2, LPCSTR text3, BYTE stamp);
