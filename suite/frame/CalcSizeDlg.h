// CCalcSizeDlg measures the frame's size: it is the empty dialog 9542, and on
// its initialisation it stores its client rectangle, in pixels at the current
// DPI and font, as the application's frame rectangle and ends at once. With
// the maximise flag it first maximises itself onto the work area.
#pragma once
#include "classlib/Afx.h"

namespace suite {

class CCalcSizeDlg : public CDialog {
public:
    CCalcSizeDlg(CWnd* parent, bool maximise);

protected:
    BOOL OnInitDialog() override;

private:
    bool m_maximise;
};

// Fits a maximised window to the work area beside the taskbar, 4 pixels wider
// on the right (only when a taskbar window "Shell_TrayWnd" exists), and stores
// that as the frame rectangle.
void ManageDialogSize(CWnd* window);

} // namespace suite
