// The events of a request that names a reply pipe (a scheduled run's own,
// suite::ReplyPipeOf) go to that pipe, through one connection per pipe kept
// for the stand-in's life, so that a run's events keep their order.
#pragma once
#include "standins/scanner/EngineRequests.h"
#include <string>

namespace standin {

// A sink that writes each record to the named pipe (connecting on first use,
// again after a failed write).
EventSink ReplySender(const std::wstring& pipeName);

} // namespace standin
