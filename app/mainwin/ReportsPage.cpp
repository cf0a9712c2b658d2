#include "app/mainwin/ReportsPage.h"
#include "app/mainwin/MainWindowControls.h"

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
    return m_history.m_list.m_hWnd && m_history.m_list.IsWindowVisible();
}
