// TrayProbe.exe: what a test sees of the running tray program from outside,
// and real input at the screen (SendInput).
//   windows            every top-level window: WIN, handle, class, title,
//                      rectangle, visible, process id
//   tray               TRAY, process id, title, width, height, tool window
//                      (0/1), the process's image path and command line;
//                      NOTRAY when no window carries the tray's property
//   icon               ICON, the centre of the tray's icon on the screen; NOICON
//   menu               MENU, left, top, right, bottom, item count, and per
//                      item ITEM, id, top, bottom, separator, default; NOMENU
//   dialogs            DIALOG, title, width, height, left, top of each
//                      visible dialog window of the tray's process but its
//                      hidden one
//   hideicon           takes the tray's icon out of the notification area, as
//                      a restarted Explorer loses it
//   taskbarcreated     tells every top-level window "TaskbarCreated", as a
//                      restarted Explorer does
//   tip                TIP when the icon's tool tip shows; NOTIP
//   click <x> <y> [right|double|move] [served]   the mouse there, clicked (or
//                      not); with "served", returns once the window under the
//                      mouse and then the tray have handled the click
//   key <virtual key> [alt]  one key pressed and let go (with Alt held);
//                      returns once the tray's thread has handled its press
//                      and all that posted (or has ended), else NOTSERVED and 1
//   schedulecheck      returns once a tray's scheduler has made one whole check
//                      of the schedule that began after the call; NOCHECK and
//                      1 when none came within 20 s
//   processes <file name>   PROC, process id, image path of each process of
//                      that program file name
//   end                ends the tray's process (for a test's clean-up)
// GetModuleFileNameExW of psapi.dll, as on Windows XP.
#define PSAPI_VERSION 1
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <winternl.h>
#include <cstdio>
#include <cwchar>
#include <shellapi.h>
#include <string>
#include <vector>
#include "testsupport/windows/ScreenDoubleClick.h"
#include "testsupport/windows/TakenMessageWatch.h"
#include "tray/ScheduleLockName.h"
#include <tlhelp32.h>

namespace {

const wchar_t kTrayProperty[] = L"VTRSYSTRAY_ICON";

HWND FindTray()
{
    HWND found = nullptr;
    EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            if (!GetPropW(window, kTrayProperty))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        LPARAM(&found));
    return found;
}

std::wstring ImagePath(HANDLE process)
{
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameExW(process, nullptr, path, ARRAYSIZE(path));
    return path;
}

// The command line the process was started with, read from its process
// parameters.
std::wstring CommandLineOf(HANDLE process)
{
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0)
        return L"?";
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof(peb), nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof(parameters), nullptr))
        return L"?";
    std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(), parameters.CommandLine.Length,
                           nullptr))
        return L"?";
    return line;
}

void PrintWindow(LPCWSTR kind, HWND window)
{
    wchar_t className[256] = {}, title[256] = {};
    GetClassNameW(window, className, 256);
    GetWindowTextW(window, title, 256);
    RECT r{};
    GetWindowRect(window, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wprintf(L"%ls\t%p\t%ls\t%ls\t%ld,%ld,%ld,%ld\t%d\t%lu\n", kind, (void*)window, className, title, r.left, r.top,
            r.right, r.bottom, IsWindowVisible(window) ? 1 : 0, pid);
}

BOOL CALLBACK PrintChild(HWND window, LPARAM)
{
    PrintWindow(L"CHILD", window);
    return TRUE;
}

// Without a notification area of the X desktop, Wine's shows each icon as a
// child window of its own "Wine System Tray" window.
HWND FindIconWindow()
{
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    return tray ? FindWindowExW(tray, nullptr, L"__winex11_tray_icon", nullptr) : nullptr;
}

void Mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

void MoveTo(int x, int y)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG((x * 65536LL + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = LONG((y * 65536LL + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

HWND FindMenuWindow()
{
    HWND menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// The tool tip the notification area shows over its icons.
HWND FindTipWindow()
{
    HWND icon = FindIconWindow();
    DWORD areaPid = 0;
    GetWindowThreadProcessId(icon, &areaPid);
    for (HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); tip;
         tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(tip, &pid);
        if (icon && pid == areaPid && IsWindowVisible(tip))
            return tip;
    }
    return nullptr;
}

DWORD TrayProcessId()
{
    DWORD pid = 0;
    if (HWND tray = FindTray())
        GetWindowThreadProcessId(tray, &pid);
    return pid;
}

struct ProcessWindows {
    DWORD pid;
    std::vector<HWND> windows;
};

std::vector<HWND> WindowsOf(DWORD pid)
{
    ProcessWindows found{pid, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* found = reinterpret_cast<ProcessWindows*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == found->pid)
                found->windows.push_back(window);
            return TRUE;
        },
        LPARAM(&found));
    return found.windows;
}

// How long the tray may take to handle one input: ten times what it takes on
// a busy machine.
constexpr DWORD kServeMs = 20000;

// The thread of window has handled what was queued to it, or the window is gone.
bool ServedOrGone(HWND window, HMODULE hook)
{
    return !IsWindow(window) || windowtests::WaitUntilServed(window, kServeMs, hook) || !IsWindow(window);
}

// Waits until the thread of window has handled the input the watch looks for
// and what it posted itself meanwhile, or has ended.
bool Served(HWND window, windowtests::TakenMessageWatch& input, HMODULE hook)
{
    return input.Wait(kServeMs) && ServedOrGone(window, hook);
}

int ReportServed(bool served)
{
    if (served)
        return 0;
    wprintf(L"NOTSERVED\n");
    return 1;
}

// NtQueryMutant's answer (MutantBasicInformation).
struct MutantState {
    LONG count;
    BOOLEAN ownedByCaller;
    BOOLEAN abandoned;
};
using QueryMutant = NTSTATUS(NTAPI*)(HANDLE mutant, int infoClass, PVOID info, ULONG length, PULONG returned);

bool Abandoned(HANDLE lock)
{
    static const auto query = reinterpret_cast<QueryMutant>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryMutant")));
    MutantState state{};
    return query && query(lock, 0, &state, sizeof(state), nullptr) == 0 && state.abandoned;
}

// A check of the schedule takes the machine's lock. A thread that takes it
// and ends holding it leaves it abandoned; the next taker, a check begun
// after that, clears the mark. Once the mark is gone, the lock had once more
// is had after that check has ended.
bool WaitForScheduleCheck()
{
    HANDLE lock = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE | MUTANT_QUERY_STATE, FALSE, kScheduleLockName);
    if (!lock)
        return false;
    HANDLE taker = CreateThread(
        nullptr, 0, [](LPVOID held) -> DWORD { return WaitForSingleObject(HANDLE(held), kServeMs); }, lock, 0,
        nullptr);
    DWORD taken = WAIT_FAILED;
    const bool left = taker && WaitForSingleObject(taker, kServeMs + 1000) == WAIT_OBJECT_0 &&
                      GetExitCodeThread(taker, &taken) && (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED_0);
    if (taker)
        CloseHandle(taker);
    bool checked = false;
    for (DWORD start = GetTickCount(); left && !checked && GetTickCount() - start < kServeMs; Sleep(20))
        checked = !Abandoned(lock);
    if (checked) {
        const DWORD had = WaitForSingleObject(lock, kServeMs);
        checked = had == WAIT_OBJECT_0 || had == WAIT_ABANDONED_0;
        if (checked)
            ReleaseMutex(lock);
    }
    CloseHandle(lock);
    return checked;
}

void PrintProcesses(const wchar_t* fileName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, fileName) != 0)
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID);
        wprintf(L"PROC\t%lu\t%ls\n", entry.th32ProcessID, process ? ImagePath(process).c_str() : L"?");
        if (process)
            CloseHandle(process);
    }
    CloseHandle(snapshot);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"windows") {
        EnumWindows(
            [](HWND window, LPARAM) -> BOOL {
                PrintWindow(L"WIN", window);
                EnumChildWindows(window, PrintChild, 0);
                return TRUE;
            },
            0);
        return 0;
    }
    if (command == L"tray" || command == L"end") {
        HWND tray = FindTray();
        if (!tray) {
            wprintf(L"NOTRAY\n");
            return 1;
        }
        DWORD pid = 0;
        GetWindowThreadProcessId(tray, &pid);
        if (command == L"end") {
            HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
            return 0;
        }
        wchar_t title[256] = {};
        GetWindowTextW(tray, title, 256);
        RECT r{};
        GetWindowRect(tray, &r);
        const bool tool = (GetWindowLongW(tray, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
        // Last: where it stands, and where it would stand centred on the work area.
        RECT area{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        wprintf(L"TRAY\t%lu\t%ls\t%ld\t%ld\t%d\t%ls\t%ls\t%ld\t%ld\t%ld\t%ld\n", pid, title, r.right - r.left,
                r.bottom - r.top, tool ? 1 : 0, ImagePath(process).c_str(), CommandLineOf(process).c_str(), r.left,
                r.top, area.left + (area.right - area.left - (r.right - r.left)) / 2,
                area.top + (area.bottom - area.top - (r.bottom - r.top)) / 2);
        CloseHandle(process);
        return 0;
    }
    if (command == L"icon") {
        HWND icon = FindIconWindow();
        RECT r{};
        if (!icon || !GetWindowRect(icon, &r) || !IsWindowVisible(icon)) {
            wprintf(L"NOICON\n");
            return 1;
        }
        wprintf(L"ICON\t%ld\t%ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return 0;
    }
    if (command == L"menu") {
        HWND menuWindow = FindMenuWindow();
        if (!menuWindow) {
            wprintf(L"NOMENU\n");
            return 1;
        }
        RECT r{};
        GetWindowRect(menuWindow, &r);
        HMENU menu = HMENU(SendMessageW(menuWindow, 0x01E1 /* MN_GETHMENU */, 0, 0));
        const int count = menu ? GetMenuItemCount(menu) : 0;
        wprintf(L"MENU\t%ld\t%ld\t%ld\t%ld\t%d\n", r.left, r.top, r.right, r.bottom, count);
        for (int i = 0; i < count; ++i) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
            GetMenuItemInfoW(menu, i, TRUE, &info);
            RECT item{};
            GetMenuItemRect(nullptr, menu, i, &item);
            wprintf(L"ITEM\t%u\t%ld\t%ld\t%d\t%d\n", info.wID, item.top, item.bottom,
                    (info.fType & MFT_SEPARATOR) ? 1 : 0, (info.fState & MFS_DEFAULT) ? 1 : 0);
        }
        return 0;
    }
    if (command == L"dialogs") {
        const DWORD pid = TrayProcessId();
        if (!pid)
            return 1;
        for (HWND window : WindowsOf(pid)) {
            wchar_t className[64] = {}, title[256] = {};
            GetClassNameW(window, className, 64);
            GetWindowTextW(window, title, 256);
            RECT r{};
            GetWindowRect(window, &r);
            if (wcscmp(className, L"#32770") == 0 && IsWindowVisible(window) && !GetPropW(window, kTrayProperty))
                wprintf(L"DIALOG\t%ls\t%ld\t%ld\t%ld\t%ld\n", title, r.right - r.left, r.bottom - r.top, r.left,
                        r.top);
        }
        return 0;
    }
    if (command == L"hideicon") {
        const DWORD pid = TrayProcessId();
        bool removed = false;
        for (HWND window : WindowsOf(pid)) {
            NOTIFYICONDATAW data{};
            data.cbSize = NOTIFYICONDATAW_V2_SIZE;
            data.hWnd = window;
            data.uID = 1;
            removed |= Shell_NotifyIconW(NIM_DELETE, &data) != FALSE;
        }
        return removed ? 0 : 1;
    }
    if (command == L"taskbarcreated") {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG, 10000,
                            &answer);
        return 0;
    }
    if (command == L"tip") {
        wprintf(FindTipWindow() ? L"TIP\n" : L"NOTIP\n");
        return 0;
    }
    if (command == L"schedulecheck") {
        if (WaitForScheduleCheck())
            return 0;
        wprintf(L"NOCHECK\n");
        return 1;
    }
    if (command == L"processes" && argc > 2) {
        PrintProcesses(argv[2]);
        return 0;
    }
    if (command == L"click" && argc > 3) {
        const POINT at{_wtoi(argv[2]), _wtoi(argv[3])};
        MoveTo(at.x, at.y);
        Sleep(100);
        const std::wstring how = argc > 4 ? argv[4] : L"";
        if (how == L"move")
            return 0;
        const bool right = how == L"right";
        const bool served = argc > 5 && std::wstring(argv[5]) == L"served";
        HMODULE hook = served ? windowtests::TakenMessageHookBeside() : nullptr;
        HWND under = WindowFromPoint(at);
        // A double click is served once its second click, the double click
        // message itself, is taken: the first click's up comes before it.
        const bool twice = how == L"double";
        windowtests::TakenMessageWatch click(under, twice ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONUP : WM_LBUTTONUP,
                                             twice ? MK_LBUTTON : 0, hook);
        if (twice) {
            windowtests::SendDoubleClickHere();
        } else {
            Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
            Sleep(30);
            Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
        }
        if (!served)
            return 0;
        HWND tray = FindTray();
        return ReportServed(hook && tray && Served(under, click, hook) && ServedOrGone(tray, hook));
    }
    if (command == L"key" && argc > 2) {
        const bool alt = argc > 3 && std::wstring(argv[3]) == L"alt";
        std::vector<INPUT> keys;
        auto key = [&](WORD vk, DWORD flags) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.dwFlags = flags;
            keys.push_back(input);
        };
        if (alt)
            key(VK_MENU, 0);
        key(WORD(wcstoul(argv[2], nullptr, 0)), 0);
        key(WORD(wcstoul(argv[2], nullptr, 0)), KEYEVENTF_KEYUP);
        if (alt)
            key(VK_MENU, KEYEVENTF_KEYUP);
        // The tray's thread has the keys: its menu, its boxes and its hidden
        // dialog take them and act on the key's press. What that does may
        // make another program's window the active one, which then gets the
        // key's release.
        HWND tray = FindTray();
        HMODULE hook = windowtests::TakenMessageHookBeside();
        if (!tray || !hook) {
            wprintf(L"NOTSERVED\n");
            return 1;
        }
        windowtests::TakenMessageWatch pressed(tray, WM_KEYDOWN, keys[alt ? 1 : 0].ki.wVk, hook);
        SendInput(UINT(keys.size()), keys.data(), sizeof(INPUT));
        return ReportServed(Served(tray, pressed, hook));
    }
    fwprintf(stderr, L"usage: TrayProbe.exe windows|tray|icon|menu|click <x> <y> [right|double|move] [served]|key <vk> [alt]|processes <file name>|dialogs|hideicon|taskbarcreated|tip|end\n");
    return 2;
}
