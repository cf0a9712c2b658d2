// A seam for the fault tests: a step that must survive a kill passes named
// points ("checked", "backup", "record", "index", "removed" of a removal,
// "rewrite" after each request of the recover list's rewrite, "replace" of a
// file rewrite between its new file and the replace, "tree" after each piece
// of a tree file's new body written out), and a process started
// with VTR_TEST_STOP_AT=<point> (or <point>:<n>, the n-th time it is passed)
// ends there at once, as a kill between two steps would end it. Without the
// variable a point does nothing. A test in the same process may instead be
// called at each point (SetStopPointCall), to change what a user could
// change between two steps.
#pragma once
#include "classlib/Types.h"

namespace seam {
void StopPoint(LPCWSTR name);
// Calls call(name) at every point passed from now on; nullptr: no call.
void SetStopPointCall(void (*call)(LPCWSTR name));
}
