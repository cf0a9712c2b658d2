// GetTickCount64 (kernel32, Windows Vista). Every program and library of the
// suite links TickCount64.cpp (cmake/VeltrixTargets.cmake), which serves the
// function's import slot, so callers (and the thread run time mingw links in)
// keep calling GetTickCount64; on XP x64 it extends GetTickCount's 32 bits.
#pragma once
#include <windows.h>

namespace xp {

// The 64-bit count after last when GetTickCount reads now: later by the
// distance of the two 32-bit counts (one wrap-around at most), or earlier when
// now is a reading older than last that another thread already passed.
ULONGLONG NextTickCount64(ULONGLONG last, DWORD now);

} // namespace xp
