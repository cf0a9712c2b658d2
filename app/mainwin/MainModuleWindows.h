// The module objects the main window owns: the registry run (its scan's
// status and count texts shown in the main window's registry result label and
// issue count, the service remover of its clean) and the registry cleaner
// window over it (with the service actions of its startup page), the privacy
// run (its cleaning servers; its status line shown in its result label) and
// the privacy cleaner window, the internet run (its step's status shown in
// its result label) with the internet optimizer page over it, and the RAM run
// (likewise) with the RAM optimizer's window over it. Each is made on its first use and kept until the main
// window goes, so the windows the main window opens modally and its boost run
// share one object per module (the RAM optimizer's window replays the run's
// memory history).
//
// Made on the main window's thread: the texts the modules' workers report go
// to the window through the calls it carries (CWindowThreadCalls).
#pragma once
#include "classlib/WindowThreadCalls.h"
#include "controls/ControlTextSink.h"
#include <memory>

class CAppServiceRemover;
class CInternetOptimizer;
class CInternetRun;
class CPrivacyCleanerDlg;
class CPrivacyRun;
class CRamOptimizer;
class CRamRun;
class CRegistryCleanerDlg;
class CRegistryRun;
class CStartupEntryActions;
class CVantorelApp;
class CWnd;

class CMainModuleWindows {
public:
    // window: the main window, whose result labels (and issue count) show
    // the modules' texts.
    CMainModuleWindows(CVantorelApp& app, HWND window);
    ~CMainModuleWindows();
    CMainModuleWindows(const CMainModuleWindows&) = delete;
    CMainModuleWindows& operator=(const CMainModuleWindows&) = delete;

    CRegistryRun& RegistryRun();
    CRegistryCleanerDlg& RegistryCleaner();
    CPrivacyRun& PrivacyRun();
    CPrivacyCleanerDlg& PrivacyCleaner();
    CInternetRun& InternetRun();
    CInternetOptimizer& InternetOptimizer();
    CRamRun& RamRun();
    CRamOptimizer& RamOptimizer();

    // The one way from the modules' and the boost run's workers to the main
    // window's thread.
    CWindowThreadCalls& WindowCalls() { return m_windowCalls; }

private:
    CVantorelApp& m_app;
    CWindowThreadCalls m_windowCalls;
    CControlTextSink m_registryTexts;
    CControlTextSink m_privacyTexts;
    CControlTextSink m_internetTexts;
    CControlTextSink m_ramTexts;
    // Before the registry run and window, which use them: they go first.
    std::unique_ptr<CAppServiceRemover> m_pServiceRemover;
    std::unique_ptr<CStartupEntryActions> m_pStartupActions;
    std::unique_ptr<CRegistryRun> m_pRegistryRun;
    std::unique_ptr<CRegistryCleanerDlg> m_pRegistryCleaner;
    std::unique_ptr<CPrivacyRun> m_pPrivacyRun;
    std::unique_ptr<CPrivacyCleanerDlg> m_pPrivacyCleaner;
    std::unique_ptr<CInternetRun> m_pInternetRun;
    std::unique_ptr<CInternetOptimizer> m_pInternetOptimizer;
    std::unique_ptr<CRamRun> m_pRamRun;
    std::unique_ptr<CRamOptimizer> m_pRamOptimizer;
};
