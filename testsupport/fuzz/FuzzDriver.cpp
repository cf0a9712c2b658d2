/*
 * Turns seed files into mutants and hands them one at a time to the target's run function on the
 * main thread. Before each call Main publishes the input, its number and its start time in
 * g_current. The crash handlers, Fail and the watchdog thread read them from there, save the input
 * through SaveCurrent and end the process with code 1. Inputs that were read join the pool that
 * later mutants start from, so changes build up over a run.
 */
#include "testsupport/fuzz/FuzzDriver.h"
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <thread>

namespace fuzz {
namespace {

// What the crash handlers need, set before each input: nothing they do may
// allocate.
struct Current {
    // Borrowed from Main, whose input variable outlives each run; null until the first one starts.
    const Input* input = nullptr;
    std::atomic<uint64_t> number{0};
    std::atomic<ULONGLONG> startedAt{0};   // 0 between inputs
    // Set by the first caller of SaveCurrent and not cleared again.
    std::atomic<bool> ending{false};
    // The "." also marks a folder that was not chosen: Main replaces it with the program's own.
    wchar_t folder[MAX_PATH] = L".";
    char name[64] = "fuzz";
};
Current g_current;

// With 10 seeds, a full pool overwrites one of slots 10 to 255, so the seeds in front stay
// available as parents.
constexpr size_t kPoolSize = 256;

// Saves the current input as "<name>-<what>-<number>.bin" and prints it.
void SaveCurrent(const char* what, const char* why)
{
    // The exchange lets one caller through. A second failure, on this thread or the watchdog's,
    // finds true and returns, so one input is saved and reported.
    if (g_current.ending.exchange(true))
        return;
    wchar_t path[MAX_PATH + 128];
    _snwprintf(path, std::size(path), L"%ls\\%hs-%hs-%llu.bin", g_current.folder, g_current.name, what,
               static_cast<unsigned long long>(g_current.number.load()));
    // _snwprintf writes no terminator when the text fills the buffer.
    path[std::size(path) - 1] = 0;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        // An empty input still leaves a file of zero bytes, which --replay can read back.
        if (g_current.input && !g_current.input->empty())
            WriteFile(file, g_current.input->data(), static_cast<DWORD>(g_current.input->size()), &written, nullptr);
        CloseHandle(file);
    }
    char upper[16] = {};
    // Upper case by subtracting 32 from a to z, so "crash" becomes "CRASH"; the bound keeps the
    // last byte of the array zero.
    for (size_t i = 0; what[i] && i + 1 < sizeof(upper); ++i)
        upper[i] = static_cast<char>(what[i] - ('a' <= what[i] && what[i] <= 'z' ? 32 : 0));
    fprintf(stdout, "FUZZ %s %s at input %llu (%s): saved to %ls\n", upper, g_current.name,
            static_cast<unsigned long long>(g_current.number.load()), why, path);
    // TerminateProcess, which the callers go on to, does not flush the C library's buffers, so the
    // line would be lost in a redirected output.
    fflush(stdout);
}

// Ends the process itself, so the return value only satisfies the signature. An access violation
// gives the reason "exception C0000005".
LONG WINAPI OnCrash(EXCEPTION_POINTERS* pointers)
{
    char why[48];
    snprintf(why, sizeof(why), "exception %08lX", pointers->ExceptionRecord->ExceptionCode);
    SaveCurrent("crash", why);
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

void OnAbort(int)
{
    SaveCurrent("crash", "abort");
    TerminateProcess(GetCurrentProcess(), 1);
}

// Ends the process here, before the abort that the default terminate handler would make.
void OnTerminate()
{
    SaveCurrent("crash", "an exception the reader let through");
    TerminateProcess(GetCurrentProcess(), 1);
}

// The wait on done doubles as the polling interval, so a hang is noticed up to about 100 ms after
// hangMs has passed, and the end of the run stops the loop at once.
void WatchForHangs(DWORD hangMs, HANDLE done)
{
    while (WaitForSingleObject(done, 100) == WAIT_TIMEOUT) {
        // Read once into a local: the main thread may store 0 between the test and the
        // subtraction, and the time since 0 would look like a hang.
        ULONGLONG started = g_current.startedAt.load();
        if (started && GetTickCount64() - started > hangMs) {
            SaveCurrent("hang", "no end within the hang time");
            TerminateProcess(GetCurrentProcess(), 1);
        }
    }
}

// Appends to bytes, so the caller passes an empty one. False means the file did not open; an empty
// file gives true and no bytes.
bool ReadWhole(const wchar_t* path, Input& bytes)
{
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        return false;
    BYTE chunk[65536];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), file)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(file);
    return true;
}

} // namespace

uint64_t Random::Extreme()
{
    static const uint64_t values[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000,
                                      0xFFFFFFFF, 0x100000000ull, 0x7FFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull,
                                      47, 48, 260, 520, 4096};
    return values[Below(std::size(values))];
}

// The low byte goes first: 0x1234 with width 2 at offset 4 puts 0x34 at 4 and 0x12 at 5. Bytes
// past the end are dropped, so the input keeps its size. Width is at most 8.
void Poke(Input& input, size_t offset, uint64_t value, size_t width)
{
    for (size_t i = 0; i < width && offset + i < input.size(); ++i)
        input[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

// Applies one of six changes, picked evenly. The input may be empty, but seeds must hold at least
// one entry, which Main checks before the loop.
void MutateBytes(Input& input, Random& random, const std::vector<Input>& seeds)
{
    switch (random.Below(6)) {
    case 0:  // bytes flipped
        // XOR with 1 to 255 changes the chosen byte each time; XOR with 0 would leave it as it
        // was.
        for (size_t flips = 1 + random.Below(4); flips > 0 && !input.empty(); --flips)
            input[random.Below(input.size())] ^= static_cast<BYTE>(1 + random.Below(255));
        break;
    case 1:  // cut short
        input.resize(random.Below(input.size() + 1));
        break;
    case 2: {  // a run of bytes taken out
        // The position may be the very end, where the count can only be 0. With 10 bytes and at =
        // 7, count is 0 to 3, so the erase stays inside.
        size_t at = random.Below(input.size() + 1), count = random.Below(input.size() - at + 1);
        input.erase(input.begin() + at, input.begin() + at + count);
        break;
    }
    case 3: {  // random bytes inserted
        size_t at = random.Below(input.size() + 1), count = 1 + random.Below(16);
        Input bytes(count);
        for (BYTE& b : bytes)
            b = static_cast<BYTE>(random.Next());
        input.insert(input.begin() + at, bytes.begin(), bytes.end());
        break;
    }
    case 4: {  // a run of another seed spliced in
        const Input& other = seeds[random.Below(seeds.size())];
        if (other.empty())
            break;
        // from is a valid index, so at least one byte remains: of 10 bytes with from = 8, count is
        // 1 or 2.
        size_t from = random.Below(other.size()), count = 1 + random.Below(other.size() - from);
        size_t at = random.Below(input.size() + 1);
        input.insert(input.begin() + at, other.begin() + from, other.begin() + from + count);
        break;
    }
    default: {  // a number set to an extreme
        static const size_t widths[] = {1, 2, 4, 8};
        if (!input.empty())
            Poke(input, random.Below(input.size()), random.Extreme(), widths[random.Below(4)]);
        break;
    }
    }
}

void Fail(const std::string& why)
{
    SaveCurrent("failed", why.c_str());
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 1);
    // Not reached. TerminateProcess is not declared as never returning and abort is, which keeps
    // the [[noreturn]] promise.
    std::abort();
}

int Main(int argc, wchar_t** argv, Target target)
{
    uint64_t count = 100000, seed = 20161;
    DWORD hangMs = 10000;
    const wchar_t* replay = nullptr;
    // Options come in pairs of name and value. A last option without a value gets empty text,
    // which reads as 0 for the numbers.
    for (int i = 1; i < argc; i += 2) {
        std::wstring option = argv[i];
        const wchar_t* value = i + 1 < argc ? argv[i + 1] : L"";
        if (option == L"--count")
            count = std::wcstoull(value, nullptr, 10);
        else if (option == L"--seed")
            seed = std::wcstoull(value, nullptr, 10);
        else if (option == L"--hang-ms")
            hangMs = static_cast<DWORD>(std::wcstoul(value, nullptr, 10));
        else if (option == L"--out")
            wcsncpy(g_current.folder, value, MAX_PATH - 1);
        else if (option == L"--replay")
            replay = value;
        else {
            fprintf(stderr, "unknown option %ls\n", argv[i]);
            return 2;
        }
    }
    if (target.seeds.empty()) {
        fprintf(stdout, "FUZZ FAILED %s: no seed file\n", target.name.c_str());
        return 1;
    }
    snprintf(g_current.name, sizeof(g_current.name), "%s", target.name.c_str());
    if (!wcscmp(g_current.folder, L".")) {   // the program's own folder
        GetModuleFileNameW(nullptr, g_current.folder, MAX_PATH);
        if (wchar_t* slash = wcsrchr(g_current.folder, L'\\'))
            *slash = 0;
    }
    // Keeps Windows from showing an error dialog, which would hold up an unattended run.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(OnCrash);
    std::signal(SIGABRT, OnAbort);
    std::set_terminate(OnTerminate);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread watchdog(WatchForHangs, hangMs, done);

    // A largest seed of 100 KB raises a 64 KB limit to 200 KB, so no seed is cut merely for its
    // own size.
    for (const Input& s : target.seeds)
        target.largest = std::max(target.largest, 2 * s.size());
    Random random(seed);
    // A copy, so target.seeds stays unchanged as the source for splicing.
    std::vector<Input> pool = target.seeds;
    uint64_t read = 0, refused = 0, number = 0;
    Input input;
    auto runOne = [&] {
        g_current.input = &input;
        g_current.number = number;
        // Stored last: a nonzero time tells the watchdog that the input and number are already in
        // place.
        g_current.startedAt = GetTickCount64();
        Outcome outcome = target.run(input);
        g_current.startedAt = 0;
        return outcome;
    };
    if (replay) {
        if (!ReadWhole(replay, input)) {
            fprintf(stdout, "FUZZ FAILED %s: cannot read %ls\n", target.name.c_str(), replay);
            return 1;
        }
        Outcome outcome = runOne();
        fprintf(stdout, "fuzz %s: replayed %ls: %s\n", target.name.c_str(), replay,
                outcome == Outcome::Read ? "read" : "refused");
    }
    for (number = 1; !replay && number <= count; ++number) {
        input = pool[random.Below(pool.size())];
        // One to three changes are stacked. When the target has its own mutation, about two thirds
        // of the steps use it and the rest work on bytes.
        for (size_t steps = 1 + random.Below(3); steps > 0; --steps) {
            if (target.mutate && !random.OneIn(3))
                target.mutate(input, random);
            else
                MutateBytes(input, random, target.seeds);
        }
        // Cut after all steps, so a mutant may exceed the limit in between but not when it is run.
        if (input.size() > target.largest)
            input.resize(target.largest);
        if (runOne() == Outcome::Read) {
            ++read;
            // What the reader took is a parent of later inputs.
            if (pool.size() < kPoolSize)
                pool.push_back(input);
            else if (random.OneIn(4))
                pool[target.seeds.size() + random.Below(kPoolSize - target.seeds.size())] = input;
        } else {
            ++refused;
        }
    }
    // The watchdog leaves its loop only on this event, so it must come before the join; the handle
    // is closed once the thread no longer waits on it.
    SetEvent(done);
    watchdog.join();
    CloseHandle(done);
    if (!replay)
        fprintf(stdout, "fuzz %s: %llu inputs (%llu read, %llu refused), no crash, no hang, seed %llu\n",
                target.name.c_str(), static_cast<unsigned long long>(count), static_cast<unsigned long long>(read),
                static_cast<unsigned long long>(refused), static_cast<unsigned long long>(seed));
    return 0;
}

} // namespace fuzz
