/*
 * Serves the internet optimizer's optimise and restore requests by unpacking the record's option
 * bits into arguments for one function of Netbrisk.dll, then sends the result back as one event
 * record.
 */
#include "standins/scanner/NetworkRequests.h"
#include "netopt/NetbriskExports.h"
#include "suite/foundation/PipeRecords.h"
#include <cstring>

namespace standin {

namespace {

SetAllPropertiesFn g_setAllProperties = nullptr;

} // namespace

bool LoadNetworkLibrary(const std::wstring& folder)
{
    HMODULE library = LoadLibraryW((folder + L"Netbrisk.dll").c_str());
    if (!library)
        return false;
    // The export is looked up by ordinal, not by name, so the ordinal and the function type must
    // both match the library.
    g_setAllProperties = reinterpret_cast<SetAllPropertiesFn>(
        reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(kSetAllPropertiesOrdinal))));
    return g_setAllProperties != nullptr;
}

bool ServeNetworkRequest(const BYTE* request, size_t eventSize, const EventSink& send)
{
    suite::InternetOptimizerRecord record{};
    std::memcpy(&record, request, sizeof(record));
    if (!g_setAllProperties || (record.code != suite::kOptimizeNetwork && record.code != suite::kRollBackNetwork))
        return false;
    // Bits 0-8 are the library's arguments in its order: window size, TTL,
    // black hole detection, SACK, duplicate ACKs, HTTP connections, DNS error
    // caching, host resolution priority, MTU size.
    BYTE flags[9] = {};
    // Option bits of 5 (binary 101) set flags 0 and 2 and leave the others 0. Bits above 8 are not
    // passed on but still go back in the reply.
    for (int argument = 0; argument < 9; ++argument)
        flags[argument] = (record.optionBits >> argument) & 1;
    const BYTE mode = record.code == suite::kOptimizeNetwork ? 1 : 0;
    const BOOL result = g_setAllProperties(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6],
                                           flags[7], flags[8], mode);
    suite::InternetOptimizerRecord reply{};
    reply.code = mode ? suite::kOptimizeNetworkResult : suite::kRollBackNetworkResult;
    reply.optionBits = record.optionBits;
    reply.result = static_cast<uint8_t>(result);
    // The reply is padded with zeros to eventSize, which must be at least sizeof(reply).
    std::vector<BYTE> event(eventSize, 0);
    std::memcpy(event.data(), &reply, sizeof(reply));
    send(event);
    return true;
}

} // namespace standin
