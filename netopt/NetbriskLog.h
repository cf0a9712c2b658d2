// The library's log "Log\ScanLog.txt" in the folder of the program that loaded
// it, and the library's catch-all guard, which writes there.
#pragma once
#include "foundation/logs/Guard.h"

namespace netbrisk {

// Text 1 is a format only when texts 2 or 3 are given (see TimeOfDayLog.h).
void AddLogEntry(LPCSTR text1, LPCSTR text2 = nullptr, LPCSTR text3 = nullptr, BYTE stamp = 1) noexcept;

// The guard line's writer.
void LogGuardLine(LPCWSTR line) noexcept;

template <class R, class Body>
R Guarded(const GuardSite& site, R neutral, Body&& body) noexcept
{
    return GuardedTo(&LogGuardLine, site, std::move(neutral), std::forward<Body>(body));
}

} // namespace netbrisk
