/*
 * Builds the module runs and windows on demand and hands out references to the kept objects. A
 * window that works over a run fetches it through the run's own getter, so opening the window
 * first or starting the run first leads to the same object. The runs report through text sinks
 * that all share one m_windowCalls. The null checks take no lock, so first calls must not race.
 */
#include "app/mainwin/MainModuleWindows.h"
#include "app/AppServiceRemover.h"
#include "app/VantorelApp.h"
#include "app/mainwin/MainWindowIds.h"
#include "cleaner/RegistryCleanerDlg.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "privacy/PrivacyRun.h"
#include "tools/InternetOptimizer.h"
#include "tools/InternetRun.h"
#include "tools/RamOptimizer.h"
#include "tools/RamRun.h"
#include "tools/startuppage/StartupEntryActions.h"

// Members are initialised in declaration order, so m_windowCalls exists before the sinks that are
// given it. Just the registry sink gets a second control, the issue count.
CMainModuleWindows::CMainModuleWindows(CVantorelApp& app, HWND window)
    : m_app(app), m_registryTexts(m_windowCalls, window, IDC_MODULE_RESULT_RC, IDC_ISSUE_COUNT),
      m_privacyTexts(m_windowCalls, window, IDC_MODULE_RESULT_PC),
      m_internetTexts(m_windowCalls, window, IDC_MODULE_RESULT_IO), m_ramTexts(m_windowCalls, window, IDC_MODULE_RESULT_RO)
{
}

// Defaulted here because the header only forward-declares the module classes, and unique_ptr needs
// the complete types to delete them.
CMainModuleWindows::~CMainModuleWindows() = default;

CRegistryRun& CMainModuleWindows::RegistryRun()
{
    if (!m_pRegistryRun) {
        // The remover must exist before the run, which receives its raw pointer and does not own
        // it.
        m_pServiceRemover = std::make_unique<CAppServiceRemover>(m_app);
        m_pRegistryRun = std::make_unique<CRegistryRun>(m_pServiceRemover.get(), &m_registryTexts);
    }
    return *m_pRegistryRun;
}

CRegistryCleanerDlg& CMainModuleWindows::RegistryCleaner()
{
    if (!m_pRegistryCleaner) {
        // Kept as a member since the window gets only a raw pointer to it. The edition flag below
        // is read once, when the window is made.
        m_pStartupActions = std::make_unique<CLinkStartupActions>(m_app.m_ipcMgr);
        m_pRegistryCleaner = std::make_unique<CRegistryCleanerDlg>(&RegistryRun());
        m_pRegistryCleaner->m_bSuiteEdition = m_app.IsSuiteEdition();
        m_pRegistryCleaner->m_pStartupServiceActions = m_pStartupActions.get();
    }
    return *m_pRegistryCleaner;
}

CPrivacyRun& CMainModuleWindows::PrivacyRun()
{
    if (!m_pPrivacyRun)
        m_pPrivacyRun = std::make_unique<CPrivacyRun>(&m_privacyTexts);
    return *m_pPrivacyRun;
}

CPrivacyCleanerDlg& CMainModuleWindows::PrivacyCleaner()
{
    // This window is made without a run, so opening it does not create the privacy run.
    if (!m_pPrivacyCleaner)
        m_pPrivacyCleaner = std::make_unique<CPrivacyCleanerDlg>();
    return *m_pPrivacyCleaner;
}

CInternetRun& CMainModuleWindows::InternetRun()
{
    if (!m_pInternetRun)
        m_pInternetRun = std::make_unique<CInternetRun>(&m_internetTexts);
    return *m_pInternetRun;
}

CInternetOptimizer& CMainModuleWindows::InternetOptimizer()
{
    // RunInternet's getter makes the run if needed; being declared before the page, the run is
    // destroyed after it.
    if (!m_pInternetOptimizer)
        m_pInternetOptimizer = std::make_unique<CInternetOptimizer>(&InternetRun());
    return *m_pInternetOptimizer;
}

CRamRun& CMainModuleWindows::RamRun()
{
    if (!m_pRamRun)
        m_pRamRun = std::make_unique<CRamRun>(&m_ramTexts);
    return *m_pRamRun;
}

CRamOptimizer& CMainModuleWindows::RamOptimizer()
{
    if (!m_pRamOptimizer)
        m_pRamOptimizer = std::make_unique<CRamOptimizer>(&RamRun());
    return *m_pRamOptimizer;
}
