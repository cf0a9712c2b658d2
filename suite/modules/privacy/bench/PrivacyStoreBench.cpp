// The privacy guard's found-items store of a large run merged into its
// history file, and the file loaded again, each step in a process of its own
// so that its peak memory is its own:
//   PrivacyStoreBench save <path> <items>   prints "SAVE <ms> ms, peak <MB> MB"
//   PrivacyStoreBench load <path>           prints "LOAD <ms> ms, peak <MB> MB, <n> items"
#include "suite/modules/privacy/PrivacyFoundItems.h"
#include <windows.h>
#define PSAPI_VERSION 1  // psapi.dll's, which Windows XP has
#include <psapi.h>
#include <cstdio>
#include <cwchar>

namespace {

double PeakMegabytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    // Wine keeps the peak of the working set; its peak of private bytes is not kept.
    return counters.PeakWorkingSetSize / 1048576.0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    const std::wstring mode = argv[1], path = argv[2];
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    if (mode == L"save" && argc == 4) {
        const unsigned items = wcstoul(argv[3], nullptr, 10);
        suite::privacy::CPrivacyFoundItems store;
        store.SetOption(L"Windows Temporary Files");
        wchar_t detail[128];
        for (unsigned i = 0; i < items; ++i) {
            swprintf(detail, 128, L"<File Deleted:> C:\\users\\someone\\AppData\\Local\\Temp\\item%07u.tmp", i);
            store.Add(detail);
        }
        const double built = PeakMegabytes();
        ::QueryPerformanceCounter(&start);
        const bool saved = store.SaveTo(path, time(nullptr));
        ::QueryPerformanceCounter(&end);
        std::printf("SAVE %.0f ms, peak %.1f MB (%.1f MB with the store built)\n",
                    (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart, PeakMegabytes(), built);
        return saved ? 0 : 1;
    }
    if (mode == L"load") {
        ::QueryPerformanceCounter(&start);
        suite::CSUUU2Info history;
        const bool loaded = history.Load(path.c_str(), true);
        ::QueryPerformanceCounter(&end);
        size_t items = 0;
        suite::ForEachInOrder(history.Root(), [&](suite::TreeNode* text) {
            suite::ForEachInOrder(static_cast<suite::TreeNode*>(text->data), [&](suite::TreeNode* day) {
                suite::ForEachInOrder(static_cast<suite::TreeNode*>(day->data), [&](suite::TreeNode* second) {
                    suite::ForEachInOrder(static_cast<suite::TreeNode*>(second->data), [&](suite::TreeNode*) { ++items; });
                });
            });
        });
        std::printf("LOAD %.0f ms, peak %.1f MB, %zu items\n",
                    (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart, PeakMegabytes(), items);
        return loaded ? 0 : 1;
    }
    return 2;
}
