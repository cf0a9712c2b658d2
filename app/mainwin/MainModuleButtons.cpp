// The main window's entries that open windows modally: the module windows
// (the registry cleaner also on the settings dialog's message 0x807C, the RAM
// optimizer also from the home page's RAM row), the privacy and internet
// details of the home rows, the settings, scheduler and product information
// dialogs and the about box of the system menu. Each returns when its window
// closes; a window that cannot be shown returns at once and leaves the main
// window as it was.
#include "app/VantorelApp.h"
#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/ProductInfoDlg.h"
#include "app/dialogs/SchedulerDlg.h"
#include "app/dialogs/SettingsDlg.h"
#include "app/mainwin/MainWindowControls.h"
#include "cleaner/RegistryCleanerDlg.h"
#include "foundation/logs/Guard.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "privacy/PrivacyDetails.h"
#include "tools/InternetOptimizer.h"
#include "tools/InternetOptimizerDetails.h"
#include "tools/RamOptimizer.h"

CMainModuleWindows& CVantorelDlg::ModuleWindows()
{
    // The registry module reports into labels of the boost page.
    EnsureBoostPage();
    if (!m_pModuleWindows)
        m_pModuleWindows = std::make_unique<CMainModuleWindows>(m_app, m_hWnd);
    return *m_pModuleWindows;
}

void CVantorelDlg::OnBnClickedBtnRegistryCleaner()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnRegistryCleaner"}, [&] { ModuleWindows().RegistryCleaner().DoModal(); });
}

LRESULT CVantorelDlg::OnShowRegistryCleaner(WPARAM, LPARAM)
{
    OnBnClickedBtnRegistryCleaner();
    return 0;
}

void CVantorelDlg::OnBnClickedBtnPrivacyCleaner()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnPrivacyCleaner"}, [&] { ModuleWindows().PrivacyCleaner().DoModal(); });
}

void CVantorelDlg::OnBnClickedBtnInternetOptimizer()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnInternetOptimizer"},
            [&] { ModuleWindows().InternetOptimizer().DoModal(); });
}

void CVantorelDlg::OnBnClickedBtnRamOptimizer()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnRamOptimizer"}, [&] {
        CRamOptimizer& ram = ModuleWindows().RamOptimizer();
        ram.SetSettingsMode(true);
        ram.DoModal();
    });
}

namespace {

// Makes a dialog of its own (no parent: the main window owns it), runs it
// modally and deletes it.
template <class Dialog>
void RunOwnDialog(LPCWSTR site)
{
    Guarded({site}, [] {
        auto dialog = std::make_unique<Dialog>();
        dialog->DoModal();
    });
}

} // namespace

void CVantorelDlg::FocusCurrentPageButton()
{
    CxSkinButton* button = &m_btnHome;
    if (m_bBoostMode != 1)
        button = &m_btnDuplicate;
    else if (m_reportsPage.IsShown())
        button = &m_btnReports;
    if (button->m_hWnd && button->IsWindowEnabled())
        GotoDlgCtrl(button);
}

void CVantorelDlg::OnBnClickedBtnSettings()
{
    RunOwnDialog<CSettings>(L"CVantorelDlg::OnBnClickedBtnSettings");
    FocusCurrentPageButton();
}

void CVantorelDlg::OnBnClickedBtnScheduler()
{
    RunOwnDialog<CSchedulerDlg>(L"CVantorelDlg::OnBnClickedBtnScheduler");
    FocusCurrentPageButton();
}

void CVantorelDlg::OnBnClickedBtnProductInfo()
{
    RunOwnDialog<CProductInfoDlg>(L"CVantorelDlg::OnBnClickedBtnProductInfo");
    FocusCurrentPageButton();
}

void CVantorelDlg::OnBnClickedDetailPrivacy()
{
    RunOwnDialog<CPrivacyDetails>(L"CVantorelDlg::OnBnClickedDetailPrivacy");
}

void CVantorelDlg::OnBnClickedDetailInternet()
{
    RunOwnDialog<CInternetOptimizerDetails>(L"CVantorelDlg::OnBnClickedDetailInternet");
}

void CVantorelDlg::OpenAboutBox()
{
    RunOwnDialog<CAbout>(L"CVantorelDlg::OpenAboutBox");
}
