#include "app/mainwin/MainModuleWindows.h"
#include "app/AppServiceRemover.h"
#include "app/VantorelApp.h"
#include "cleaner/RegistryCleanerDlg.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "tools/InternetOptimizer.h"
#include "tools/RamOptimizer.h"
#include "tools/startuppage/StartupEntryActions.h"

CMainModuleWindows::CMainModuleWindows(CVantorelApp& app, CWnd* progressStatus, CWnd* countStatus)
    : m_app(app), m_pProgressStatus(progressStatus), m_pCountStatus(countStatus)
{
}

CMainModuleWindows::~CMainModuleWindows() = default;

CRegistryCleanerDlg& CMainModuleWindows::RegistryCleaner()
{
    if (!m_pRegistryCleaner) {
        m_pServiceRemover = std::make_unique<CAppServiceRemover>(m_app);
        m_pStartupActions = std::make_unique<CLinkStartupActions>(m_app.m_ipcMgr);
        m_pRegistryCleaner =
            std::make_unique<CRegistryCleanerDlg>(m_pProgressStatus, m_pCountStatus, m_pServiceRemover.get());
        m_pRegistryCleaner->m_bSuiteEdition = m_app.IsSuiteEdition();
        m_pRegistryCleaner->m_pStartupServiceActions = m_pStartupActions.get();
    }
    return *m_pRegistryCleaner;
}

CPrivacyCleanerDlg& CMainModuleWindows::PrivacyCleaner()
{
    if (!m_pPrivacyCleaner)
        m_pPrivacyCleaner = std::make_unique<CPrivacyCleanerDlg>();
    return *m_pPrivacyCleaner;
}

CInternetOptimizer& CMainModuleWindows::InternetOptimizer()
{
    if (!m_pInternetOptimizer)
        m_pInternetOptimizer = std::make_unique<CInternetOptimizer>();
    return *m_pInternetOptimizer;
}

CRamOptimizer& CMainModuleWindows::RamOptimizer()
{
    if (!m_pRamOptimizer)
        m_pRamOptimizer = std::make_unique<CRamOptimizer>();
    return *m_pRamOptimizer;
}
