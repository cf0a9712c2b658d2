// The memory status the RAM optimizer works from: GlobalMemoryStatus, in bytes
// as Windows gives it and as a sample in whole megabytes.
#pragma once
#include "classlib/Types.h"

// One memory sample: each value is the byte count / 1048576, remainder dropped.
struct MemorySample {
    ULONGLONG totalPhys = 0;
    ULONGLONG availPhys = 0;
    ULONGLONG totalPageFile = 0;
    ULONGLONG availPageFile = 0;
};

inline constexpr ULONGLONG kBytesPerMegabyte = 1048576;

// Fills status as GlobalMemoryStatus does (dwLength set first).
using MemoryStatusReader = void (*)(MEMORYSTATUS* status);

// The system's status, through the reader in place (GlobalMemoryStatus unless
// a test put its own in, to keep the claim small on a large host). With
// VTR_TEST_MEMORY_MB=<n> in the environment and no reader in place, the
// status of a machine of n MB, half of it available: the script tests' boost
// runs then claim little more than n / 2 MB, whatever the host has.
void ReadMemoryStatus(MEMORYSTATUS& status);
// Puts reader in place (null: GlobalMemoryStatus again); the one it replaces.
MemoryStatusReader SetMemoryStatusReader(MemoryStatusReader reader);

MemorySample SampleOf(const MEMORYSTATUS& status);
// ReadMemoryStatus as a sample.
MemorySample ReadMemorySample();
