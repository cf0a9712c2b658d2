// The memory-freeing library the RAM optimizer page and the scheduled RAM job
// call, our stand-in: OptimizeMemory(megabytes) claims no memory. It appends
// "OptimizeMemory <megabytes>" to "Memvane.calls.txt" beside itself, then
// blocks for VTR_MEMVANE_HOLD_MS milliseconds (none when unset), so a test can
// see a run still going, and returns once the call is done, as the real one;
// the same line goes to "Memvane.returns.txt" as it returns.
#include <windows.h>
#include <cstdio>
#include <cwchar>

namespace {

HMODULE g_self = nullptr;

// The log's path: the file of that name beside this library.
bool LogPath(const wchar_t* name, wchar_t (&path)[MAX_PATH])
{
    DWORD length = GetModuleFileNameW(g_self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash || (slash - path) + 1 + wcslen(name) >= MAX_PATH)
        return false;
    wcscpy(slash + 1, name);
    return true;
}

// One line per call; two callers at once each write a whole line.
void LogCall(const wchar_t* log, unsigned int megabytes)
{
    wchar_t path[MAX_PATH];
    if (!LogPath(log, path))
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char line[64];
    int size = std::snprintf(line, sizeof(line), "OptimizeMemory %u\r\n", megabytes);
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

DWORD HoldMilliseconds()
{
    wchar_t text[32] = {};
    DWORD length = GetEnvironmentVariableW(L"VTR_MEMVANE_HOLD_MS", text, 32);
    if (length == 0 || length >= 32)
        return 0;
    unsigned long value = wcstoul(text, nullptr, 10);
    return value > 600000 ? 600000 : static_cast<DWORD>(value);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_self = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" void __stdcall OptimizeMemory(unsigned int megabytes)
{
    LogCall(L"Memvane.calls.txt", megabytes);
    if (DWORD hold = HoldMilliseconds())
        Sleep(hold);
    LogCall(L"Memvane.returns.txt", megabytes);
}
