#include "app/mainwin/HomePage.h"
#include "app/mainwin/MainWindowControls.h"

void CHomePage::Bind(CWnd& window)
{
    BindControl(window, IDC_HOME_HEADING, m_heading);
    BindControl(window, IDC_HOME_HEAD_ACTIVITY, m_headActivity);
    BindControl(window, IDC_HOME_HEAD_LAST, m_headLast);
    BindControl(window, IDC_HOME_HEAD_DETAILS, m_headDetails);
    for (int i = 0; i < kHealthLevels; ++i)
        BindControl(window, kHealthPictureIds[i], m_healthPictures[i]);
    for (int m = 0; m < kModuleCount; ++m) {
        BindControl(window, kModules[m].runMark, m_rows[m].runMark);
        BindControl(window, kModules[m].name, m_rows[m].name);
        BindControl(window, kModules[m].date, m_rows[m].date);
        BindControl(window, kModules[m].result, m_rows[m].result);
        BindControl(window, kModules[m].detail, m_rows[m].detail);
    }
}

std::vector<CColorStatic*> CHomePage::Labels()
{
    std::vector<CColorStatic*> labels = {&m_heading, &m_headActivity, &m_headLast, &m_headDetails};
    for (Row& row : m_rows)
        labels.insert(labels.end(), {&row.name, &row.date, &row.result});
    return labels;
}

void CHomePage::Show(bool show)
{
    const int command = show ? SW_SHOW : SW_HIDE;
    ShowControls({&m_heading, &m_headActivity, &m_headLast, &m_headDetails}, command);
    for (Row& row : m_rows)
        ShowControls({&row.runMark, &row.name, &row.date, &row.result, &row.detail}, command);
}

void CHomePage::ShowHealth(int level)
{
    for (int i = 0; i < kHealthLevels; ++i)
        ShowControls({&m_healthPictures[i]}, i == level ? SW_SHOW : SW_HIDE);
}

void CHomePage::EnableRow(BoostModule module, bool enable)
{
    Row& row = m_rows[module];
    EnableMadeControls({&row.runMark, &row.name, &row.date, &row.result, &row.detail}, enable);
}
