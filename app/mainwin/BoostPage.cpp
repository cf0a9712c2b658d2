#include "app/mainwin/BoostPage.h"
#include "app/mainwin/MainWindowControls.h"

void CBoostPage::Bind(CWnd& window)
{
    BindControl(window, IDC_BOOST_HEADING, m_heading);
    BindControl(window, IDC_ISSUE_COUNT, m_issueCount);
    BindControl(window, IDC_BOOST_PICTURE, m_issueBadge);
    for (int m = 0; m < kModuleCount; ++m) {
        BindControl(window, kModules[m].moduleName, m_rows[m].name);
        BindControl(window, kModules[m].moduleResult, m_rows[m].result);
        BindControl(window, kModules[m].scanning, m_rows[m].scanning);
        BindControl(window, kModules[m].moduleDetail, m_rows[m].detail);
    }
    for (int i = 0; i < kLineCount; ++i)
        BindControl(window, IDC_LINE_1 + i, m_lines[i]);
}

std::vector<CColorStatic*> CBoostPage::Labels()
{
    std::vector<CColorStatic*> labels = {&m_heading, &m_issueCount};
    for (Row& row : m_rows)
        labels.insert(labels.end(), {&row.name, &row.result, &row.scanning});
    return labels;
}

void CBoostPage::Show(bool show)
{
    const int command = show ? SW_SHOW : SW_HIDE;
    ShowControls({&m_heading, &m_issueBadge, &m_issueCount}, command);
    for (Row& row : m_rows)
        ShowControls({&row.name, &row.result, &row.detail}, command);
    for (CStatic& line : m_lines)
        ShowControls({&line}, command);
}
