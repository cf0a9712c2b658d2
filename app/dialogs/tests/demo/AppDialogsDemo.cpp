// The four dialogs shown for looking at (scripts/capture.sh):
//   AppDialogsDemo.exe settings|scheduler|info|about
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ProductInfoDlg.h"
#include "app/dialogs/SchedulerDlg.h"
#include "app/dialogs/SettingsDlg.h"
#include "classlib/Afx.h"
#include "controls/KelFont.h"
#include <shellapi.h>

namespace {

// Shows one dialog modally from InitInstance, chosen by the first argument, and then returns FALSE
// so that no main message loop follows.
class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp(L"Veltrix dialogs") {}
    BOOL InitInstance() override
    {
        // The date classes are needed by the scheduler's time picker; both sets are registered
        // before a dialog is created.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
        ::InitCommonControlsEx(&controls);
        CKelFont::Initialize(0);
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        // CString takes its own copy of the argument, so the array can be freed right after.
        CString which = count > 1 ? args[1] : L"settings";
        ::LocalFree(args);
        if (which == L"scheduler") {
            CSchedulerDlg dialog;
            dialog.DoModal();
        } else if (which == L"info") {
            CProductInfoDlg dialog;
            dialog.DoModal();
        } else if (which == L"about") {
            CAbout dialog;
            dialog.DoModal();
        } else {
            // No argument or an unknown word ends here as well.
            CSettings dialog;
            dialog.DoModal();
        }
        return FALSE;
    }
};

CDemoApp theApp;

} // namespace
