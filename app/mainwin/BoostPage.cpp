/*
 * Connects the boost page's control objects to the window's controls, gives them their look, lays
 * them out and shows or hides them. Bind has to run first, since Dress and Show work through the
 * bound objects; Place goes by control IDs and sizes instead, and so can also move the run's
 * pictures. Row m takes its IDs from kModules[m], so that table and the rows must keep the same
 * order.
 */
#include "app/mainwin/BoostPage.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowLook.h"
#include "resources/SharedPictureIds.h"
#include <algorithm>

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
    // The line IDs must be consecutive from IDC_LINE_1, here and in Place.
    for (int i = 0; i < kLineCount; ++i)
        BindControl(window, IDC_LINE_1 + i, m_lines[i]);
}

// The pointers lead to the page's own members and are good only as long as the page lives. There
// are 14: the two at the top and three for each of the four rows.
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
    // The "Scanning..." labels are left out, so showing the page does not make them appear and
    // hiding it does not remove them.
    for (Row& row : m_rows)
        ShowControls({&row.name, &row.result, &row.detail}, command);
    for (CStatic& line : m_lines)
        ShowControls({&line}, command);
}

// SetFont does not take a font over, so the fonts passed in must live as long as the controls use
// them.
void CBoostPage::Dress(const Fonts& fonts)
{
    for (Row& row : m_rows) {
        DetailLinkSkin(row.detail, IDB_LINK_SHOW_DETAILS, IDB_LINK_SHOW_DETAILS_MASK, fonts.detailLink);
        row.name.SetFont(fonts.moduleName);
        row.result.SetFont(fonts.moduleResult);
        for (CColorStatic* label : {&row.name, &row.result})
            label->SetTextColor(kModuleGrey);
        // Only the colour is set; this label keeps the font it already has.
        row.scanning.SetTextColor(RGB(204, 0, 0));
    }
    m_heading.SetFont(fonts.heading);
    m_heading.SetTextColor(kLabelGrey);
    m_issueCount.SetFont(fonts.issueCount);
    m_issueCount.SetTextColor(RGB(165, 8, 1));
}

void CBoostPage::Place(CWnd& window)
{
    const auto [W, H, Wn, q, dpi120] = MeasureMainLayout(window);
    auto w = [&](int id) { return ControlSize(window, id).cx; };
    auto h = [&](int id) { return ControlSize(window, id).cy; };

    CControlMoves moves(window);
    moves.Move(IDC_BOOST_HEADING, Wn + 32, 90);
    moves.Move(IDC_ISSUE_COUNT, W - w(IDC_ISSUE_COUNT) - 67, 90);
    moves.Move(IDC_BOOST_PICTURE, W - w(IDC_BOOST_PICTURE) - 27, 90);
    // Each table has one y per row. The first is fixed, the others step by q with a correction of
    // their own: with q = 70 the names lie at 135, 195, 260 and 320.
    const int nameY[] = {135, q + 125, 2 * q + 120, 3 * q + 110};
    // From the second row on, the name's height is added, which puts the result 5 or 10 below the
    // name's lower edge.
    const int resultY[] = {160, q + h(IDC_MODULE_NAME_PC) + 130, h(IDC_MODULE_NAME_RC) + 2 * q + 125,
                           h(IDC_MODULE_NAME_RC) + 3 * q + 120};
    const int detailY[] = {135, q + 130, 2 * q + 125, 3 * q + 120};
    const int progressY[] = {135, q + 130, 2 * q + 125, 3 * q + 125};
    const int doneY[] = {135, q + 145, 2 * q + 135, 3 * q + 110};
    const int stoppedY[] = {135, q + 110, 2 * q + 120, 3 * q + 120};
    // These are upper limits: with q = 70 the third row gives 417, but its line is at 331, so a
    // label 15 high ends up at 331 - 15 - 2 = 314.
    const int scanningY[] = {170, q + 165, 2 * q + 277, 3 * q + 155};
    // Five lines enclose four rows: line r lies above row r and line r + 1 below it.
    const int lineY[] = {120, 194, 266, 331, 403}, lineY120[] = {120, 200, 269, 337, 419};
    const int* lines = dpi120 ? lineY120 : lineY;
    for (int r = 0; r < kModuleCount; ++r) {
        const ModuleControls& m = kModules[r];
        // The done and stopped pictures are placed with the progress picture's width too, so all
        // three share one left edge.
        const int pictureWidth = w(r < 2 ? IDC_PROGRESS_RC : IDC_PROGRESS_IO);
        moves.Move(m.moduleName, Wn + 27, nameY[r]);
        // The result line ends before "Scanning...", which its background would cover.
        const int scanningX = W - w(IDC_SCANNING_RC) - 40;
        // For example, with W = 800, Wn = 200 and a label 60 wide, scanningX is 700 and the result
        // is 469 wide, from 227 to 696.
        moves.Move(m.moduleResult, Wn + 27, resultY[r], CSize(scanningX - 4 - (Wn + 27), h(m.moduleResult)));
        moves.Move(m.moduleDetail, W - w(IDC_MODULE_DETAIL_RC) - 75, detailY[r]);
        moves.Move(m.progress, W - pictureWidth - 30, progressY[r]);
        moves.Move(m.done, W - pictureWidth - 30, doneY[r]);
        moves.Move(m.stopped, W - pictureWidth - 30, stoppedY[r]);
        // "Scanning..." stays above the line under its module's row.
        moves.Move(m.scanning, scanningX, std::min<int>(scanningY[r], lines[r + 1] - h(IDC_SCANNING_RC) - 2));
    }
    for (int i = 0; i < kLineCount; ++i)
        moves.Move(IDC_LINE_1 + i, 182, lines[i]);
}
