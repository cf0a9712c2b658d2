// CReportsPage: the main window's Reports page (template 6103, made in the
// window when the page is first needed): its title, the list of the run
// reports (CReportHistoryList) with its Select All box and label, and Delete
// Log. The window owns one, makes and dresses its controls and answers its
// commands.
#pragma once
#include "app/mainwin/ReportHistoryList.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"
#include <array>

class CReportsPage {
public:
    CColorStatic m_title;
    CColorStatic m_selectAllLabel;
    CxSkinButton m_btnDeleteLog;
    CReportHistoryList m_history;

    // Binds the page's controls once they are made in the window.
    void Bind(CWnd& window);
    std::array<CColorStatic*, 2> Labels() { return {&m_title, &m_selectAllLabel}; }
    // Once made: the skins, fonts and texts, then the places in the window.
    void Dress();
    void Place(CWnd& window);
    void Show(bool show);
    // The page shows (its list does).
    bool IsShown() const;
};
