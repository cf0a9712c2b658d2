// The privacy cleaner's windows shown for looking at (capture.sh): the window
// on one of its tabs and, in the browsers tab, on one browser, or the details
// window over a few records.
//   PrivacyGallery.exe window <tab 0-4> [browser 0-4]
//   PrivacyGallery.exe details
#include "classlib/Afx.h"
#include "classlib/WinApp.h"
#include "controls/TabDialog.h"
#include "privacy/BrowserPage.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "privacy/PrivacyDetails.h"
#include "privacy/PrivacyRecord.h"
#include <commctrl.h>
#include <shellapi.h>

namespace {

// The privacy window opened on a chosen tab.
class CGalleryPrivacyWindow : public CPrivacyCleanerDlg {
public:
    CGalleryPrivacyWindow(int tab, int browser) : m_tab(tab), m_browser(browser) {}
    BOOL OnInitDialog() override
    {
        // The base call comes first because the tab dialog and the browser page are looked up
        // right after it; the null checks cover either one not being there.
        CPrivacyCleanerDlg::OnInitDialog();
        const UINT buttons[] = {1117, 1118, 1119, 1120, 1121};
        // Sends the tab button's click message instead of switching pages directly, so the
        // window's own handler does the work. A tab number outside 0 to 4 leaves the window on the
        // tab it opened with.
        if (TabDialog() && m_tab >= 0 && m_tab < 5)
            TabDialog()->SendMessage(WM_COMMAND, MAKEWPARAM(buttons[m_tab], BN_CLICKED),
                                     (LPARAM)::GetDlgItem(TabDialog()->m_hWnd, buttons[m_tab]));
        // Does not depend on the chosen tab: the browser is selected on its page even when another
        // tab is in front.
        if (BrowserPage() && m_browser >= 0 && m_browser < CBrowserPage::kChoiceCount)
            BrowserPage()->SendMessage(WM_COMMAND, MAKEWPARAM(CBrowserPage::kChoiceIds[m_browser], BN_CLICKED),
                                       0);
        return TRUE;
    }

private:
    int m_tab, m_browser;
};

class CPrivacyGalleryApp : public CWinApp {
public:
    CPrivacyGalleryApp() : CWinApp(L"Veltrix privacy gallery") {}
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        int count = 0;
        LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
        const CString what = count > 1 ? CString(args[1]) : CString(L"window");
        const int tab = count > 2 ? _wtoi(args[2]) : 0;
        // With no third argument, -1 fails the range check in OnInitDialog and no browser is
        // clicked.
        const int browser = count > 3 ? _wtoi(args[3]) : -1;
        // The array is one block from CommandLineToArgvW. It can go now because what holds its own
        // copy and the numbers are already converted.
        LocalFree(args);
        // Any other word, even an unknown one, opens the window.
        if (what == CString(L"details")) {
            AddPrivacyRecord(L"Windows", kPrivacyOption);
            AddPrivacyRecord(L"Windows Temporary Files", kPrivacySubOption);
            AddPrivacyRecord(L"C:\\users\\user\\Temp\\~wrd0001.tmp", kPrivacyFileName);
            AddPrivacyRecord(L"C:\\users\\user\\Temp\\report.log", kPrivacyFileName);
            AddPrivacyRecord(L"You can recover 0.25 MB", kPrivacyDetail);
            CPrivacyDetails details;
            m_pMainWnd = &details;
            details.DoModal();
            FreePrivacyRecords();
        } else {
            CGalleryPrivacyWindow window(tab, browser);
            m_pMainWnd = &window;
            window.DoModal();
        }
        // The dialog was a local of the branch above and no longer exists, so the pointer must not
        // outlive it.
        m_pMainWnd = nullptr;
        // DoModal has already run the window to its end; FALSE tells the framework not to start a
        // message loop.
        return FALSE;
    }
};

CPrivacyGalleryApp theApp;

}
