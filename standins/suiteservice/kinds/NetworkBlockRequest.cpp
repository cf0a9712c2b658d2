// Request 415 in the one form the suite's pages may send: switch the
// firewall's network block on or off. The record names the value it sets, so
// the check admits exactly that key, value, root and type, data 0 or 1, and
// zeros elsewhere; any other value the record might name is refused.
#include "standins/suiteservice/ServiceRequests.h"
#include "suite/foundation/PipeRecords.h"
#include <cstddef>
#include <cstring>

namespace servicestandin {
namespace {

constexpr wchar_t kNetworkBlockKey[] = L"SYSTEM\\CurrentControlSet\\Services\\SievelineIM";
constexpr wchar_t kNetworkBlockValue[] = L"EnableNetworkBlock";
constexpr int64_t kLocalMachineRoot = static_cast<int64_t>(0xFFFFFFFF80000002ull);

using suite::ThreatRecord;

DWORD RequestedState(const BYTE* record)
{
    int32_t state = 0;
    std::memcpy(&state, record + offsetof(ThreatRecord, threatIdOrDword), 4);
    return static_cast<DWORD>(state);
}

std::string CheckNetworkBlock(const BYTE* record)
{
    if (!ZeroBetween(record, 4, offsetof(ThreatRecord, threatIdOrDword)))
        return "bytes 4-6 not zero";
    if (RequestedState(record) > 1)
        return "state not 0 or 1";
    if (!TextFieldIs(record, offsetof(ThreatRecord, firstText), 520, kNetworkBlockKey))
        return "key is not the network block's";
    if (!TextFieldIs(record, offsetof(ThreatRecord, secondText), 260, kNetworkBlockValue))
        return "value is not the network block's";
    if (!ZeroBetween(record, offsetof(ThreatRecord, action), offsetof(ThreatRecord, registryRoot)))
        return "bytes between the value name and the root not zero";
    int64_t root = 0;
    std::memcpy(&root, record + offsetof(ThreatRecord, registryRoot), 8);
    if (root != kLocalMachineRoot)
        return "root is not HKEY_LOCAL_MACHINE";
    int32_t type = 0;
    std::memcpy(&type, record + offsetof(ThreatRecord, valueType), 4);
    if (type != REG_DWORD)
        return "type is not REG_DWORD";
    if (!ZeroBetween(record, offsetof(ThreatRecord, valueType) + 4, suite::kRequestRecordSize))
        return "bytes after the type not zero";
    return {};
}

std::string ServeNetworkBlock(const BYTE* record)
{
    const DWORD state = RequestedState(record);
    HKEY key = nullptr;
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kNetworkBlockKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr);
    if (result == ERROR_SUCCESS) {
        result = RegSetValueExW(key, kNetworkBlockValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&state), 4);
        RegCloseKey(key);
    }
    return std::string("EnableNetworkBlock=") + (state ? "1" : "0") + (result == ERROR_SUCCESS ? " written" : " not written");
}

} // namespace

SUITE_SERVICE_REQUEST_KIND(networkBlock, suite::kSetServiceDword, "network block", CheckNetworkBlock, ServeNetworkBlock);

} // namespace servicestandin
