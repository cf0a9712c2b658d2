// Suspending and resuming every thread of another process. Each call writes
// what it does to the debugger output. Ids below 8 (the system's own
// processes) give 0 and touch nothing; the calling process's own id gives 1
// and touches nothing. Otherwise 1 once the threads were walked, 0 when the
// system's threads cannot be listed.
#pragma once
#include "classlib/Types.h"

BYTE SuspendProcessThreads(DWORD processId);
BYTE ResumeProcessThreads(DWORD processId);
