// A test's wait for the end of the programs something else started (a check
// that starts a recorder through the shell, say): once none of that path runs,
// everything they were going to write is written.
#pragma once
#include "classlib/Afx.h"

namespace testsupport {

// Waits until no process runs from programPath (its full path, any case);
// each one found is waited for at most timeoutMs. False when one outlasted it.
bool WaitUntilNoneRuns(const CString& programPath, DWORD timeoutMs = 60000);

} // namespace testsupport
