// Start to first paint of a window program: FirstPaint.exe <program> [args]
// starts the program, waits until one of its top-level windows is visible and
// has no part left to paint (its first WM_PAINT was handled), prints
// "FIRSTPAINT\t<ms>" with the time from the start, and ends the program.
// Exit code 0 when the window was painted within a minute, 1 when not.
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    search->found = window;
    return FALSE;
}

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, const LARGE_INTEGER& frequency)
{
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    for (int i = 2; i < argc; ++i)
        command += L" " + std::wstring(argv[i]);
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(argv[1], &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 1;
    int result = 1;
    for (;;) {
        QueryPerformanceCounter(&now);
        if (Milliseconds(start, now, frequency) > 60000 || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
            break;
        Search search{process.dwProcessId, nullptr};
        EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found && !GetUpdateRect(search.found, nullptr, FALSE)) {
            wprintf(L"FIRSTPAINT\t%.1f\n", Milliseconds(start, now, frequency));
            result = 0;
            break;
        }
        Sleep(1);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}
