// How the foundation opens other processes: for each purpose the least access
// it needs, and never inheritable, so a child program started later cannot
// reach the processes we looked at.
#pragma once
#include "classlib/Types.h"

// For reading a process's token, times and image name: the limited query
// right of Windows Vista and later, the full query right on Windows XP, which
// lacks the limited one. Null when neither is granted.
HANDLE OpenProcessToQuery(DWORD processId);

// For TerminateProcess only. Null when the right is not granted.
HANDLE OpenProcessToEnd(DWORD processId);

// Ends the process with the given exit code; false when it cannot be opened
// for ending or TerminateProcess fails.
bool EndProcessById(DWORD processId, UINT exitCode);
