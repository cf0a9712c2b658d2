// Fills a drive picker with the drives of the type flags given (hexadecimal)
// and prints what it lists: "ROW <letter> <name>" per row, in row order, then
// "COLUMNS <count>". Exit code 0, or 1 when the list could not be made.
#include "controls/DrivePickerListCtrl.h"
#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    UINT flags = argc > 1 ? (UINT)wcstoul(argv[1], nullptr, 16) : 0x1D;
    AfxInitCommonControls();
    CWnd host;
    if (!host.CreateEx(0, nullptr, L"Drive picker probe", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0))
        return 1;
    CDrivePickerListCtrl list;
    if (!list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 180), &host, 100))
        return 1;
    list.InitList(16, flags);
    for (int row = 0; row < list.GetItemCount(); ++row)
        wprintf(L"ROW\t%c\t%ls\n", (wchar_t)list.GetItemData(row), (LPCWSTR)list.GetItemText(row, 0));
    wprintf(L"COLUMNS\t%d\n", list.GetHeaderCtrl()->GetItemCount());
    fflush(stdout);
    list.DestroyWindow();
    host.DestroyWindow();
    return 0;
}
