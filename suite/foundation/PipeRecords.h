// The records the 2016 suite's programs exchange with the scanner process over
// named pipes. All records are packed and little-endian; texts are UTF-16,
// zero-terminated inside their fixed arrays, and a writer zeroes every unused
// byte. The layouts are shared with programs outside this source tree, so every
// size and offset is pinned below at compile time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace suite {

// The pipes.
inline constexpr wchar_t kScannerRequestPipe[] = L"\\\\.\\pipe\\{CB67BF50-4EEA-403b-8D4D-1C4E960A8EE0}";
inline constexpr wchar_t kScannerEventPipe[] = L"\\\\.\\pipe\\{1977D291-8866-4eeb-83B1-324E14AEF851}";
inline constexpr wchar_t kSuiteServicePipe[] = L"\\\\.\\pipe\\{60A8B8B0-15C8-4a30-85F9-143FDE8B833F}";

// Sizes on the wire: every request travels in a 3776-byte envelope; the suite
// library reads the scanner's events in 5353-byte units, the scheduled scanner
// in 3776-byte units.
inline constexpr size_t kRequestRecordSize = 3776;
inline constexpr size_t kLibraryEventRecordSize = 5353;
inline constexpr size_t kSchedulerEventRecordSize = 3776;

// Message codes.
enum MessageCode : int32_t {
    kAntivirusScanRequest = 0,  // to the service; the start-up notice shares the code
    kExitRequest = 323,
    kSetServiceDword = 415,
    kOptimizeNetwork = 700,
    kRollBackNetwork = 701,
    kOptimizeNetworkResult = 702,
    kRollBackNetworkResult = 703,
    kStartRegistryScan = 900,
    kStopRegistryScan = 901,
    kRegistryEntryFound = 902,
    kFixRegistryEntry = 903,
    kRecoverRegistryEntry = 904,
    kIgnoreRegistryEntry = 905,
    kRegistryScanFinished = 906,
    kAnalyzeHives = 1000,
    kDefragmentHives = 1001,
    kStopDefragmenter = 1002,
    kAnalyzeResult = 1003,
    kDefragmentResult = 1004,
    kDefragmenterFailed = 1006,
    kRewriteRecoverEntry = 1007,
    kIgnoreListEntry = 2001,  // request: send the lists; event: one ignored entry
    kUnignoreRegistryEntry = 2002,
    kIgnoreListComplete = 2003,
    kAntivirusScanFinished = 230,
    kSchedulerText = 408,
};

#pragma pack(push, 1)

// The request envelope: the sender's payload from offset 0, zero to the end.
struct ScannerRequestRecord {
    int32_t code;
    uint8_t payload[kRequestRecordSize - 4];
};

// The registry cleaner's record, in both directions.
struct RCPipeRecord {
    int32_t code;
    uint8_t categoryMask[3];    // request 900 only
    int32_t categoryId;         // events; -1 for progress and the finished event
    int32_t entryCount;
    int32_t entryKind;          // the progress code when categoryId is -1
    uint8_t firstFlag;
    uint8_t secondFlag;
    int32_t valueType;          // request 904
    wchar_t key[520];
    wchar_t valueName[260];     // "-" stands for a whole key in recover records
    wchar_t data[520];
    wchar_t categoryOrBackup[260];
    wchar_t categoryName[260];  // request 1007
};

// The internet optimizer's record (700-703).
struct InternetOptimizerRecord {
    int32_t code;
    uint16_t optionBits;
    uint8_t result;             // replies: 1 done, anything else nothing to do
};

// The registry defragmenter's record (1000-1006).
struct DefragmenterRecord {
    int32_t code;
    uint64_t sizeBeforeKb;      // 1 in requests 1000 and 1001
    uint64_t sizeAfterKb;
    uint64_t percent;
    uint8_t result;             // replies: non-zero is success
};

// The exit request (323): the code and zeros.
struct ExitRecord {
    int32_t code;
    uint8_t zero[1671];
};

// The antivirus events and the service's registry value request (415).
struct ThreatRecord {
    int32_t code;
    uint8_t unused1[3];
    int32_t threatIdOrDword;
    wchar_t firstText[520];
    wchar_t secondText[260];
    int32_t action;             // 1 quarantine, anything else repair
    uint8_t unused2[100];
    int64_t registryRoot;
    int32_t valueType;
    int32_t firstDataSize;
    uint8_t firstData[1041];
    int32_t secondDataSize;
    uint8_t secondData[1040];
};

#pragma pack(pop)

static_assert(sizeof(ScannerRequestRecord) == 3776);
static_assert(sizeof(RCPipeRecord) == 3665);
static_assert(offsetof(RCPipeRecord, categoryMask) == 4 && offsetof(RCPipeRecord, categoryId) == 7);
static_assert(offsetof(RCPipeRecord, entryCount) == 11 && offsetof(RCPipeRecord, entryKind) == 15);
static_assert(offsetof(RCPipeRecord, firstFlag) == 19 && offsetof(RCPipeRecord, secondFlag) == 20);
static_assert(offsetof(RCPipeRecord, valueType) == 21 && offsetof(RCPipeRecord, key) == 25);
static_assert(offsetof(RCPipeRecord, valueName) == 1065 && offsetof(RCPipeRecord, data) == 1585);
static_assert(offsetof(RCPipeRecord, categoryOrBackup) == 2625 && offsetof(RCPipeRecord, categoryName) == 3145);
static_assert(sizeof(InternetOptimizerRecord) == 7 && offsetof(InternetOptimizerRecord, result) == 6);
static_assert(sizeof(DefragmenterRecord) == 29 && offsetof(DefragmenterRecord, sizeAfterKb) == 12);
static_assert(offsetof(DefragmenterRecord, percent) == 20 && offsetof(DefragmenterRecord, result) == 28);
static_assert(sizeof(ExitRecord) == 1675);
static_assert(sizeof(ThreatRecord) == 3776);
static_assert(offsetof(ThreatRecord, threatIdOrDword) == 7 && offsetof(ThreatRecord, firstText) == 11);
static_assert(offsetof(ThreatRecord, secondText) == 1051 && offsetof(ThreatRecord, action) == 1571);
static_assert(offsetof(ThreatRecord, registryRoot) == 1675 && offsetof(ThreatRecord, valueType) == 1683);
static_assert(offsetof(ThreatRecord, firstDataSize) == 1687 && offsetof(ThreatRecord, firstData) == 1691);
static_assert(offsetof(ThreatRecord, secondDataSize) == 2732 && offsetof(ThreatRecord, secondData) == 2736);

// The registry cleaner's category ids 0-19 in the 24-bit mask of request 900.
// The mask keeps an older numbering in which bit 14 ("Windows/MSDOS Shortcut")
// and bit 18 ("Clipboard") stood for categories the scanner no longer has.
inline constexpr int kRegistryCategoryCount = 20;
int CategoryMaskBit(int categoryId);                 // -1 for an id outside 0-19
void EncodeCategoryMask(const std::vector<int>& categoryIds, uint8_t mask[3]);
// The ids in the mask in the order of their bits, at most 20; the two unused
// bits are passed over.
std::vector<int> DecodeCategoryMask(const uint8_t mask[3]);

// A run of the scheduled scanner has the events of its requests sent to a
// pipe of its own: its name, a UTF-16 text with its NUL, lies at this offset
// of the request envelope (past the registry cleaner's record). A request
// without one has its events go to the suite library's pipe.
inline constexpr size_t kReplyPipeOffset = 3665;
inline constexpr size_t kReplyPipeUnits = (kRequestRecordSize - kReplyPipeOffset) / 2;
// Writes name (at most kReplyPipeUnits - 1 units, or nothing) into an envelope.
void SetReplyPipe(uint8_t* envelope, const std::wstring& name);
// The name of an envelope's reply pipe: a "\\.\pipe\" name ended by its NUL
// inside the field; empty for anything else.
std::wstring ReplyPipeOf(const uint8_t* envelope);

// The option bits of requests 700 and 701 for the internet optimizer's list
// positions (0-8; positions 7 and 8 swap places), with the mode bit 9 set.
uint16_t NetworkOptionBits(const std::vector<int>& listPositions);

} // namespace suite
