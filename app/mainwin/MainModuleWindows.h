// The module objects the main window owns: the registry cleaner window (with
// the main window's status controls for its scan's progress and count lines,
// the service remover of its clean and the service actions of its startup
// page), the privacy cleaner, the internet optimizer and the RAM optimizer.
// Each is made on its first use and kept until the main window goes, so the
// windows the main window opens modally and its boost run share one object
// per module (the RAM optimizer's window replays the run's memory history).
#pragma once
#include <memory>

class CAppServiceRemover;
class CInternetOptimizer;
class CPrivacyCleanerDlg;
class CRamOptimizer;
class CRegistryCleanerDlg;
class CStartupEntryActions;
class CVantorelApp;
class CWnd;

class CMainModuleWindows {
public:
    // progressStatus, countStatus: the main window's result label of the
    // registry row and its issue count (either may be null).
    CMainModuleWindows(CVantorelApp& app, CWnd* progressStatus, CWnd* countStatus);
    ~CMainModuleWindows();
    CMainModuleWindows(const CMainModuleWindows&) = delete;
    CMainModuleWindows& operator=(const CMainModuleWindows&) = delete;

    CRegistryCleanerDlg& RegistryCleaner();
    CPrivacyCleanerDlg& PrivacyCleaner();
    CInternetOptimizer& InternetOptimizer();
    CRamOptimizer& RamOptimizer();

private:
    CVantorelApp& m_app;
    CWnd* m_pProgressStatus;
    CWnd* m_pCountStatus;
    // Before the registry cleaner, which uses them: it goes first.
    std::unique_ptr<CAppServiceRemover> m_pServiceRemover;
    std::unique_ptr<CStartupEntryActions> m_pStartupActions;
    std::unique_ptr<CRegistryCleanerDlg> m_pRegistryCleaner;
    std::unique_ptr<CPrivacyCleanerDlg> m_pPrivacyCleaner;
    std::unique_ptr<CInternetOptimizer> m_pInternetOptimizer;
    std::unique_ptr<CRamOptimizer> m_pRamOptimizer;
};
