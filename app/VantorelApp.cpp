#include "app/VantorelApp.h"
#include "app/startup/SuiteEdition.h"
#include "foundation/logs/Guard.h"
#include "foundation/state/ProgramState.h"
#include "foundation/logs/Guard.h"

CVantorelApp::CVantorelApp(MainWindowRunner runMainWindow) : CWinApp(nullptr), m_runMainWindow(runMainWindow) {}

// The fonts of the set go with CUIFontSet.
CVantorelApp::~CVantorelApp() = default;

int CVantorelApp::ExitInstance()
{
    return Guarded({L"CVantorelApp::ExitInstance()"}, 0, [&] {
        m_ipcMgr.Close();
        m_qrdMgr.Close();
        return CWinApp::ExitInstance();
    });
}

void CVantorelApp::DoEvents()
{
    Guarded({L"CVantorelApp::DoEvents()"}, [] { ::DoEvents(); });
}

void CVantorelApp::SetMainWindow(CWnd* window)
{
    // The program's message boxes bear the main window's class and title:
    // a second start tells the main window by this mark.
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        RemovePropW(m_pMainWnd->m_hWnd, kMainWindowMark);
    if (window && window->m_hWnd)
        SetPropW(window->m_hWnd, kMainWindowMark, reinterpret_cast<HANDLE>(1));
    m_pMainWnd = window;
    m_ipcMgr.SetMainWindow(window ? window->m_hWnd : nullptr);
}

bool CVantorelApp::IsSuiteEdition() const
{
    return m_strProductNum == kSuiteProductNumber && m_bSuiteInstalled == 1;
}
