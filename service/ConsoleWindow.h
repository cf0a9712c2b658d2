// Whether a window handle that a request carries is a window of the console
// user's own program: only then may the service hand it to the engine.
#pragma once
#include "classlib/String.h"

// True when window belongs to a process of the console user whose program
// file is programPath (compared without regard to case).
bool IsWindowOfConsoleProgram(HWND window, const CString& programPath);
