// What a test sees of Veltrix.exe's main window from outside, found as a
// second start finds it (the dialog class, titled "Kel Veltrix"):
//   find           "WINDOW" TAB <windows of that title> TAB <visible 0/1> TAB <minimised 0/1>;
//                  "NONE" and 1 without one
//   rect           "RECT" TAB left TAB top TAB width TAB height TAB screen width TAB screen height
//   shown <id>...  "1" or "0" per control, TAB-separated
//   text <id>      the control's text (line breaks as '|')
//   click <id>     posts the control's BN_CLICKED to the window
//   served         returns once the window's thread has handled all that was
//                  posted to it before (a click); "NOTSERVED" and 1 when not
//   key <virtual key>   brings the window forward, waits until it has the
//                  keyboard focus ("NOTACTIVE" and 1 when not), presses the key; returns
//                  once the window's thread has handled its press and what
//                  that posted (or has ended), else "NOTSERVED" and 1
//   tips           "TIPS" once the window has made its tool tips, else "NOTIPS" and 1
//   age            "AGE" TAB the milliseconds since the window's process started
//   minimize, close
//   box            "BOX" TAB <text of the message box the window shows>; "NOBOX" and 1
//   answer ok|cancel   answers that message box
//   rows           one line per row of the history list: "ROW" TAB <checked 0/1> TAB <column 1>
//   check <row>    ticks a row's check box; activate <row> double-clicks it
//   viewer         "VIEWER" TAB <heading> TAB <tree rows> TAB <privacy rows> TAB <privacy texts, '|'-joined>
//   closeviewer, viewerhelp   closes the run report viewer, presses its help button
//   helpwindow     "HELP" when a window titled "Kel Veltrix Help" is open, else "NOHELP" and 1
//   hotkey         "HELD" when Ctrl+Shift+B is registered by another program, else "FREE"
//   enabled <id>...     "1" or "0" per control, TAB-separated (without ids: the main window)
//   lrows <list>   one line per row of any list view of the window: "ROW" TAB <checked 0/1>
//                  TAB <column 1> TAB <column 2> ... (every column after the first)
//   lcheck <list> <row> <0/1>   ticks or unticks a row of that list
//   count <list>   the number of rows of that list
//   drop <path>    drops the file or folder on the window (WM_DROPFILES)
//   dupreport      "DUPREPORT" TAB <caption> TAB <rows>, then "DUPROW" TAB <column 1> ... <column 4>
//                  per row of the duplicate report window; "NODUPREPORT" and 1 without one
//   closedupreport presses the duplicate report window's Cancel
// The windows the main window opens:
//   post <message> [wParam]   posts the message (numbers in decimal or 0x hex) to the window
//   owned          "OWNED" TAB <title> per visible window the main window owns (directly or through
//                  a window it owns), "NOOWNED" and 1 without one
//   pressowned <title> <id>   posts BN_CLICKED of that control to the owned window of that title
//   keyowned <title> <virtual key>   posts the key's WM_KEYDOWN and WM_KEYUP to the owned window of that title
//   hover <id>     brings the window forward and moves the mouse onto the control; "TIP" TAB <text>
//                  once a tool tip of the window shows (within 5 s), else "NOTIP" and 1
//   enabled        "1" when the main window takes input, "0" while a modal window disables it
//   skin <id>...   per skinned button of that id (any depth below the window): "SKIN" TAB <id> TAB
//                  the bitmap ids it was given, TAB-separated (normal, down, over, disabled, focus,
//                  mask; 0 none) TAB <1 when each names a bitmap of the window's program, else 0>
//                  TAB <1 when the button has its mask's size (or no mask), else 0>; "NOSKIN" TAB <id>
//                  for an id without one
//   skinowned <title> <id>...   the same for the owned window of that title
//   denydelete <HKCU subkey>   gives the key to the system account and leaves
//                  everyone only the right to read it (an entry the registry
//                  cleaner finds and cannot remove)
// psapi.dll's GetModuleFileNameExW, as Windows XP has it.
#define PSAPI_VERSION 1
#include "controls/SkinIdsProperty.h"
#include "controls/tests/probes/ForeignWindows.h"
#include "testsupport/windows/TakenMessageWatch.h"
#include <psapi.h>
#include <commctrl.h>
#include <sddl.h>
#include <shlobj.h>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace foreignwindows;

const wchar_t kTitle[] = L"Kel Veltrix";
const wchar_t kViewerTitle[] = L"Reports - Kel Veltrix";
const wchar_t kDuplicateReportTitle[] = L"Duplicate Report";
const int kHistoryList = 1065;     // made when the Reports page is first shown
const int kFindDuplicateButton = 1011; // there from the start

// The main window: the dialog titled "Kel Veltrix" that has the Find Duplicate button.
HWND MainWindow()
{
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", kTitle)) != nullptr;)
        if (GetDlgItem(w, kFindDuplicateButton))
            return w;
    return nullptr;
}

// A message box owned by the main window.
HWND MessageBoxOf(HWND main)
{
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", nullptr)) != nullptr;)
        if (GetWindow(w, GW_OWNER) == main && GetDlgItem(w, kSuiteMessageText) && IsWindowVisible(w))
            return w;
    return nullptr;
}

HWND ChildOfClass(HWND parent, const wchar_t* className)
{
    HWND found = nullptr;
    std::pair<const wchar_t*, HWND*> search(className, &found);
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* search = reinterpret_cast<std::pair<const wchar_t*, HWND*>*>(param);
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (lstrcmpiW(name, search->first) != 0)
                return TRUE;
            *search->second = child;
            return FALSE;
        },
        (LPARAM)&search);
    return found;
}

// Every row of a list view: its tick and the texts of its columns after the first.
void PrintListRows(HWND list, const wchar_t* rowTag, bool withTick)
{
    HWND header = (HWND)SendMessageW(list, LVM_GETHEADER, 0, 0);
    const int columns = header ? (int)SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) : 1;
    const int rows = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int row = 0; row < rows; ++row) {
        std::wstring line = rowTag;
        if (withTick) {
            const UINT state = (UINT)SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
            line += (state >> 12) == 2 ? L"\t1" : L"\t0";
        }
        for (int column = 1; column < columns; ++column)
            line += L"\t" + ListViewText(list, row, column);
        wprintf(L"%ls\n", line.c_str());
    }
}

// WM_DROPFILES with the drop's block (DROPFILES and a double-zero list of
// paths) in the window's process.
void DropPath(HWND window, const std::wstring& path)
{
    const size_t size = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HANDLE process = nullptr;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
    if (!process)
        return;
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    std::string block(size, '\0');
    auto* drop = reinterpret_cast<DROPFILES*>(block.data());
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy(block.data() + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
    if (remote)
        WriteProcessMemory(process, remote, block.data(), size, nullptr);
    CloseHandle(process);
    // The window frees the block with DragFinish; it stays mapped otherwise.
    if (remote)
        PostMessageW(window, WM_DROPFILES, (WPARAM)remote, 0);
}

// True when the main window owns the window, directly or through windows it
// owns (a module window opened over the settings dialog stands over that).
bool OwnedBy(HWND window, HWND main)
{
    for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
        if (owner == main)
            return true;
    return false;
}

// The visible top-level windows the main window owns, with their titles.
std::vector<std::pair<HWND, std::wstring>> OwnedWindows(HWND main)
{
    std::vector<std::pair<HWND, std::wstring>> owned;
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, nullptr, nullptr)) != nullptr;)
        if (OwnedBy(w, main) && IsWindowVisible(w))
            owned.emplace_back(w, WindowText(w));
    return owned;
}

// The skinned buttons of that id at any depth below window.
std::vector<HWND> SkinnedDescendants(HWND window, int id)
{
    std::pair<int, std::vector<HWND>> search(id, {});
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto* found = reinterpret_cast<std::pair<int, std::vector<HWND>>*>(data);
            if (GetDlgCtrlID(child) == found->first && GetPropW(child, kSkinFacesProperty))
                found->second.push_back(child);
            return TRUE;
        },
        (LPARAM)&search);
    return search.second;
}

// The program file of the window's process, loaded for its resources only.
HMODULE ProgramOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    wchar_t path[MAX_PATH] = {};
    if (process) {
        GetModuleFileNameExW(process, nullptr, path, MAX_PATH);
        CloseHandle(process);
    }
    return path[0] ? LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE) : nullptr;
}

int PrintSkins(HWND window, int argc, wchar_t** argv, int first)
{
    HMODULE program = ProgramOf(window);
    int status = program ? 0 : 1;
    for (int at = first; at < argc; ++at) {
        const int id = _wtoi(argv[at]);
        const std::vector<HWND> buttons = SkinnedDescendants(window, id);
        if (buttons.empty()) {
            wprintf(L"NOSKIN\t%d\n", id);
            status = 1;
        }
        for (HWND button : buttons) {
            const HANDLE faces = GetPropW(button, kSkinFacesProperty);
            const HANDLE focusMask = GetPropW(button, kSkinFocusMaskProperty);
            const UINT ids[] = {UnpackSkinId(faces, 0), UnpackSkinId(faces, 1), UnpackSkinId(faces, 2),
                                UnpackSkinId(faces, 3), UnpackSkinId(focusMask, 0), UnpackSkinId(focusMask, 1)};
            bool loads = program != nullptr;
            for (UINT bitmap : ids)
                loads = loads && (bitmap == 0 || FindResourceW(program, MAKEINTRESOURCEW(bitmap), RT_BITMAP));
            bool sized = true;
            if (ids[5] && program) {
                BITMAP mask = {};
                HBITMAP picture = (HBITMAP)LoadImageW(program, MAKEINTRESOURCEW(ids[5]), IMAGE_BITMAP, 0, 0, 0);
                RECT rect = {};
                GetWindowRect(button, &rect);
                sized = picture && GetObjectW(picture, sizeof(mask), &mask) &&
                        mask.bmWidth == rect.right - rect.left && mask.bmHeight == rect.bottom - rect.top;
                if (picture)
                    DeleteObject(picture);
            }
            wprintf(L"SKIN\t%d", id);
            for (UINT bitmap : ids)
                wprintf(L"\t%u", bitmap);
            wprintf(L"\t%d\t%d\n", loads ? 1 : 0, sized ? 1 : 0);
        }
    }
    if (program)
        FreeLibrary(program);
    return status;
}

// How long the window may take to handle one input: ten times what it takes
// on a busy machine.
constexpr DWORD kServeMs = 20000;

// The window's thread has handled what was queued to it, or the window is gone.
int ServedOrGone(HWND window, windowtests::TakenMessageWatch* input)
{
    HMODULE hook = windowtests::TakenMessageHookBeside();
    const bool served = hook && (!input || input->Wait(kServeMs)) &&
                        (!IsWindow(window) || windowtests::WaitUntilServed(window, kServeMs, hook) ||
                         !IsWindow(window));
    if (served)
        return 0;
    wprintf(L"NOTSERVED\n");
    return 1;
}

// Waits until the window is the active one with the keyboard focus in it:
// until then a key at the screen goes elsewhere.
bool WaitUntilActive(HWND window)
{
    GUITHREADINFO thread{sizeof(thread)};
    for (DWORD start = GetTickCount(); GetTickCount() - start < kServeMs; Sleep(20)) {
        thread.cbSize = sizeof(thread);
        if (GetForegroundWindow() == window && GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) &&
            (thread.hwndFocus == window || IsChild(window, thread.hwndFocus)))
            return true;
    }
    return false;
}

// The tool tip control the window made for its buttons.
bool HasToolTips(HWND window)
{
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) != nullptr;)
        if (GetWindow(w, GW_OWNER) == window)
            return true;
    return false;
}

// Milliseconds since the window's process started.
long long ProcessAgeMs(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    const BOOL known = process && GetProcessTimes(process, &created, &exited, &kernel, &user);
    if (process)
        CloseHandle(process);
    if (!known)
        return -1;
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& time) {
        return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return (ticks(now) - ticks(created)) / 10000;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring command = argv[1];
    if (command == L"hotkey") {
        const BOOL mine = RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_SHIFT, 'B');
        if (mine)
            UnregisterHotKey(nullptr, 1);
        wprintf(mine ? L"FREE\n" : L"HELD\n");
        return 0;
    }
    if (command == L"helpwindow") {
        const bool open = FindWindowW(nullptr, L"Kel Veltrix Help") != nullptr;
        wprintf(open ? L"HELP\n" : L"NOHELP\n");
        return open ? 0 : 1;
    }
    if (command == L"denydelete" && argc > 2) {
        // Owned by the system account from now on (the restore privilege lets
        // an administrator give a key away), so not even its DACL can be opened up.
        HANDLE token = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) {
            TOKEN_PRIVILEGES restore = {1, {{{}, SE_PRIVILEGE_ENABLED}}};
            LookupPrivilegeValueW(nullptr, SE_RESTORE_NAME, &restore.Privileges[0].Luid);
            AdjustTokenPrivileges(token, FALSE, &restore, 0, nullptr, nullptr);
            CloseHandle(token);
        }
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, argv[2], 0, WRITE_DAC | WRITE_OWNER, &key) != ERROR_SUCCESS)
            return 1;
        PSECURITY_DESCRIPTOR readOnly = nullptr;
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:SYD:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly,
                                                             nullptr);
        const LONG set = RegSetKeySecurity(key, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, readOnly);
        LocalFree(readOnly);
        RegCloseKey(key);
        return set == ERROR_SUCCESS ? 0 : 1;
    }
    HWND window = MainWindow();
    if (!window) {
        wprintf(L"NONE\n");
        return 1;
    }
    auto id = [&](int at) { return argc > at ? _wtoi(argv[at]) : 0; };
    HWND list = GetDlgItem(window, kHistoryList);
    if (command == L"find") {
        int count = 0;
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", kTitle)) != nullptr;)
            count += GetDlgItem(w, kFindDuplicateButton) ? 1 : 0;
        wprintf(L"WINDOW\t%d\t%d\t%d\n", count, IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0);
    } else if (command == L"rect") {
        RECT r = {};
        GetWindowRect(window, &r);
        wprintf(L"RECT\t%ld\t%ld\t%ld\t%ld\t%d\t%d\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    } else if (command == L"shown") {
        for (int i = 2; i < argc; ++i) {
            HWND control = GetDlgItem(window, _wtoi(argv[i]));
            wprintf(L"%ls%d", i > 2 ? L"\t" : L"", control && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) ? 1 : 0);
        }
        wprintf(L"\n");
    } else if (command == L"text") {
        wprintf(L"%ls\n", WindowText(GetDlgItem(window, id(2))).c_str());
    } else if (command == L"click") {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(id(2), BN_CLICKED), (LPARAM)GetDlgItem(window, id(2)));
    } else if (command == L"served") {
        return ServedOrGone(window, nullptr);
    } else if (command == L"tips") {
        const bool made = HasToolTips(window);
        wprintf(made ? L"TIPS\n" : L"NOTIPS\n");
        return made ? 0 : 1;
    } else if (command == L"age") {
        wprintf(L"AGE\t%lld\n", ProcessAgeMs(window));
    } else if (command == L"key") {
        SetForegroundWindow(window);
        if (!WaitUntilActive(window)) {
            wprintf(L"NOTACTIVE\n");
            return 1;
        }
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = (WORD)id(2);
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        // The window acts on the key's press.
        windowtests::TakenMessageWatch pressed(window, WM_KEYDOWN, keys[0].ki.wVk,
                                               windowtests::TakenMessageHookBeside());
        SendInput(2, keys, sizeof(INPUT));
        return ServedOrGone(window, &pressed);
    } else if (command == L"minimize") {
        ShowWindow(window, SW_MINIMIZE);
    } else if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (command == L"post" && argc > 2) {
        PostMessageW(window, wcstoul(argv[2], nullptr, 0), argc > 3 ? wcstoul(argv[3], nullptr, 0) : 0, 0);
    } else if (command == L"owned") {
        const auto owned = OwnedWindows(window);
        for (const auto& [w, title] : owned)
            wprintf(L"OWNED\t%ls\n", title.c_str());
        if (owned.empty()) {
            wprintf(L"NOOWNED\n");
            return 1;
        }
    } else if (command == L"pressowned" && argc > 3) {
        for (const auto& [w, title] : OwnedWindows(window))
            if (title == argv[2])
                PostMessageW(w, WM_COMMAND, MAKEWPARAM(id(3), BN_CLICKED), (LPARAM)GetDlgItem(w, id(3)));
    } else if (command == L"skin") {
        return PrintSkins(window, argc, argv, 2);
    } else if (command == L"skinowned" && argc > 2) {
        for (const auto& [w, title] : OwnedWindows(window))
            if (title == argv[2])
                return PrintSkins(w, argc, argv, 3);
        wprintf(L"NOOWNED\n");
        return 1;
    } else if (command == L"keyowned" && argc > 3) {
        for (const auto& [w, title] : OwnedWindows(window)) {
            if (title == argv[2]) {
                PostMessageW(w, WM_KEYDOWN, id(3), 1);
                PostMessageW(w, WM_KEYUP, id(3), 0xC0000001);
            }
        }
    } else if (command == L"hover" && argc > 2) {
        SetForegroundWindow(window);
        Sleep(300);
        RECT place{};
        GetWindowRect(GetDlgItem(window, id(2)), &place);
        const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
        SetCursorPos(x - 2, y - 2);
        Sleep(100);
        SetCursorPos(x, y);
        for (int tries = 0; tries < 50; ++tries, Sleep(100)) {
            for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
                if (GetWindow(w, GW_OWNER) == window && IsWindowVisible(w)) {
                    wprintf(L"TIP\t%ls\n", WindowText(w).c_str());
                    return 0;
                }
            }
        }
        wprintf(L"NOTIP\n");
        return 1;
    } else if (command == L"enabled" && argc == 2) {
        wprintf(L"%d\n", IsWindowEnabled(window) ? 1 : 0);
    } else if (command == L"box" || command == L"answer") {
        return ShowOrAnswerMessageBox(MessageBoxOf(window), command == L"box",
                                      argc > 2 && std::wstring(argv[2]) == L"ok");
    } else if (command == L"rows") {
        const int rows = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (int row = 0; row < rows; ++row) {
            const UINT state = (UINT)SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
            wprintf(L"ROW\t%d\t%ls\n", (state >> 12) == 2 ? 1 : 0, ListViewText(list, row, 1).c_str());
        }
    } else if (command == L"check") {
        SetListViewState(list, id(2), INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    } else if (command == L"activate") {
        // A double click in the middle of the row's label.
        RemoteBuffer buffer(list, sizeof(RECT));
        RECT rect = {LVIR_LABEL, 0, 0, 0};
        buffer.Write(&rect, sizeof(rect));
        SendMessageW(list, LVM_GETITEMRECT, id(2), (LPARAM)buffer.Remote());
        buffer.Read(&rect, sizeof(rect));
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
        PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageW(list, WM_LBUTTONUP, 0, at);
    } else if (command == L"viewer" || command == L"closeviewer" || command == L"viewerhelp") {
        HWND viewer = FindWindowExW(nullptr, nullptr, L"#32770", kViewerTitle);
        if (!viewer) {
            wprintf(L"NOVIEWER\n");
            return 1;
        }
        if (command != L"viewer") {
            PostMessageW(viewer, WM_COMMAND, MAKEWPARAM(command == L"closeviewer" ? 1030 : 1026, BN_CLICKED), 0);
            return 0;
        }
        HWND privacy = GetDlgItem(viewer, kHistoryList);
        HWND tree = ChildOfClass(viewer, L"SysTreeView32");
        const int rows = (int)SendMessageW(privacy, LVM_GETITEMCOUNT, 0, 0);
        std::wstring texts;
        for (int row = 0; row < rows; ++row)
            texts += (row ? L"|" : L"") + ListViewText(privacy, row, 0) + L"/" + ListViewText(privacy, row, 1);
        wprintf(L"VIEWER\t%ls\t%d\t%d\t%ls\n", WindowText(GetDlgItem(viewer, 1289)).c_str(),
                tree ? (int)SendMessageW(tree, TVM_GETCOUNT, 0, 0) : -1, rows, texts.c_str());
    } else if (command == L"enabled") {
        for (int i = 2; i < argc; ++i)
            wprintf(L"%ls%d", i > 2 ? L"\t" : L"", IsWindowEnabled(GetDlgItem(window, _wtoi(argv[i]))) ? 1 : 0);
        wprintf(L"\n");
    } else if (command == L"lrows") {
        PrintListRows(GetDlgItem(window, id(2)), L"ROW", true);
    } else if (command == L"count") {
        wprintf(L"%d\n", (int)SendMessageW(GetDlgItem(window, id(2)), LVM_GETITEMCOUNT, 0, 0));
    } else if (command == L"lcheck") {
        SetListViewState(GetDlgItem(window, id(2)), id(3), INDEXTOSTATEIMAGEMASK(id(4) ? 2 : 1), LVIS_STATEIMAGEMASK);
    } else if (command == L"drop" && argc > 2) {
        DropPath(window, argv[2]);
    } else if (command == L"dupreport" || command == L"closedupreport") {
        HWND report = FindWindowExW(nullptr, nullptr, L"#32770", kDuplicateReportTitle);
        if (!report) {
            wprintf(L"NODUPREPORT\n");
            return 1;
        }
        if (command == L"closedupreport") {
            PostMessageW(report, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        }
        HWND rows = GetDlgItem(report, 1328);
        wprintf(L"DUPREPORT\t%ls\t%d\n", WindowText(GetDlgItem(report, 1289)).c_str(),
                (int)SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
        PrintListRows(rows, L"DUPROW", false);
    } else {
        return 2;
    }
    return 0;
}
