// The exports of Hivecomb.dll, the scan library, by name (Hivecomb.def), and
// its callback. The callback runs on the thread that called the export, before
// the export returns; its text arguments live only for the call.
#pragma once
#include "classlib/String.h"
#include <windows.h>
#include <cstdint>

namespace hivecomb {

// Messages of the callback.
inline constexpr int32_t kEntryOrProgress = 902;
inline constexpr int32_t kScanFinished = 906;
inline constexpr int32_t kIgnoreEntry = 2001;
inline constexpr int32_t kIgnoreListDone = 2003;

using ScanCallback = void (*)(int32_t message, CString* key, CString* value, CString* data, BYTE childFlag,
                              int32_t categoryId, int32_t kindOrCode, CString* categoryName, BYTE adminFlag,
                              int32_t count);

// The export's types, for a caller that finds them with GetProcAddress.
using StartScanningFn = void(WINAPI*)(ScanCallback callback, const void* record);
using StopScanningFn = void(WINAPI*)(BYTE stop);
using RecordRequestFn = BYTE(WINAPI*)(void* unused, const void* record);
using UpdateRemoveDBFn = void(WINAPI*)(const CString& key, const CString& value, const CString& data,
                                       const CString& categoryName, const CString& backupFile);
using LoadIgnoreListFn = void(WINAPI*)(ScanCallback callback, INT_PTR load);
using HiveSizesFn = BYTE(WINAPI*)(uint64_t* before, uint64_t* after, uint64_t* percent);
using StopAnalyzingFn = void(WINAPI*)();

} // namespace hivecomb
