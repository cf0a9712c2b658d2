/*
 * Connects the dialog's controls with the window's members and shows, hides or enables groups of
 * them. The helpers share one test: a member without a window handle is not made yet.
 * BindMainWindowControls passes id and member pairs to BindControl and then lets the three pages
 * bind their own. Since bound members and ids without a control are passed over, it can run again
 * whenever a page has been made, and the group helpers accept controls of pages that don't exist
 * yet.
 */
#include "app/mainwin/MainWindowControls.h"
#include <utility>

void BindControl(CWnd& window, int id, CWnd& control)
{
    // A member may be attached to one window only, so a bound one must not be subclassed again.
    if (control.m_hWnd)
        return;
    if (HWND made = ::GetDlgItem(window.m_hWnd, id))
        control.SubclassWindow(made);
}

void ShowControls(std::initializer_list<CWnd*> controls, int command)
{
    for (CWnd* control : controls)
        if (control->m_hWnd)
            control->ShowWindow(command);
}

void EnableMadeControls(std::initializer_list<CWnd*> controls, bool enable)
{
    for (CWnd* control : controls)
        if (control->m_hWnd)
            control->EnableWindow(enable);
}


void LoadCheckBox(CBitmapButtonXP& box, bool set)
{
    const UINT bitmap = set ? IDB_CHECK_SET : IDB_CHECK_CLEAR;
    // The same bitmap serves three states, so the picture tells only set or clear. It must be
    // loaded before SizeToContent, which measures it.
    box.LoadBitmaps(AfxGetResourceHandle(), bitmap, bitmap, bitmap, 0);
    box.SizeToContent();
    box.Invalidate();
}

void BindMainWindowControls(CVantorelDlg& window)
{
    // Base class pointers let controls of different classes share one table; a new control of the
    // window itself needs a row here.
    const std::pair<int, CWnd*> controls[] = {
        {IDC_TITLE_PICTURE, &window.m_titlePicture},
        {IDC_TITLE, &window.m_title},
        {IDC_RUN_LABEL, &window.m_runLabel},
        {IDC_NOTE, &window.m_note},
        {IDC_DESCRIPTION, &window.m_description},
        {IDC_DESCRIPTION_2, &window.m_description2},
        {IDC_HELP_LABEL, &window.m_helpLabel},
        {IDC_ROW_HEADING_1, &window.m_rowHeadings[0]},
        {IDC_ROW_HEADING_2, &window.m_rowHeadings[1]},
        {IDC_ROW_HEADING_3, &window.m_rowHeadings[2]},
        {IDC_BTN_HOME, &window.m_btnHome},
        {IDC_BTN_SETTINGS, &window.m_btnSettings},
        {IDC_BTN_DUPLICATE, &window.m_btnDuplicate},
        {IDC_BTN_SCHEDULER, &window.m_btnScheduler},
        {IDC_BTN_FRESHLINE, &window.m_btnFreshline},
        {IDC_BTN_REPORTS, &window.m_btnReports},
        {IDC_BTN_EXPORT, &window.m_btnExport},
        {IDC_BTN_PRODUCT_INFO, &window.m_btnProductInfo},
        {IDC_BTN_REGISTRY, &window.m_btnRegistry},
        {IDC_BTN_INTERNET, &window.m_btnInternet},
        {IDC_BTN_RAM, &window.m_btnRam},
        {IDC_BTN_PRIVACY, &window.m_btnPrivacy},
        {IDC_BTN_SCAN, &window.m_btnScan},
        {IDC_BTN_STOP, &window.m_btnStop},
        {IDC_BTN_STOP2, &window.m_btnStop2},
        {IDC_BTN_CLEAN, &window.m_btnClean},
        {IDC_BTN_CLEAN2, &window.m_btnClean2},
        {IDC_BTN_BOOST, &window.m_btnBoost},
        {IDC_BTN_HELP, &window.m_btnHelp},
        {IDC_BTN_MINIMIZE, &window.m_btnMinimize},
        {IDC_BTN_CLOSE, &window.m_btnClose},
    };
    for (const auto& [id, control] : controls)
        BindControl(window, id, *control);
    window.m_homePage.Bind(window);
    window.m_boostPage.Bind(window);
    window.m_reportsPage.Bind(window);
}
