// The least window program: one top-level window that paints its client area
// and runs its message loop. What start to first paint costs under Wine
// before any program of the suite adds to it. Built with
// TRIVIAL_WITH_SUITE_LIBRARIES it also imports the system libraries that
// Veltrix.exe imports, which Wine loads before the program runs.
#ifdef TRIVIAL_WITH_SUITE_LIBRARIES
#include <winsock2.h>
#endif
#include <windows.h>
#ifdef TRIVIAL_WITH_SUITE_LIBRARIES
#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <wininet.h>
#include <wtsapi32.h>

// One function of each library, so that the linker keeps its import.
volatile const void* g_imports[] = {
    reinterpret_cast<const void*>(&ImageList_Create),     reinterpret_cast<const void*>(&GetOpenFileNameW),
    reinterpret_cast<const void*>(&CoInitialize),         reinterpret_cast<const void*>(&SysAllocString),
    reinterpret_cast<const void*>(&ShellExecuteW),        reinterpret_cast<const void*>(&PathFileExistsW),
    reinterpret_cast<const void*>(&DeleteUrlCacheEntryW), reinterpret_cast<const void*>(&WSAStartup),
    reinterpret_cast<const void*>(&WTSQueryUserToken),    reinterpret_cast<const void*>(&RegOpenKeyExW),
};
#endif

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"TrivialWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"TrivialWindow", L"Trivial window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 702, 536,
                                nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
