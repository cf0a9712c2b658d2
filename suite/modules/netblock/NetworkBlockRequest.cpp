/*
 * Fills a zeroed record asking the service to set one fixed registry DWORD to 1 or 0, then writes
 * it over a connection made for that call.
 */
#include "suite/modules/netblock/NetworkBlockRequest.h"
#include "suite/foundation/KelCommunicator.h"
#include <cwchar>

namespace suite {

ThreatRecord NetworkBlockRequest(bool block)
{
    ThreatRecord record{};
    record.code = kSetServiceDword;
    record.threatIdOrDword = block ? 1 : 0;
    // wcsncpy pads with nulls up to the count, so these short texts end properly.
    std::wcsncpy(record.firstText, kNetworkBlockKey, 519);
    std::wcsncpy(record.secondText, kNetworkBlockValue, 259);
    record.registryRoot = static_cast<int64_t>(0xFFFFFFFF80000002ull);  // HKEY_LOCAL_MACHINE
    record.valueType = REG_DWORD;
    return record;
}

bool SendNetworkBlockRequest(bool block)
{
    const ThreatRecord record = NetworkBlockRequest(block);
    CKelCommunicator service(kSuiteServicePipe, false);
    const bool sent = service.SendData(&record);
    service.Close();
    return sent;
}

} // namespace suite
