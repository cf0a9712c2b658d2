// What a person's mouse does to the windows of Veltrix.exe, seen from
// outside: real input synthesised at the screen (SendInput), never posted
// messages. A window is named by its title (the first visible top-level
// window of that title); a control by its id, looked for among all of the
// window's descendants (the pages are child dialogs), the first visible one
// (or the n-th, counted from 1, where two share an id).
//   press <title> <id> [n]      moves the mouse onto the control's centre and clicks
//   pressat <title> <x> <y>     clicks at that point of the window's client area
//   hover <title> <id>          moves the mouse onto the control's centre
//   park                        moves the mouse to the screen's bottom-right corner
//   key <title> <vk> [shift]    brings the window forward and presses the key (decimal virtual
//                               key), with Shift held when asked
//   focus <title>               the id of the control that has the keyboard focus, "NOFOCUS" and 1
//   enabled <title>             "1" when the window takes input, "0" while disabled
//   place <title>               "PLACE" TAB left TAB top TAB right TAB bottom of the window, then
//                               the same of its owner (0s without one)
//   rect <title> <id>           "RECT" TAB left TAB top TAB right TAB bottom of the control, on the screen
//   state <title> <id>          the button's state (BM_GETSTATE) in hex, and "FOCUS" when it has the focus
//   fits <title>                the visible static texts and buttons of the window whose text, in
//                               the control's own font, needs more room than its client area, as
//                               TextFitHook.dll (beside the probe) measures them in the window's
//                               thread: "CUT" TAB id TAB text TAB needed TAB client; exit 1 when one is cut
// Exit 1 with "NOWINDOW" or "NOCONTROL" when the window or control is not there.
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

HWND TopLevel(const wchar_t* title)
{
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, nullptr, title)) != nullptr;)
        if (IsWindowVisible(w))
            return w;
    return nullptr;
}

struct ControlSearch {
    int id;
    int skip;
    HWND found;
};

HWND VisibleDescendant(HWND window, int id, int nth = 1)
{
    ControlSearch search{id, nth - 1, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* search = reinterpret_cast<ControlSearch*>(param);
            if (GetDlgCtrlID(child) != search->id || !IsWindowVisible(child) || search->skip-- > 0)
                return TRUE;
            search->found = child;
            return FALSE;
        },
        (LPARAM)&search);
    return search.found;
}

void MoveTo(POINT at)
{
    // Two steps, so that the window under the mouse sees it move onto it.
    SetCursorPos(at.x - 3, at.y - 3);
    Sleep(50);
    SetCursorPos(at.x, at.y);
    Sleep(100);
}

void Click(POINT at)
{
    MoveTo(at);
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &press[0], sizeof(INPUT));
    Sleep(80);
    SendInput(1, &press[1], sizeof(INPUT));
}

void KeyStroke(WORD key, bool shift)
{
    INPUT input[4] = {};
    int n = 0;
    auto add = [&](WORD vk, DWORD flags) {
        input[n].type = INPUT_KEYBOARD;
        input[n].ki.wVk = vk;
        input[n].ki.dwFlags = flags;
        ++n;
    };
    if (shift)
        add(VK_SHIFT, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (shift)
        add(VK_SHIFT, KEYEVENTF_KEYUP);
    for (int i = 0; i < n; ++i) {
        SendInput(1, &input[i], sizeof(INPUT));
        Sleep(60);
    }
}

POINT Centre(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void PrintRect(const wchar_t* tag, HWND window)
{
    RECT r{};
    if (window)
        GetWindowRect(window, &r);
    wprintf(L"%ls\t%ld\t%ld\t%ld\t%ld", tag, r.left, r.top, r.right, r.bottom);
}

// Has TextFitHook.dll measure the window's texts in the window's own thread.
int CheckTextsFit(HWND window)
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll = path;
    dll = dll.substr(0, dll.find_last_of(L'\\') + 1) + L"TextFitHook.dll";
    HMODULE module = LoadLibraryW(dll.c_str());
    auto proc = module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, "TextFitHookProc")))
                       : nullptr;
    const wchar_t* result = L"C:\\textfit.txt";
    DeleteFileW(result);
    HHOOK hook = proc ? SetWindowsHookExW(WH_GETMESSAGE, proc, module, GetWindowThreadProcessId(window, nullptr))
                      : nullptr;
    if (!hook) {
        wprintf(L"NOHOOK\n");
        return 2;
    }
    PostMessageW(window, RegisterWindowMessageW(L"VeltrixTextFitCheck"), 0, 0);
    std::wstring lines;
    for (int tries = 0; tries < 100 && lines.find(L"END\n") == std::wstring::npos; ++tries) {
        Sleep(100);
        lines.clear();
        if (FILE* in = _wfopen(result, L"r, ccs=UTF-8")) {
            wchar_t line[2048];
            while (fgetws(line, 2048, in))
                lines += line;
            fclose(in);
        }
    }
    UnhookWindowsHookEx(hook);
    if (lines.find(L"END\n") == std::wstring::npos) {
        wprintf(L"NOANSWER\n");
        return 2;
    }
    lines.erase(lines.find(L"END\n"));
    wprintf(L"%ls", lines.c_str());
    return lines.empty() ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"park") {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        Sleep(100);
        return 0;
    }
    if (argc < 3)
        return 2;
    HWND window = TopLevel(argv[2]);
    if (!window) {
        wprintf(L"NOWINDOW\n");
        return 1;
    }
    if (command == L"key" && argc > 3) {
        SetForegroundWindow(window);
        Sleep(150);
        KeyStroke(static_cast<WORD>(_wtoi(argv[3])), argc > 4 && std::wstring(argv[4]) == L"shift");
    } else if (command == L"focus") {
        GUITHREADINFO thread{sizeof(thread)};
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
        if (!thread.hwndFocus) {
            wprintf(L"NOFOCUS\n");
            return 1;
        }
        wprintf(L"%d\n", GetDlgCtrlID(thread.hwndFocus));
    } else if (command == L"enabled") {
        wprintf(L"%d\n", IsWindowEnabled(window) ? 1 : 0);
    } else if (command == L"fits") {
        return CheckTextsFit(window);
    } else if (command == L"place") {
        PrintRect(L"PLACE", window);
        PrintRect(L"", GetWindow(window, GW_OWNER));
        wprintf(L"\n");
    } else if (command == L"pressat" && argc > 4) {
        POINT at{_wtoi(argv[3]), _wtoi(argv[4])};
        ClientToScreen(window, &at);
        Click(at);
    } else if ((command == L"press" || command == L"hover" || command == L"rect" || command == L"state") && argc > 3) {
        HWND control = VisibleDescendant(window, _wtoi(argv[3]), argc > 4 ? _wtoi(argv[4]) : 1);
        if (!control) {
            wprintf(L"NOCONTROL\n");
            return 1;
        }
        if (command == L"state") {
            GUITHREADINFO thread{sizeof(thread)};
            GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &thread);
            wprintf(L"0x%lx%ls\n", (unsigned long)SendMessageW(control, BM_GETSTATE, 0, 0),
                    thread.hwndFocus == control ? L"\tFOCUS" : L"");
        } else if (command == L"rect") {
            PrintRect(L"RECT", control);
            wprintf(L"\n");
        } else if (command == L"press") {
            Click(Centre(control));
        } else {
            MoveTo(Centre(control));
        }
    } else {
        return 2;
    }
    return 0;
}
