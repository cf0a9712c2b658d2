// Saving and loading a found-item tree (CU2Info) of n items, each with four
// texts as a registry scan stores them, then the slowest load of a damaged
// copy of its file (cut in half, its node count at extremes, a body byte
// changed; each loaded or refused). Prints one line:
//   items <n> build_ms <t> save_ms <t> load_ms <t> file_bytes <b> peak_commit_mb <m> damaged_ms <t>
// Run by bench/found-item-tree.sh, one process per size, so each peak is its own.
#define PSAPI_VERSION 1
#include "suite/foundation/TreeFile.h"
#include "suite/foundation/U2Info.h"
#include <windows.h>
#include <psapi.h>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

std::vector<char> FileBytes(const wchar_t* path)
{
    std::vector<char> bytes;
    if (FILE* file = _wfopen(path, L"rb")) {
        char chunk[65536];
        for (size_t got; (got = fread(chunk, 1, sizeof(chunk), file)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        fclose(file);
    }
    return bytes;
}

// The slowest load of the damaged copies of the file at path (which stays).
double SlowestDamagedLoad(const wchar_t* path)
{
    const std::vector<char> whole = FileBytes(path);
    if (whole.size() <= 48)
        return 0;
    const std::wstring copy = std::wstring(path) + L".damaged";
    std::vector<std::vector<char>> damaged;
    damaged.emplace_back(whole.begin(), whole.begin() + whole.size() / 2);
    for (uint64_t count : {0x7FFFFFFFull, 0xFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 1ull}) {
        damaged.push_back(whole);
        std::memcpy(damaged.back().data() + 40, &count, 8);
    }
    damaged.push_back(whole);
    damaged.back()[48 + (whole.size() - 48) / 2] ^= 0x5A;
    double slowest = 0;
    for (const std::vector<char>& bytes : damaged) {
        if (FILE* file = _wfopen(copy.c_str(), L"wb")) {
            fwrite(bytes.data(), 1, bytes.size(), file);
            fclose(file);
        }
        LARGE_INTEGER from = Now();
        suite::CU2Info tree;
        tree.Load(copy.c_str(), true);
        slowest = std::max(slowest, Milliseconds(from, Now()));
        DeleteFileW(copy.c_str());
        DeleteFileW((copy + suite::kRefusedLoadSuffix).c_str());
    }
    return slowest;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;
    const uint32_t items = wcstoul(argv[1], nullptr, 10);
    const wchar_t* path = argv[2];
    // Item numbers in a scrambled order, as a scan reports them.
    LARGE_INTEGER start = Now();
    suite::CU2Info tree;
    wchar_t key[96], value[32], data[64];
    for (uint32_t i = 0; i < items; ++i) {
        const uint32_t number = i * 2654435761u;
        swprintf(key, 96, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{%08X-0000}", number);
        swprintf(value, 32, L"InprocServer32");
        swprintf(data, 64, L"C:\\Program Files\\Gone\\%u.dll", number);
        suite::FoundItemRecord record{};
        record.code = 902;
        record.kind = 12;
        record.timeFound = 1700000000 + i;
        wchar_t category[] = L"COM/ActiveX";
        record.texts[0] = category;
        record.texts[1] = key;
        record.texts[2] = value;
        record.texts[3] = data;
        if (!tree.AddItem(number, record)) {
            std::fprintf(stderr, "item %u not added\n", i);
            return 1;
        }
    }
    tree.Balance();
    LARGE_INTEGER built = Now();
    if (!tree.Save(path, true))
        return 1;
    LARGE_INTEGER saved = Now();
    tree.RemoveAll();
    suite::CU2Info loaded;
    if (!loaded.Load(path, true) || loaded.Count() != items)
        return 1;
    LARGE_INTEGER done = Now();
    loaded.RemoveAll();
    const double damagedMs = SlowestDamagedLoad(path);
    PROCESS_MEMORY_COUNTERS memory{sizeof(memory)};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    WIN32_FILE_ATTRIBUTE_DATA file{};
    GetFileAttributesExW(path, GetFileExInfoStandard, &file);
    std::printf("items %u build_ms %.0f save_ms %.0f load_ms %.0f file_bytes %llu peak_commit_mb %.1f damaged_ms %.1f\n",
                items, Milliseconds(start, built), Milliseconds(built, saved), Milliseconds(saved, done),
                (static_cast<unsigned long long>(file.nFileSizeHigh) << 32) | file.nFileSizeLow,
                memory.PeakPagefileUsage / 1048576.0, damagedMs);
    DeleteFileW(path);
    return 0;
}
