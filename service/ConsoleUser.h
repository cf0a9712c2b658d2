// Who the service acts for: the user of the active console session, taken
// from that session's token, never from a request's fields.
#pragma once
#include "classlib/String.h"

// The console user's SID text; empty when nobody is logged on at the console.
CString ConsoleUserSid();

// True when window belongs to a process of the console user whose program
// file is programPath (compared without regard to case).
bool IsWindowOfConsoleProgram(HWND window, const CString& programPath);
