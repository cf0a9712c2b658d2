// The startup manager page, or one of its dialogs, alone on the screen for a
// picture: "page" shows the page in a window titled "Startup page" (sized as
// the registry cleaner's tab area), "insert" and "change" run the dialogs,
// "needsadministrator" the page's message to a standard user who would
// change a machine-wide entry.
// The program ends when its window is closed.
#include "classlib/Afx.h"
#include "controls/KelFont.h"
#include "controls/PageLook.h"
#include "testsupport/windows/PageProbeHost.h"
#include "tools/startuppage/ChangeValueDlg.h"
#include "tools/startuppage/InsertEntryDlg.h"
#include "tools/startuppage/StartupListDlg.h"
#include <shellapi.h>

namespace {

class CStartupPageProbeApp : public CWinApp {
public:
    CStartupPageProbeApp() : CWinApp(L"Veltrix startup page probe") {}
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&controls);
        CKelFont::Initialize(0);
        int count = 0;
        LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        const CString what = count > 1 ? args[1] : L"page";
        ::LocalFree(args);
        if (what == L"insert") {
            CInsertEntryDlg().DoModal();
            return FALSE;
        }
        if (what == L"needsadministrator") {
            pagelook::ShowMessage(kStartupNeedsAdministrator);
            return FALSE;
        }
        if (what == L"change") {
            CChangeValueDlg dialog;
            dialog.m_strValue = L"\"C:\\Program Files\\Kel\\Veltrix\\VTRSysTray.exe\" /start";
            dialog.DoModal();
            return FALSE;
        }
        CStartupListDlg page;
        pageprobe::ShowPage(L"Startup page", page, [&](CWnd& host) { return page.Create(438, &host); });
        return FALSE;
    }
};

CStartupPageProbeApp theApp;

} // namespace
