// Scans in a row through Hivecomb.dll, as the suite's scanner process runs
// them: the library loaded once, each scan on a worker thread of its own with
// a callback that keeps nothing of the entries. After each scan it prints
//
//   SCAN <n> found <entries> peak_private_mb <MB> peak_working_set_mb <MB> history_mb <MB>
//
// The peaks are those of the scan alone (the scan and its history save), from
// a thread that samples every millisecond:
// - private: the committed private memory of the process, summed over its
//   address space with VirtualQuery (MEM_COMMIT and MEM_PRIVATE), so that the
//   heap and every VirtualAlloc commit count whether they were touched or not
//   (Wine's PagefileUsage leaves VirtualAlloc commits out);
// - working set: GetProcessMemoryInfo's WorkingSetSize, what is resident.
//   HivecombScans [--no-history] <scans> <history file> <category id>...
// --no-history deletes the history file before each scan: the figures of the
// scans without the history, for reference.
#include "scanlib/HivecombExports.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <psapi.h>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<long> g_entries{0};

// The scanner turns each entry into an event record and sends it on; it
// keeps nothing, and neither does this count.
void Relay(int32_t message, CString*, CString*, CString*, BYTE, int32_t category, int32_t, CString*, BYTE, int32_t)
{
    if (message == hivecomb::kEntryOrProgress && category >= 0)
        ++g_entries;
}

uint64_t CommittedPrivateBytes()
{
    uint64_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (auto at = static_cast<const uint8_t*>(nullptr);
         VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
    }
    return total;
}

uint64_t WorkingSetBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

struct Peaks {
    std::atomic<uint64_t> privateBytes{0}, workingSet{0};
    void Raise(std::atomic<uint64_t>& peak, uint64_t now)
    {
        for (uint64_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
        }
    }
    void Sample()
    {
        Raise(privateBytes, CommittedPrivateBytes());
        Raise(workingSet, WorkingSetBytes());
    }
    void Restart()
    {
        privateBytes = 0;
        workingSet = 0;
        Sample();
    }
};

double Megabytes(uint64_t bytes) { return bytes / 1048576.0; }

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool noHistory = argc > 1 && std::wstring(argv[1]) == L"--no-history";
    if (noHistory) {
        --argc;
        ++argv;
    }
    if (argc < 4)
        return 2;
    const int scans = _wtoi(argv[1]);
    const std::wstring history = argv[2];
    std::vector<int> ids;
    for (int i = 3; i < argc; ++i)
        ids.push_back(_wtoi(argv[i]));
    // The library beside this program, where the loader looks first.
    HMODULE library = LoadLibraryW(L"Hivecomb.dll");
    if (!library)
        return 2;
    auto scan = reinterpret_cast<hivecomb::StartScanningFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "StartScanning")));
    if (!scan)
        return 2;

    Peaks peaks;
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
        while (sampling) {
            peaks.Sample();
            Sleep(1);
        }
    });
    for (int n = 1; n <= scans; ++n) {
        g_entries = 0;
        if (noHistory)
            DeleteFileW(history.c_str());
        peaks.Restart();
        suite::RCPipeRecord request{};
        request.code = suite::kStartRegistryScan;
        suite::EncodeCategoryMask(ids, request.categoryMask);
        std::thread worker([&] { scan(&Relay, &request); });
        worker.join();
        peaks.Sample();
        WIN32_FILE_ATTRIBUTE_DATA file{};
        GetFileAttributesExW(history.c_str(), GetFileExInfoStandard, &file);
        const uint64_t size = (uint64_t(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
        std::printf("SCAN %d found %ld peak_private_mb %.1f peak_working_set_mb %.1f history_mb %.1f\n", n,
                    g_entries.load(), Megabytes(peaks.privateBytes), Megabytes(peaks.workingSet), Megabytes(size));
        std::fflush(stdout);
    }
    sampling = false;
    sampler.join();
    return 0;
}
