// The main window's pages whose controls are made when a page is first
// needed: the boost page (also when a module window or the boost run's hot
// key needs the boost run's objects), the Reports page and the duplicate
// finder's page. Each page's controls come from its template, below those of
// template 102, as the dialog manager would have made them at the start.
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowLook.h"
#include "foundation/logs/Guard.h"

namespace {

// The page's controls once (made records it), bound to the window's members,
// then the rest of the page's set-up.
template <class SetUp>
void MakePageOnce(CVantorelDlg& window, BYTE& made, UINT templateId, LPCWSTR name, SetUp setUp)
{
    if (made)
        return;
    made = 1;
    Guarded({name}, [&] {
        window.CreateTemplateControls(templateId);
        BindMainWindowControls(window);
        setUp();
    });
}

} // namespace

void CVantorelDlg::EnsureBoostPage()
{
    MakePageOnce(*this, m_bBoostPageMade, IDD_MAIN_BOOST_PAGE, L"CVantorelDlg::EnsureBoostPage", [&] {
        m_boostPage.Dress({&m_fontModuleName, &m_fontModuleResult, &m_fontScanResult, &m_fontIssueCount,
                           &m_fontDetailLink});
        // The boost run's modules and pictures, before the layout places the pictures.
        InitBoostRun();
        // The boost run's pictures take their own size when they are loaded: the
        // animations beside Stop get the place and size of the start again.
        {
            CControlMoves moves(*this);
            PlaceRunAnimations(moves);
        }
        m_boostPage.Place(*this);
    });
}

void CVantorelDlg::EnsureReportsPage()
{
    MakePageOnce(*this, m_bReportsPageMade, IDD_MAIN_REPORTS_PAGE, L"CVantorelDlg::EnsureReportsPage", [&] {
        m_reportsPage.Dress();
        m_reportsPage.Place(*this);
        m_reportsPage.m_history.AddColumns();
    });
}

// The page object (DuplicatePage.h) binds, dresses and places them.
void CVantorelDlg::EnsureDuplicatePageControls()
{
    MakePageOnce(*this, m_bDuplicatePageMade, IDD_MAIN_DUPLICATE_PAGE, L"CVantorelDlg::EnsureDuplicatePageControls",
                 [] {});
}
