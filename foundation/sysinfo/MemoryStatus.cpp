/*
 * Supplies memory figures from one of three sources, tried in order: a reader put in by
 * SetMemoryStatusReader, the machine described by the environment variable, then Windows itself.
 * ReadMemorySample goes through ReadMemoryStatus too, so a replaced source reaches both forms. The
 * reader is shared by the whole process.
 */
#include "foundation/sysinfo/MemoryStatus.h"
#include <atomic>
#include <cwchar>

namespace {
std::atomic<MemoryStatusReader> g_reader{nullptr};

// The megabytes of VTR_TEST_MEMORY_MB (read once, nowhere else); 0 when unset.
ULONGLONG TestMachineMegabytes()
{
    static const ULONGLONG megabytes = [] {
        wchar_t text[16] = {};
        DWORD length = GetEnvironmentVariableW(L"VTR_TEST_MEMORY_MB", text, 16);
        // The returned length is 0 for an unset variable and at least 16 for a text that does not
        // fit; both count as unset, as does a text without leading digits.
        return length > 0 && length < 16 ? std::wcstoull(text, nullptr, 10) : 0ULL;
    }();
    return megabytes;
}

// A machine of that much physical memory and page file, half of each available.
void ReadTestMachineStatus(MEMORYSTATUS* status, ULONGLONG megabytes)
{
    const SIZE_T total = static_cast<SIZE_T>(megabytes * kBytesPerMegabyte);
    status->dwMemoryLoad = 50;
    status->dwTotalPhys = total;
    status->dwAvailPhys = total / 2;
    status->dwTotalPageFile = total;
    status->dwAvailPageFile = total / 2;
    status->dwTotalVirtual = total;
    status->dwAvailVirtual = total / 2;
}
} // namespace

void ReadMemoryStatus(MEMORYSTATUS& status)
{
    status = MEMORYSTATUS{};
    status.dwLength = sizeof(status);
    // The pointer is loaded once, so a swap on another thread cannot come between the test and the
    // call.
    if (MemoryStatusReader reader = g_reader.load())
        reader(&status);
    else if (ULONGLONG megabytes = TestMachineMegabytes())
        ReadTestMachineStatus(&status, megabytes);
    else
        GlobalMemoryStatus(&status);
}

MemoryStatusReader SetMemoryStatusReader(MemoryStatusReader reader)
{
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
