/*
 * Ties the Reports page's controls to their window and sets their look, places and visibility.
 * Bind comes first, because the other methods work on the bound controls; Dress and Place then
 * prepare them and Show switches them together. The list and its tick state live in m_history.
 */
#include "app/mainwin/ReportsPage.h"
#include "app/VantorelApp.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowLook.h"
#include "resources/DialogButtonIds.h"

void CReportsPage::Bind(CWnd& window)
{
    BindControl(window, IDC_HISTORY_TITLE, m_title);
    BindControl(window, IDC_HISTORY_SELECT_ALL_LABEL, m_selectAllLabel);
    BindControl(window, IDC_BTN_DELETE_LOG, m_btnDeleteLog);
    BindControl(window, IDC_HISTORY_SELECT_ALL, m_history.m_selectAll);
    BindControl(window, IDC_HISTORY_LIST, m_history.m_list);
}

void CReportsPage::Show(bool show)
{
    ShowControls({&m_history.m_list, &m_title, &m_history.m_selectAll, &m_btnDeleteLog, &m_selectAllLabel},
                 show ? SW_SHOW : SW_HIDE);
}

bool CReportsPage::IsShown() const
{
    // The handle is tested first because the page is made on demand: before that the list has no
    // window to ask.
    return m_history.m_list.m_hWnd && m_history.m_list.IsWindowVisible();
}

void CReportsPage::Dress()
{
    m_btnDeleteLog.SetSkin(IDB_DIALOG_BUTTON_PLAIN_NORMAL, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_PRESSED, 0, IDB_DIALOG_BUTTON_PLAIN_PRESSED,
                           IDB_DIALOG_BUTTON_PLAIN_MASK, 0, 0, 0);
    m_btnDeleteLog.SetFont(theApp.m_pSize13Font);
    m_btnDeleteLog.SetTextColorA(kCaptionGrey, kCaptionGrey, kCaptionGrey);
    // The flag and the box's picture are reset together; otherwise the first press of Select All
    // could clear ticks while the box looked unticked.
    m_history.ClearSelectAll();
    LoadCheckBox(m_history.m_selectAll, false);
    m_title.SetFont(theApp.m_pSize12BoldFont);
    m_title.SetTextColor(kNearBlack);
    m_selectAllLabel.SetFont(theApp.m_pSize15Font);
    m_selectAllLabel.SetTextColor(kNearBlack);
    m_selectAllLabel.SetWindowText(L"Select All");
}

void CReportsPage::Place(CWnd& window)
{
    CControlMoves moves(window);
    moves.Move(IDC_HISTORY_TITLE, 190, 110);
    // The list ends at 145 + 281 = 426, so the row at 435 lies 9 below it. A change of its height
    // has to move the box, the label and Delete Log too.
    moves.Move(IDC_HISTORY_LIST, 190, 145, CSize(491, 281));
    moves.Move(IDC_HISTORY_SELECT_ALL, 190, 435);
    moves.Move(IDC_HISTORY_SELECT_ALL_LABEL, 210, 435);
    moves.Move(IDC_BTN_DELETE_LOG, 565, 435);
}
