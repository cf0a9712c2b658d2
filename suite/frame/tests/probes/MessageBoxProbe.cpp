// The suite's plain message box over a window standing for the module frame,
// for its pictures (scripts/capture.sh with the box's title, the product
// name): the library's application object started in this program, a frame
// of 725 x 555 at (60, 40), the box shown for it until it is closed. Beside
// the program: KelTQResourceDll.dll and setting\English_Strings.ini.
// With the argument "yesno" the yes/no box instead, to compare the two.
#include "suite/controls/MessageBox.h"
#include "suite/controls/YesNoMsgBoxDlg.h"
#include <cwchar>
#include "suite/frame/ArdentisApp.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int)
{
    suite::CArdentisDLLApp& app = suite::TheArdentisApp();
    app.m_hInstance = instance;
    if (!app.InitInstance())
        return 1;
    app.CreateFonts();
    HWND frame = ::CreateWindowExW(0, L"STATIC", L"Frame stand-in", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 40, 725, 555,
                                   nullptr, nullptr, instance, nullptr);
    if (arguments && std::wcsstr(arguments, L"yesno")) {
        suite::CYesNoMsgBoxDlg question(CWnd::FromHandle(frame));
        question.m_strMessage = L"Do you want to Close?";
        question.DoModal();
    } else {
        suite::CMessageBox box(CWnd::FromHandle(frame));
        box.m_strMessage = L"Select the entries to delete.";
        box.DoModal();
    }
    ::DestroyWindow(frame);
    return 0;
}
