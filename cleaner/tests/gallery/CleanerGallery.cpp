// The registry cleaner window on its own, opened on one of its tabs, as the
// main window opens it: its startup entries tab has the service do its work
// for a standard user on Vista and later, over the service link.
//   CleanerGallery.exe <tab index 0-6> [press <id> | change]
// For looking at (capture.sh), and driven from outside by the end-to-end
// test (CleanerWindowProbe). "press" clicks that control of the tab's page
// once the window is up, "change" ticks the first startup entry (a row made
// for the picture when the list is empty) and clicks Change; the window
// closes once the dialog or message box that the click opened is closed.
// The Registry Backup tab (6) lists two backup folders the gallery makes in
// its prefix.
#include "classlib/Afx.h"
#include "classlib/WinApp.h"
#include "cleaner/RegistryCleanerDlg.h"
#include "controls/TabDialog.h"
#include "foundation/backups/BackupFolder.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include "resources/StartupPageIds.h"
#include "tools/startuppage/StartupEntryActions.h"
#include "tools/startuppage/StartupListDlg.h"
#include <commctrl.h>
#include <shellapi.h>

namespace {

void MakeSampleBackups()
{
    const CString base = BackupBaseFolder();
    ::CreateDirectoryW(base, nullptr);
    for (LPCWSTR name : {L"3-11-2026_9-15", L"27-12-2026_10-2"})
        ::CreateDirectoryW(base + L"\\" + name, nullptr);
}

constexpr UINT kPressMessage = WM_APP + 1;

class CGalleryCleanerWindow : public CRegistryCleanerDlg {
public:
    CGalleryCleanerWindow(int tab, int press) : CRegistryCleanerDlg(nullptr, nullptr), m_tab(tab), m_press(press) {}
    BOOL OnInitDialog() override
    {
        CRegistryCleanerDlg::OnInitDialog();
        CWnd* button = nullptr;
        if (TabDialog() && TabDialog()->m_mapTabButtons.Lookup(m_tab, button) && button)
            TabDialog()->SendMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED),
                                     (LPARAM)button->m_hWnd);
        if (m_press)
            PostMessage(kPressMessage);
        return TRUE;
    }

    static constexpr int kChange = -1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kPressMessage)
            return CRegistryCleanerDlg::WindowProc(message, wParam, lParam);
        Press();
        EndDialog(IDCANCEL);
        return 0;
    }

private:
    void Press()
    {
        CDialog* page = Page(TabAt(m_tab));
        if (!page)
            return;
        int id = m_press;
        if (m_press == kChange) {
            auto* startup = static_cast<CStartupListDlg*>(Page(kStartupTab));
            if (startup->m_list.GetItemCount() == 0) {
                startup->m_list.InsertItem(0, L"HK_CU[Run]");
                startup->m_list.SetItemText(0, CStartupListDlg::kColumnName, L"VTRSysTray");
                startup->m_list.SetItemText(0, CStartupListDlg::kColumnValue,
                                            L"\"C:\\Program Files\\Kel Veltrix\\VTRSysTray.exe\" /start");
            }
            startup->m_list.SetCheck(0, TRUE);
            page = startup;
            id = IDC_STARTUP_CHANGE;
        }
        CWnd* control = page->GetDlgItem(id);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), control ? (LPARAM)control->m_hWnd : 0);
    }

    int m_tab;
    int m_press;
};

class CCleanerGalleryApp : public CWinApp {
public:
    CCleanerGalleryApp() : CWinApp(L"Veltrix registry cleaner gallery") {}
    BOOL InitInstance() override
    {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        int count = 0;
        LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
        const int tab = count > 1 ? _wtoi(args[1]) : 0;
        const CString action = count > 2 ? args[2] : L"";
        int press = 0;
        if (action == L"press" && count > 3)
            press = _wtoi(args[3]);
        else if (action == L"change")
            press = CGalleryCleanerWindow::kChange;
        LocalFree(args);
        if (tab == CRegistryCleanerDlg::kRegistryBackupTab)
            MakeSampleBackups();
        RCIPCMgr link;
        link.Init();
        CLinkStartupActions startupActions(link);
        CGalleryCleanerWindow window(tab, press);
        window.m_pStartupServiceActions = &startupActions;
        m_pMainWnd = &window;
        window.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CCleanerGalleryApp theApp;

}
