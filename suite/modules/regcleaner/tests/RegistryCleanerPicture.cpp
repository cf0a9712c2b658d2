// The scan page after a scan, for its pictures (scripts/capture.sh): opens the
// registry cleaner's frame as the suite's host does, with the stand-in scanner
// answering the scan by a script of sample findings, ticks three categories,
// presses Scan and serves the windows; it ends itself (and the scanner) after
// 12 s, whatever the frame shows.
//   RegistryCleanerPicture.exe
#include "classlib/Afx.h"
#include <fstream>
#include <string>

namespace {

// Each line starts with 900, the request it answers, followed by the record to send back. In a 902
// record the next number is the category: -1 reports progress, while 0, 2 and 9 carry a finding
// whose texts are split by bars. The 906 record ends the scan.
const char kScript[] =
    "900 rc 902 -1 0 0 0 0 |||\n"
    "900 rc 902 0 1 0 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run|Updater|"
    "C:\\Program Files\\Gone\\updater.exe /background|Startup Program\n"
    "900 rc 902 0 2 0 0 0 HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Microsoft\\Windows\\CurrentVersion\\Run|"
    "Helper|C:\\Users\\Public\\helper.exe|Startup Program\n"
    "900 rc 902 -1 0 20 0 0 |||\n"
    "900 rc 902 2 1 1 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDlls|"
    "C:\\Program Files\\Gone\\common.dll|1|Shared DLL\n"
    "900 rc 902 9 1 2 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\Help|gone.hlp|C:\\Gone\\|Help File\n"
    "900 rc 906 -1 0 0 0 0 |||\n";

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Looks among the children of control 0xE900 for the visible one that holds control 1124. It
// returns null while the frame or the page is not there yet, so the caller can simply ask again.
HWND ScanPage()
{
    HWND view = GetDlgItem(FindWindowW(nullptr, L"Ardentis"), 0xE900);
    for (HWND child = view ? GetWindow(view, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && GetDlgItem(child, 1124))
            return child;
    return nullptr;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    folder.erase(folder.rfind(L'\\') + 1);
    CreateDirectoryW((folder + L"Log").c_str(), nullptr);
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the scanner starts. Binary mode keeps each \n a single byte.
    std::ofstream((folder + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << kScript;
    // CreateProcessW may write into its command line, hence a modifiable string. The quotes keep a
    // folder with spaces in one piece.
    std::wstring scanner = L"\"" + folder + L"ScannerStandIn.exe\"";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, scanner.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started))
        return 2;
    WaitNamedPipeW(L"\\\\.\\pipe\\{CB67BF50-4EEA-403b-8D4D-1C4E960A8EE0}", 5000);

    WNDCLASSW host{};
    host.lpfnWndProc = HostProc;
    host.hInstance = instance;
    host.lpszClassName = L"PictureHostWindow";
    RegisterClassW(&host);
    HWND window = CreateWindowExW(0, host.lpszClassName, L"Suite host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                                  nullptr, instance, nullptr);
    HMODULE library = LoadLibraryW((folder + L"ArdentisDLL.dll").c_str());
    using Export = int(__cdecl*)(CWnd*, int);
    // The export is looked up by ordinal 1, not by name.
    auto open = library ? reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(1))))
                        : nullptr;
    if (!window || !open)
        return 3;
    // Static because the timer callback must be a plain function pointer, so its lambda cannot
    // capture.
    static HANDLE s_scanner = started.hProcess;
    // Set before the frame opens. With no window, the callback runs when a message loop of this
    // thread dispatches WM_TIMER.
    SetTimer(nullptr, 0, 12000, [](HWND, UINT, UINT_PTR, DWORD) {
        TerminateProcess(s_scanner, 0);
        TerminateProcess(GetCurrentProcess(), 0);
    });
    CWnd parent;
    parent.Attach(window);
    open(&parent, 0);
    bool pressed = false;
    MSG msg;
    for (;;) {
        if (!pressed)
            if (HWND page = ScanPage()) {
                for (const int row : {0, 2, 9}) {
                    LVITEMW item{};
                    item.stateMask = LVIS_STATEIMAGEMASK;
                    // State image 2 is the ticked box and 1 the empty one; the macro shifts it to
                    // 0x2000, inside the mask above.
                    item.state = INDEXTOSTATEIMAGEMASK(2);
                    SendMessageW(GetDlgItem(page, 1124), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
                }
                // Posted, so the click is handled from the loop below after pressed is set.
                PostMessageW(GetDlgItem(page, 1), BM_CLICK, 0, 0);
                pressed = true;
            }
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        } else {
            // Sleeps until input arrives or 20 ms pass, so the search for the page repeats without
            // spinning.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    parent.Detach();
    return 0;
}
