// The identities of the privacy cleaning servers' main interface and its
// events, shared by the library's sink and the scheduled privacy run's sink.
#pragma once
#include "classlib/Afx.h"

namespace suite {

// The main cleaning server's interface and its event interface (a dispinterface).
extern const IID IID_ICleaningLogSource;     // {414C32C6-9576-4657-915A-97D8BD4BCAEB}
extern const IID DIID_CleaningServerEvents;  // {32CC06D9-0A1F-410A-81A6-9AD7B2E78251}
// The method of the main interface that hands out the current log line as a
// BSTR through its one out parameter (counting QueryInterface as 0).
inline constexpr int kGetLogLineMethod = 9;
enum CleaningServerEventId : DISPID { kCleaningOnFinish = 1, kCleaningOnLog = 2 };

} // namespace suite
