// CBoostPage: the main window's boost page (template 6102, made in the window
// when the page is first needed): the heading, the issue count and its
// badge, a row per module (its name, its result line, "Scanning..." and its
// Show Details link) and the lines between the rows. The boost run's
// pictures (CBoostRun) lie on the same page. The window owns one, makes and
// dresses its controls and answers its links.
#pragma once
#include "app/mainwin/BoostRequest.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"
#include <vector>

class CBoostPage {
public:
    struct Row {
        CColorStatic name, result, scanning;
        CxSkinButton detail;
    };
    static constexpr int kLineCount = 5;

    CColorStatic m_heading, m_issueCount;
    CStatic m_issueBadge;
    Row m_rows[kModuleCount];
    CStatic m_lines[kLineCount];

    // Binds the page's controls once they are made in the window.
    void Bind(CWnd& window);
    std::vector<CColorStatic*> Labels();
    // The window's fonts the page's texts take.
    struct Fonts {
        CFont *moduleName, *moduleResult, *heading, *issueCount, *detailLink;
    };
    // Once made: the skins and fonts, then the places in the window (the
    // run's pictures on the page too).
    void Dress(const Fonts& fonts);
    void Place(CWnd& window);
    // The page's own controls shown or hidden (the run's pictures are the run's).
    void Show(bool show);
};
