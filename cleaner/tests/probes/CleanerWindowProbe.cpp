// What a test sees of the registry cleaner window from outside, and the
// presses it makes there, one per run:
//   CleanerWindowProbe.exe [--in <title>] <command> [args...]
// --in names another top-level window of the window's program (the startup
// insert and change dialogs); the default is "Registry Cleaner - Kel Veltrix".
//   find               "WINDOW" when it is open; "NONE" and 1 otherwise
//   tab <index>        presses the window's tab button of that index (0-6)
//   page               the window text of the page shown
//   click <id>         posts the shown control's BN_CLICKED to its parent
//   settext <id> <text>, text <id>   a shown control's text (line breaks as '|')
//   enabled <id>       "1" or "0"
//   rows <id>          per row of that list view: "ROW" TAB <checked 0/1> TAB
//                      <column 0> TAB <column 1> TAB <column 2>
//   check <id> <row>, select <id> <row>   ticks a row, selects it alone
//   box                "BOX" TAB <text of the message box the program shows>;
//                      "NOBOX" and 1 without one
//   answer ok|cancel   answers that message box
//   save <path>        types the path into the program's save-file dialog and
//                      presses its Save button; "NODIALOG" and 1 without one
#include "controls/tests/probes/ForeignWindows.h"
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using namespace foreignwindows;

const wchar_t kWindowTitle[] = L"Registry Cleaner - Kel Veltrix";
const wchar_t kMessageBoxTitle[] = L"Kel Veltrix";
const int kFirstTabButton = 1111;
const int kLastTabButton = 1116;
// The file name field of the system's file dialog (edt1, or the combo box cmb13).
const int kFileNameEdit = 1152;
const int kFileNameCombo = 1148;

DWORD ProcessOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

std::vector<HWND> Descendants(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
            return TRUE;
        },
        (LPARAM)&found);
    return found;
}

// The control with that id: the visible one when there are several (pages
// that are not shown hold controls of the same ids).
HWND Control(HWND window, int id)
{
    HWND first = nullptr;
    for (HWND child : Descendants(window)) {
        if (GetDlgCtrlID(child) != id)
            continue;
        if (IsWindowVisible(child))
            return child;
        if (!first)
            first = child;
    }
    return first;
}

// A visible top-level dialog of the program, other than the window, that holds
// a control of that id.
HWND DialogOfProgram(HWND window, int id, LPCWSTR title)
{
    const DWORD pid = ProcessOf(window);
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", title)) != nullptr;)
        if (w != window && ProcessOf(w) == pid && IsWindowVisible(w) && GetDlgItem(w, id))
            return w;
    return nullptr;
}

void Click(HWND control)
{
    PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED), (LPARAM)control);
}

// The tab buttons in the order the window made them (two share an id).
std::vector<HWND> TabButtons(HWND window)
{
    std::vector<HWND> buttons;
    for (HWND child : Descendants(window)) {
        const int id = GetDlgCtrlID(child);
        if (id >= kFirstTabButton && id <= kLastTabButton)
            buttons.push_back(child);
    }
    return buttons;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    int at = 1;
    std::wstring title = kWindowTitle;
    if (argc > 2 && std::wstring(argv[1]) == L"--in") {
        title = argv[2];
        at = 3;
    }
    if (argc <= at)
        return 2;
    const std::wstring command = argv[at];
    auto arg = [&](int n) { return argc > at + n ? std::wstring(argv[at + n]) : std::wstring(); };
    auto number = [&](int n) { return _wtoi(arg(n).c_str()); };

    HWND cleaner = FindWindowW(nullptr, kWindowTitle);
    HWND window = FindWindowW(nullptr, title.c_str());
    if (!window || !IsWindowVisible(window)) {
        wprintf(command == L"box" ? L"NOBOX\n" : L"NONE\n");
        return 1;
    }
    if (command == L"find") {
        wprintf(L"WINDOW\n");
    } else if (command == L"tab") {
        const std::vector<HWND> buttons = TabButtons(window);
        const size_t index = number(1);
        if (index >= buttons.size())
            return 1;
        Click(buttons[index]);
    } else if (command == L"page") {
        for (HWND child : Descendants(window)) {
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(child) && !TabButtons(child).size())
                wprintf(L"%ls\n", WindowText(child).c_str());
        }
    } else if (command == L"click" || command == L"settext" || command == L"text" || command == L"enabled") {
        HWND control = Control(window, number(1));
        if (!control)
            return 1;
        if (command == L"click")
            Click(control);
        else if (command == L"settext")
            SendMessageTimeoutW(control, WM_SETTEXT, 0, (LPARAM)arg(2).c_str(), SMTO_ABORTIFHUNG, 5000, nullptr);
        else if (command == L"text")
            wprintf(L"%ls\n", WindowText(control).c_str());
        else
            wprintf(L"%d\n", IsWindowEnabled(control) ? 1 : 0);
    } else if (command == L"rows" || command == L"check" || command == L"select") {
        HWND list = Control(window, number(1));
        if (!list)
            return 1;
        if (command == L"check") {
            SetListViewState(list, number(2), INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
        } else if (command == L"select") {
            SetListViewState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
            SetListViewState(list, number(2), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        } else {
            const int rows = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
            for (int row = 0; row < rows; ++row) {
                const UINT state = (UINT)SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
                wprintf(L"ROW\t%d\t%ls\t%ls\t%ls\n", (state >> 12) == 2 ? 1 : 0, ListViewText(list, row, 0).c_str(),
                        ListViewText(list, row, 1).c_str(), ListViewText(list, row, 2).c_str());
            }
        }
    } else if (command == L"box" || command == L"answer") {
        HWND box = DialogOfProgram(cleaner ? cleaner : window, kSuiteMessageText, kMessageBoxTitle);
        return ShowOrAnswerMessageBox(box, command == L"box", arg(1) == L"ok");
    } else if (command == L"save") {
        HWND dialog = DialogOfProgram(window, kFileNameEdit, nullptr);
        if (!dialog)
            dialog = DialogOfProgram(window, kFileNameCombo, nullptr);
        if (!dialog) {
            wprintf(L"NODIALOG\n");
            return 1;
        }
        for (int id : {kFileNameEdit, kFileNameCombo})
            if (HWND field = GetDlgItem(dialog, id))
                SendMessageTimeoutW(field, WM_SETTEXT, 0, (LPARAM)arg(1).c_str(), SMTO_ABORTIFHUNG, 5000, nullptr);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    } else {
        return 2;
    }
    return 0;
}
