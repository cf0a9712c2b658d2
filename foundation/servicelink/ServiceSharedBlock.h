// The records of the service link, laid out byte for byte as the main program
// and the service share them in their file mappings. Texts are UTF-16LE and
// NUL-terminated inside their fields, integers little-endian.
#pragma once
#include "classlib/Types.h"
#include <cstddef>

#pragma pack(push, 1)

// "Global\VTR_SM": one request at a time, written by the client, answered by
// the service in the same record.
struct SERVICE_SHARED_BLOCK {
    wchar_t szLaunchCommandLine[260];   // read by the service's launch thread
    wchar_t szText1[2048];              // registry key (quarantine, recover); startup entry (options 1, 2)
    wchar_t szText2[2048];              // value name (quarantine, recover, options 0)
    wchar_t szText3[2048];              // data (quarantine, recover)
    wchar_t szCategoryName[260];        // quarantine
    BYTE byQuarantineFlag;
    BYTE byResult;                      // the service's answer to every request
    WORD wAnswerTag;                    // the service copies wRequestTag here with the result
    INT32 nValueType;                   // recover
    wchar_t szPath[256];                // backup index, backup file, export file, backup folder
    UINT64 ullSizeBefore;               // defragment output, KB
    UINT64 ullSizeAfter;                // defragment output, KB
    UINT64 ullPercentSaved;             // defragment output
    BYTE byDefragMode;                  // nonzero defragment, 0 analyse only
    BYTE byRequestKind;                 // ServiceRequestKind the fields were written for
    BYTE byReserved1[2];
    INT32 nOptionCode;                  // 0-11
    wchar_t szSection[100];             // options 0: "HK_CU[Run]" ...
    wchar_t szValueData[150];           // options 0
    BYTE byOptimizerFlags[10];          // options 4, 5
    WORD wRequestTag;                   // sequence number of the request in the record
    INT32 nRestorePointResult;          // options 6 output
    wchar_t szRestorePointDescription[128]; // options 6 input
    wchar_t szRestorePointSequence[50]; // options 6 output, decimal text
    wchar_t szUserSid[128];             // options 0-3; options 7: sequence number to remove
    UINT64 ullMainWindow;               // quarantine: the main program's main window, 0 when none
};

// "Global\QRD_SM": the second set's commands.
struct REGSET_SHARED_BLOCK {
    wchar_t szKeyPath[500];             // command 3: key below the root
    wchar_t szValueName[500];           // command 3
    BYTE byResult;                      // commands 2 and 3
    BYTE byReserved1[1003];
    DWORD dwData;                       // command 3
    wchar_t szFilePath[512];            // command 2
    UINT64 ullRootKey;                  // command 3: predefined root handle, sign-extended
    INT32 nCommand;                     // 1, 2 or 3
    BYTE byReserved2[4];
};

#pragma pack(pop)

// Which request event a record's fields were written for (byRequestKind), so
// that a worker woken by a withdrawn request leaves another kind's fields alone.
enum ServiceRequestKind : BYTE {
    kServiceRequestNone = 0,
    kServiceRequestQuarantine = 1,
    kServiceRequestRecover = 2,
    kServiceRequestOptions = 3,
    kServiceRequestDefragment = 4,
};

static_assert(sizeof(SERVICE_SHARED_BLOCK) == 15016);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szLaunchCommandLine) == 0x0000);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szText1) == 0x0208);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szText2) == 0x1208);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szText3) == 0x2208);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szCategoryName) == 0x3208);
static_assert(offsetof(SERVICE_SHARED_BLOCK, byQuarantineFlag) == 0x3410);
static_assert(offsetof(SERVICE_SHARED_BLOCK, byResult) == 0x3411);
static_assert(offsetof(SERVICE_SHARED_BLOCK, wAnswerTag) == 0x3412);
static_assert(offsetof(SERVICE_SHARED_BLOCK, nValueType) == 0x3414);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szPath) == 0x3418);
static_assert(offsetof(SERVICE_SHARED_BLOCK, ullSizeBefore) == 0x3618);
static_assert(offsetof(SERVICE_SHARED_BLOCK, ullSizeAfter) == 0x3620);
static_assert(offsetof(SERVICE_SHARED_BLOCK, ullPercentSaved) == 0x3628);
static_assert(offsetof(SERVICE_SHARED_BLOCK, byDefragMode) == 0x3630);
static_assert(offsetof(SERVICE_SHARED_BLOCK, byRequestKind) == 0x3631);
static_assert(offsetof(SERVICE_SHARED_BLOCK, nOptionCode) == 0x3634);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szSection) == 0x3638);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szValueData) == 0x3700);
static_assert(offsetof(SERVICE_SHARED_BLOCK, byOptimizerFlags) == 0x382C);
static_assert(offsetof(SERVICE_SHARED_BLOCK, wRequestTag) == 0x3836);
static_assert(offsetof(SERVICE_SHARED_BLOCK, nRestorePointResult) == 0x3838);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szRestorePointDescription) == 0x383C);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szRestorePointSequence) == 0x393C);
static_assert(offsetof(SERVICE_SHARED_BLOCK, szUserSid) == 0x39A0);
static_assert(offsetof(SERVICE_SHARED_BLOCK, ullMainWindow) == 0x3AA0);

static_assert(sizeof(REGSET_SHARED_BLOCK) == 4048);
static_assert(offsetof(REGSET_SHARED_BLOCK, szKeyPath) == 0);
static_assert(offsetof(REGSET_SHARED_BLOCK, szValueName) == 1000);
static_assert(offsetof(REGSET_SHARED_BLOCK, byResult) == 2000);
static_assert(offsetof(REGSET_SHARED_BLOCK, byReserved1) == 2001);
static_assert(offsetof(REGSET_SHARED_BLOCK, dwData) == 3004);
static_assert(offsetof(REGSET_SHARED_BLOCK, szFilePath) == 3008);
static_assert(offsetof(REGSET_SHARED_BLOCK, ullRootKey) == 4032);
static_assert(offsetof(REGSET_SHARED_BLOCK, nCommand) == 4040);
static_assert(offsetof(REGSET_SHARED_BLOCK, byReserved2) == 4044);
