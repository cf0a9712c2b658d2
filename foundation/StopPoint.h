// A seam for the fault tests: a step that must survive a kill passes named
// points ("backup", "record", "index", "removed" of a removal, "rewrite" after
// each request of the recover list's rewrite, "replace" of a
// file rewrite between its new file and the replace), and a process started
// with VTR_TEST_STOP_AT=<point> (or <point>:<n>, the n-th time it is passed)
// ends there at once, as a kill between two steps would end it. Without the
// variable a point does nothing.
#pragma once
#include "classlib/Types.h"

namespace seam {
void StopPoint(LPCWSTR name);
}
