// The privacy cleaning servers' main interface, whose log lines the library's
// sink of their events reads.
#pragma once
#include "classlib/Afx.h"

namespace suite {

// The main cleaning server's interface (its events: foundation/CleaningEventSink.h).
extern const IID IID_ICleaningLogSource;     // {414C32C6-9576-4657-915A-97D8BD4BCAEB}
// The method of the main interface that hands out the current log line as a
// BSTR through its one out parameter (counting QueryInterface as 0).
inline constexpr int kGetLogLineMethod = 9;

} // namespace suite
