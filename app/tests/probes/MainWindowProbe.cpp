// What a test sees of Veltrix.exe's main window from outside, found as a
// second start finds it (the dialog class, titled "Kel Veltrix"):
//   find           "WINDOW" TAB <windows of that title> TAB <visible 0/1> TAB <minimised 0/1>;
//                  "NONE" and 1 without one
//   rect           "RECT" TAB left TAB top TAB width TAB height TAB screen width TAB screen height
//   shown <id>...  "1" or "0" per control, TAB-separated
//   text <id>      the control's text (line breaks as '|')
//   click <id>     posts the control's BN_CLICKED to the window
//   key <virtual key>   brings the window forward and presses the key
//   minimize, close
//   box            "BOX" TAB <text of the message box the window shows>; "NOBOX" and 1
//   answer ok|cancel   answers that message box
//   rows           one line per row of the history list: "ROW" TAB <checked 0/1> TAB <column 1>
//   check <row>    ticks a row's check box; activate <row> double-clicks it
//   viewer         "VIEWER" TAB <heading> TAB <tree rows> TAB <privacy rows> TAB <privacy texts, '|'-joined>
//   closeviewer, viewerhelp   closes the run report viewer, presses its help button
//   helpwindow     "HELP" when a window titled "Kel Veltrix Help" is open, else "NOHELP" and 1
//   hotkey         "HELD" when Ctrl+Shift+B is registered by another program, else "FREE"
//   denydelete <HKCU subkey>   gives the key to the system account and leaves
//                  everyone only the right to read it (an entry the registry
//                  cleaner finds and cannot remove)
#include <windows.h>
#include <sddl.h>
#include <commctrl.h>
#include <cstdio>
#include <string>

namespace {

const wchar_t kTitle[] = L"Kel Veltrix";
const wchar_t kViewerTitle[] = L"Reports - Kel Veltrix";
const int kHistoryList = 1065;
const int kMessageText = 1039;

std::wstring Flat(std::wstring text)
{
    for (auto& c : text)
        if (c == L'\n' || c == L'\r')
            c = L'|';
    return text;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[1024] = {};
    if (window)
        SendMessageTimeoutW(window, WM_GETTEXT, 1024, (LPARAM)text, SMTO_ABORTIFHUNG, 5000, nullptr);
    return Flat(text);
}

// The main window: the dialog titled "Kel Veltrix" that has the history list.
HWND MainWindow()
{
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", kTitle)) != nullptr;)
        if (GetDlgItem(w, kHistoryList))
            return w;
    return nullptr;
}

// A message box owned by the main window.
HWND MessageBoxOf(HWND main)
{
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", nullptr)) != nullptr;)
        if (GetWindow(w, GW_OWNER) == main && GetDlgItem(w, kMessageText) && IsWindowVisible(w))
            return w;
    return nullptr;
}

// Memory in the window's process for a message that carries a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, size_t size) : m_size(size)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (m_process)
            m_remote = VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer()
    {
        if (m_remote)
            VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
        if (m_process)
            CloseHandle(m_process);
    }
    void* Remote() const { return m_remote; }
    void Write(const void* data, size_t size, size_t at = 0)
    {
        WriteProcessMemory(m_process, (BYTE*)m_remote + at, data, size, nullptr);
    }
    void Read(void* data, size_t size, size_t at = 0)
    {
        ReadProcessMemory(m_process, (BYTE*)m_remote + at, data, size, nullptr);
    }

private:
    HANDLE m_process = nullptr;
    void* m_remote = nullptr;
    size_t m_size;
};

std::wstring ListText(HWND list, int row, int column)
{
    RemoteBuffer buffer(list, sizeof(LVITEMW) + 2048);
    LVITEMW item = {};
    item.iSubItem = column;
    item.cchTextMax = 1000;
    item.pszText = (LPWSTR)((BYTE*)buffer.Remote() + sizeof(LVITEMW));
    buffer.Write(&item, sizeof(item));
    SendMessageW(list, LVM_GETITEMTEXTW, row, (LPARAM)buffer.Remote());
    wchar_t text[1001] = {};
    buffer.Read(text, 2000, sizeof(LVITEMW));
    return Flat(text);
}

void SetListState(HWND list, int row, UINT state, UINT mask)
{
    RemoteBuffer buffer(list, sizeof(LVITEMW));
    LVITEMW item = {};
    item.stateMask = mask;
    item.state = state;
    buffer.Write(&item, sizeof(item));
    SendMessageW(list, LVM_SETITEMSTATE, row, (LPARAM)buffer.Remote());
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
            count += GetDlgItem(w, kHistoryList) ? 1 : 0;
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
    } else if (command == L"key") {
        SetForegroundWindow(window);
        Sleep(300);
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = (WORD)id(2);
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
    } else if (command == L"minimize") {
        ShowWindow(window, SW_MINIMIZE);
    } else if (command == L"close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
    } else if (command == L"box" || command == L"answer") {
        HWND box = MessageBoxOf(window);
        if (!box) {
            wprintf(L"NOBOX\n");
            return 1;
        }
        if (command == L"box")
            wprintf(L"BOX\t%ls\n", WindowText(GetDlgItem(box, kMessageText)).c_str());
        else
            PostMessageW(box, WM_COMMAND, argc > 2 && std::wstring(argv[2]) == L"ok" ? IDOK : IDCANCEL, 0);
    } else if (command == L"rows") {
        const int rows = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (int row = 0; row < rows; ++row) {
            const UINT state = (UINT)SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
            wprintf(L"ROW\t%d\t%ls\n", (state >> 12) == 2 ? 1 : 0, ListText(list, row, 1).c_str());
        }
    } else if (command == L"check") {
        SetListState(list, id(2), INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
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
            texts += (row ? L"|" : L"") + ListText(privacy, row, 0) + L"/" + ListText(privacy, row, 1);
        wprintf(L"VIEWER\t%ls\t%d\t%d\t%ls\n", WindowText(GetDlgItem(viewer, 1289)).c_str(),
                tree ? (int)SendMessageW(tree, TVM_GETCOUNT, 0, 0) : -1, rows, texts.c_str());
    } else {
        return 2;
    }
    return 0;
}
