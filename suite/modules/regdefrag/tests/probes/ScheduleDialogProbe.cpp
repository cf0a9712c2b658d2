// The registry cleaner's schedule dialog alone on the screen, for its
// pictures (capture-schedule.sh): the suite library's application object
// started in this program, the dialog run until it is closed. Beside the
// program: KelTQResourceDll.dll and setting\English_Strings.ini.
#include "suite/frame/ArdentisApp.h"
#include "suite/modules/regdefrag/RegSchedularDlg.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    suite::CArdentisDLLApp& app = suite::TheArdentisApp();
    app.m_hInstance = instance;
    if (!app.InitInstance())
        return 1;
    app.CreateFonts();
    suite::CRegSchedularDlg dialog;
    dialog.DoModal();
    return 0;
}
