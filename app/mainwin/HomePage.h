// CHomePage: the main window's home page (controls of template 102): the
// heading, the health level's five pictures, the column headings and a row
// per module (its run mark, name, date of its last run, its last result and
// its Detail link). The window owns one, dresses its controls and answers
// its run marks and links.
#pragma once
#include "app/mainwin/BoostRequest.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"
#include <vector>

class CControlMoves;

class CHomePage {
public:
    struct Row {
        CBitmapButtonXP runMark;
        CColorStatic name, date, result;
        CxSkinButton detail;
    };
    static constexpr int kHealthLevels = 5;

    CColorStatic m_heading, m_headActivity, m_headLast, m_headDetails;
    CStatic m_healthPictures[kHealthLevels];
    Row m_rows[kModuleCount];

    void Bind(CWnd& window);
    std::vector<CColorStatic*> Labels();
    // The fonts and colours of its texts, the Detail links' skin (in the
    // window's link font) and the run marks cleared.
    void Dress(CFont* detailLinkFont);
    // Its places, in the window's batch of moves.
    void Place(CWnd& window, CControlMoves& moves);
    // The headings and rows shown or hidden; the health pictures go with ShowHealth.
    void Show(bool show);
    // The picture of that level alone; -1: none.
    void ShowHealth(int level);
    void EnableRow(BoostModule module, bool enable);
};
