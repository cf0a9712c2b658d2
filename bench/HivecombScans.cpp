// Scans in a row through Hivecomb.dll, as the suite's scanner process runs
// them: the library loaded once, each scan on a worker thread of its own with
// a callback that turns every entry into an event record and drops it (the
// scanner sends it on and keeps nothing). After each scan it prints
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
//   HivecombScans <scans> <history file> <category id>...
#include "scanlib/HivecombExports.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <psapi.h>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<long> g_entries{0};

void Relay(int32_t message, CString* key, CString* value, CString* data, BYTE child, int32_t category, int32_t kind,
           CString* name, BYTE admin, int32_t count)
{
    suite::RCPipeRecord rc{};
    rc.code = message;
    rc.categoryId = category;
    rc.entryCount = count;
    rc.entryKind = kind;
    rc.firstFlag = child;
    rc.secondFlag = admin;
    wcsncpy(rc.key, *key, std::size(rc.key) - 1);
    wcsncpy(rc.valueName, *value, std::size(rc.valueName) - 1);
    wcsncpy(rc.data, *data, std::size(rc.data) - 1);
    wcsncpy(rc.categoryOrBackup, *name, std::size(rc.categoryOrBackup) - 1);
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
    if (argc < 4)
        return 2;
    const int scans = _wtoi(argv[1]);
    const std::wstring history = argv[2];
    std::vector<int> ids;
    for (int i = 3; i < argc; ++i)
        ids.push_back(_wtoi(argv[i]));
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    folder.erase(folder.rfind(L'\\') + 1);
    HMODULE library = LoadLibraryW((folder + L"Hivecomb.dll").c_str());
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
