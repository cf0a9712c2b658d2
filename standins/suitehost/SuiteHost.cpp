// A stand-in of ours for the suite's host program: it opens a window of its
// own ("Suite host"), loads ArdentisDLL.dll from its folder and calls
// DoModalADTDailog (ordinal 1) with that window and the module type of its
// command line, as the suite's host does, then serves its messages.
//
//   SuiteHost.exe <module type> [--page <command>] [--end-when-enabled] [--end-after <ms>]
//
// --page: once the frame is painted, its navigation bar's command <command>
// is sent to the frame, as a click on the bar's row sends it (for pictures
// of a page that is not the module's first).
// It writes to "SuiteHost.log.txt" beside itself: "returned <result>",
// "parent disabled" or "parent enabled" after the call, "first paint <ms>"
// (from the call to the first frame on the screen whose caption is painted)
// and, when its window is enabled again, "parent enabled again". With
// --end-when-enabled it then unloads the library and ends (exit code 0); with
// --end-after it ends at once after that time whatever the frame does, without
// unloading the library (for pictures).
#include "classlib/Afx.h"
#include <shellapi.h>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::wstring g_folder;
bool g_endWhenEnabled = false;
bool g_disabledOnce = false;

void Log(const std::string& line)
{
    std::ofstream((g_folder + L"SuiteHost.log.txt").c_str(), std::ios::app) << line << "\n";
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENABLE) {
        if (!wParam) {
            g_disabledOnce = true;
        } else if (g_disabledOnce) {
            Log("parent enabled again");
            if (g_endWhenEnabled)
                PostQuitMessage(0);
        }
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Whether the frame is on the screen with its caption painted (not the window colour).
bool FramePainted()
{
    HWND frame = FindWindowW(nullptr, L"Ardentis");
    if (!frame || !IsWindowVisible(frame))
        return false;
    HDC dc = GetWindowDC(frame);
    const COLORREF pixel = GetPixel(dc, 30, 14);
    ReleaseDC(frame, dc);
    return pixel != CLR_INVALID && pixel != GetSysColor(COLOR_WINDOW);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    g_folder = self;
    g_folder.erase(g_folder.rfind(L'\\') + 1);
    const int type = argc > 1 ? _wtoi(argv[1]) : 0;
    UINT endAfter = 0;
    UINT page = 0;
    for (int i = 2; i < argc; ++i) {
        if (!wcscmp(argv[i], L"--page") && i + 1 < argc)
            page = static_cast<UINT>(_wtoi(argv[++i]));
        g_endWhenEnabled = g_endWhenEnabled || !wcscmp(argv[i], L"--end-when-enabled");
        if (!wcscmp(argv[i], L"--end-after") && i + 1 < argc)
            endAfter = static_cast<UINT>(_wtoi(argv[++i]));
    }

    WNDCLASSW host{};
    host.lpfnWndProc = HostProc;
    host.hInstance = instance;
    host.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    host.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    host.lpszClassName = L"SuiteHostWindow";
    RegisterClassW(&host);
    HWND window = CreateWindowExW(0, host.lpszClassName, L"Suite host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320,
                                  200, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 3;
    HMODULE library = LoadLibraryW((g_folder + L"ArdentisDLL.dll").c_str());
    using Export = int(__cdecl*)(CWnd*, int);
    auto open = library ? reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(1)))) : nullptr;
    if (!open) {
        Log("library or export missing");
        return 4;
    }
    CWnd parent;
    parent.Attach(window);
    if (endAfter)
        // Ends at once, whatever is on the screen (a question the picture's
        // close raised included): the library is not unloaded.
        SetTimer(nullptr, 0, endAfter, [](HWND, UINT, UINT_PTR, DWORD) {
            Log("ended after the time");
            TerminateProcess(GetCurrentProcess(), 0);
        });
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const int result = open(&parent, type);
    Log("returned " + std::to_string(result));
    Log(IsWindowEnabled(window) ? "parent enabled" : "parent disabled");
    MSG msg;
    bool painted = false;
    for (;;) {
        if (!painted && FramePainted()) {
            painted = true;
            QueryPerformanceCounter(&now);
            Log("first paint " + std::to_string((now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart));
            if (page)
                SendMessageW(FindWindowW(nullptr, L"Ardentis"), WM_COMMAND, MAKEWPARAM(page, 0), 0);
        }
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        } else if (!painted) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        } else {
            WaitMessage();
        }
    }
    parent.Detach();
    FreeLibrary(library);
    Log("unloaded");
    return 0;
}
