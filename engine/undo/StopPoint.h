// A seam for the fault tests: a removal passes named points between its steps
// ("backup", "record", "index", "removed"), and a process started with
// VTR_TEST_STOP_AT=<point> (or <point>:<n>, the n-th time it is passed) ends
// there at once, as a kill between two steps would end it. Without the
// variable a point does nothing.
#pragma once
#include "classlib/Types.h"

namespace engine {
void StopPoint(LPCWSTR name);
}
