// What a test sees of Veltrix.exe's main window from outside, found as a
// second start finds it (the dialog class, titled "Kel Veltrix"):
//   MainWindowProbe find       "WINDOW" TAB <windows of that title> TAB <visible 0/1> TAB <minimised 0/1>
//                              TAB <its texts of requests> TAB <its scheduled-scan text>; "NONE" and 1 without one
//   MainWindowProbe minimize   minimises it
//   MainWindowProbe close      asks it to close (WM_CLOSE)
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

const int kRequestsText = 1002;
const int kScheduledText = 1003;

std::wstring ControlText(HWND dialog, int id)
{
    wchar_t text[512] = {};
    HWND control = GetDlgItem(dialog, id);
    if (control)
        SendMessageTimeoutW(control, WM_GETTEXT, 512, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, nullptr);
    std::wstring result(text);
    for (auto& c : result)
        if (c == L'\n' || c == L'\r')
            c = L'|';
    return result;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    HWND window = FindWindowExW(nullptr, nullptr, L"#32770", L"Kel Veltrix");
    if (!window) {
        wprintf(L"NONE\n");
        return 1;
    }
    std::wstring command = argv[1];
    if (command == L"find") {
        int count = 0;
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", L"Kel Veltrix")) != nullptr;)
            ++count;
        wprintf(L"WINDOW\t%d\t%d\t%d\t%ls\t%ls\n", count, IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0,
                ControlText(window, kRequestsText).c_str(), ControlText(window, kScheduledText).c_str());
        return 0;
    }
    if (command == L"minimize") {
        ShowWindow(window, SW_MINIMIZE);
        return 0;
    }
    if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return 2;
}
