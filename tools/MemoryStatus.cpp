/*
 * Reads the system's memory figures through a replaceable reader and converts them to megabytes.
 * ReadMemorySample chains the two steps; a null reader means the Windows call.
 */
#include "tools/MemoryStatus.h"
#include <atomic>

namespace {
std::atomic<MemoryStatusReader> g_reader{nullptr};
}

void ReadMemoryStatus(MEMORYSTATUS& status)
{
    status = MEMORYSTATUS{};
    status.dwLength = sizeof(status);
    // Loaded once, so the pointer tested is the one called even if another thread swaps it.
    if (MemoryStatusReader reader = g_reader.load())
        reader(&status);
    else
        GlobalMemoryStatus(&status);
}

MemoryStatusReader SetMemoryStatusReader(MemoryStatusReader reader)
{
    // Returns the previous reader, so a caller can put it back.
    return g_reader.exchange(reader);
}

MemorySample SampleOf(const MEMORYSTATUS& status)
{
    MemorySample sample;
    sample.totalPhys = status.dwTotalPhys / kBytesPerMegabyte;
    sample.availPhys = status.dwAvailPhys / kBytesPerMegabyte;
    sample.totalPageFile = status.dwTotalPageFile / kBytesPerMegabyte;
    sample.availPageFile = status.dwAvailPageFile / kBytesPerMegabyte;
    return sample;
}

MemorySample ReadMemorySample()
{
    MEMORYSTATUS status;
    ReadMemoryStatus(status);
    return SampleOf(status);
}
