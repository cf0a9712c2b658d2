// The stand-in scanner's network mode (--network): the internet optimizer's
// requests are served by the real Netbrisk.dll beside the stand-in.
//   700 optimise, 701 restore: SetAllProperties for the settings of the
//       record's option bits (bit 1 of byte 5 aside), then one record of 702
//       or 703 with the same bits and the library's answer in the result
//       byte (1 changed, 0 nothing to do, 2 failed)
// Requests of other codes are left to the others.
#pragma once
#include "standins/scanner/EngineRequests.h"

namespace standin {

// False when Netbrisk.dll or its export is missing.
bool LoadNetworkLibrary(const std::wstring& folder);
// True when the request was the network library's to serve.
bool ServeNetworkRequest(const BYTE* request, size_t eventSize, const EventSink& send);

} // namespace standin
