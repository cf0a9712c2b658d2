// The registry cleaner window shown for looking at (capture.sh), opened on
// one of its tabs: CleanerGallery.exe <tab index 0-6>. The Registry Backup
// tab (6) lists two backup folders the gallery makes in its prefix.
#include "classlib/Afx.h"
#include "classlib/WinApp.h"
#include "cleaner/RegistryCleanerDlg.h"
#include "controls/TabDialog.h"
#include "foundation/BackupFolder.h"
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

class CGalleryCleanerWindow : public CRegistryCleanerDlg {
public:
    explicit CGalleryCleanerWindow(int tab) : CRegistryCleanerDlg(nullptr, nullptr), m_tab(tab) {}
    BOOL OnInitDialog() override
    {
        CRegistryCleanerDlg::OnInitDialog();
        CWnd* button = nullptr;
        if (TabDialog() && TabDialog()->m_mapTabButtons.Lookup(m_tab, button) && button)
            TabDialog()->SendMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED),
                                     (LPARAM)button->m_hWnd);
        return TRUE;
    }

private:
    int m_tab;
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
        LocalFree(args);
        if (tab == CRegistryCleanerDlg::kRegistryBackupTab)
            MakeSampleBackups();
        CGalleryCleanerWindow window(tab);
        m_pMainWnd = &window;
        window.DoModal();
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CCleanerGalleryApp theApp;

}
