// The one request the blocked computers page sends the suite's privileged
// service (code 415): switch the firewall's network block on or off. It
// names the one value the service may set for it, EnableNetworkBlock of the
// firewall's service key; the page never asks for any other value.
#pragma once
#include "suite/foundation/PipeRecords.h"

namespace suite {

inline constexpr wchar_t kNetworkBlockKey[] = L"SYSTEM\\CurrentControlSet\\Services\\SievelineIM";
inline constexpr wchar_t kNetworkBlockValue[] = L"EnableNetworkBlock";

ThreatRecord NetworkBlockRequest(bool block);
// Writes the request once to the service's pipe, without retries; no reply is read.
bool SendNetworkBlockRequest(bool block);

} // namespace suite
