// The main window's pages whose controls are made when a page is first
// needed: the boost page (also when a module window or the boost run's hot
// key needs the boost run's objects), the Reports page and the duplicate
// finder's page. Each page's controls come from its template, below those of
// template 102, as the dialog manager would have made them at the start.
#include "app/mainwin/MainWindowControls.h"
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
        DressBoostPage();
        // The boost run's modules and pictures, before the layout places the pictures.
        InitBoostRun();
        PlaceBoostPage();
    });
}

void CVantorelDlg::EnsureReportsPage()
{
    MakePageOnce(*this, m_bReportsPageMade, IDD_MAIN_REPORTS_PAGE, L"CVantorelDlg::EnsureReportsPage", [&] {
        DressReportsPage();
        PlaceReportsPage();
        m_reportsPage.m_history.AddColumns();
    });
}

// The page object (DuplicatePage.h) binds, dresses and places them.
void CVantorelDlg::EnsureDuplicatePageControls()
{
    MakePageOnce(*this, m_bDuplicatePageMade, IDD_MAIN_DUPLICATE_PAGE, L"CVantorelDlg::EnsureDuplicatePageControls",
                 [] {});
}
