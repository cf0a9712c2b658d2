// The RAM optimizer's pauses (after each block of a claim, after each
// replayed sample): a Sleep, unless a test put its own in to see them.
#pragma once
#include "classlib/Types.h"

using RamPauseFunction = void (*)(DWORD milliseconds);

void RamPause(DWORD milliseconds);
// Puts pause in place (null: Sleep again); the one it replaces.
RamPauseFunction SetRamPause(RamPauseFunction pause);
