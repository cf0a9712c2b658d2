// What the main program shares between its windows, its modules and their
// worker threads: the stop flag the Stop button sets, the offset windows add
// to a string id for the UI language, and the message pump long loops call.
// The application object owns and sets them (Veltrix.exe); the modules built
// into it (registry cleaner, privacy cleaner, optimizers) only read them.
#pragma once
#include "classlib/Types.h"
#include <atomic>

// 1 once the user asked the running scan or run to stop, until the next one
// starts: set by the main window's Stop button (or its close during a run) on
// the window's thread, together with the stop of each module's run object
// (their own stop tokens), and read by the boost run's steps and the windows
// that show what the stopped run left.
extern std::atomic<BYTE> g_bStopScan;

// Added to a string id before its text is loaded (0: English).
extern int g_nLanguageBase;

// Pumps the calling thread's pending window messages until its queue is
// empty, each offered to the application's message filter first. A WM_QUIT
// is posted again with its exit code and ends the pump, so the caller's own
// message loop sees it.
void DoEvents();
