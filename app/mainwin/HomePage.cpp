/*
 * Binds, dresses, places and shows the home page's controls: the headings, the health pictures and
 * one row for each module. The rows in m_rows run parallel to the kModules table, so a module's
 * index finds both its ids and its controls. Bind has to come first, as the other methods work on
 * the controls it attaches.
 */
#include "app/mainwin/HomePage.h"
#include "app/VantorelApp.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowLook.h"
#include "resources/SharedPictureIds.h"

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

// Leaves the health pictures alone; they are switched by ShowHealth.
void CHomePage::Show(bool show)
{
    const int command = show ? SW_SHOW : SW_HIDE;
    ShowControls({&m_heading, &m_headActivity, &m_headLast, &m_headDetails}, command);
    for (Row& row : m_rows)
        ShowControls({&row.runMark, &row.name, &row.date, &row.result, &row.detail}, command);
}

// Exactly the picture at this index is shown. A level outside the range, such as -1, matches none
// and hides them all.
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

void CHomePage::Dress(CFont* detailLinkFont)
{
    for (Row& row : m_rows) {
        DetailLinkSkin(row.detail, IDB_LINK_DETAIL, IDB_LINK_DETAIL_MASK, detailLinkFont);
        for (CColorStatic* label : {&row.name, &row.date, &row.result}) {
            label->SetFont(theApp.m_pSize17Font);
            label->SetTextColor(kLabelGrey);
            label->SetBkColor(kWhite);
        }
    }
    for (Row& row : m_rows)
        LoadCheckBox(row.runMark, false);
    for (CColorStatic* heading : {&m_headActivity, &m_headLast, &m_headDetails}) {
        heading->SetFont(theApp.m_pSize15Font);
        heading->SetTextColor(kLabelGrey);
    }
    m_heading.SetFont(theApp.m_pSize11Font);
    m_heading.SetTextColor(kLabelGrey);
}

void CHomePage::Place(CWnd& window, CControlMoves& moves)
{
    const auto [W, H, Wn, q, dpi120] = MeasureMainLayout(window);
    auto w = [&](int id) { return ControlSize(window, id).cx; };
    auto h = [&](int id) { return ControlSize(window, id).cy; };
    // Gives a label 30 pixels more width and 5 more height than its present size, as room for its
    // text.
    auto grown = [&](int id) { return CSize(w(id) + 30, h(id) + 5); };

    moves.Move(IDC_HOME_HEADING, Wn + 122, 80, grown(IDC_HOME_HEADING));
    moves.Move(IDC_HEALTH_1, Wn + 85, 120);
    for (int id : {IDC_HEALTH_2, IDC_HEALTH_3, IDC_HEALTH_4, IDC_HEALTH_5})
        moves.Move(id, Wn + 85, 110, ControlSize(window, IDC_HEALTH_1));
    const int headX[] = {210, 340, 415};
    const int heads[] = {IDC_HOME_HEAD_ACTIVITY, IDC_HOME_HEAD_LAST, IDC_HOME_HEAD_DETAILS};
    for (int i = 0; i < 3; ++i)
        moves.Move(heads[i], headX[i], 310, CSize(w(heads[i]), h(heads[i]) + 5));
    // The Detail links in one column at the right; each result has the room
    // up to them, on one line (" 24000 MB Memory Recovered." at 120 DPI).
    const int detailX = W - w(IDC_DETAIL_RC) - 22;
    const int resultX = 410;
    for (int r = 0; r < kModuleCount; ++r) {
        const ModuleControls& m = kModules[r];
        // Rows are 25 pixels apart: 340, 365, 390 and so on.
        const int y = 340 + 25 * r;
        moves.Move(m.runMark, 180, y);
        moves.Move(m.name, 210, y, grown(m.name));
        // The date ends 4 pixels before the result column, which leaves it 410 - 340 - 4 = 66.
        moves.Move(m.date, 340, y, CSize(resultX - 340 - 4, h(m.name) + 5));
        moves.Move(m.result, resultX, y, CSize(detailX - resultX - 6, h(m.name) + 5));
        moves.Move(m.detail, detailX, y - 9);
    }
}
