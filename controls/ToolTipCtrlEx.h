// CToolTipCtrlEx: a tool tip that places and paints itself: a white panel
// with a yellow band at its left edge, a brown frame, and a small arrow in
// the band pointing towards the tool. Each time it paints it stands above the
// window under the cursor (cursor in that window's lower half) or below it,
// starting at the cursor and kept 25 pixels from the screen's right edge.
// Owners create it, add tools and relay mouse messages to it as to any tool
// tip (CToolTipCtrl).
#pragma once
#include "classlib/CommonControls.h"

class CToolTipCtrlEx : public CToolTipCtrl {
    DECLARE_DYNAMIC(CToolTipCtrlEx)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kBandWidth = 15;
    static constexpr int kScreenEdgeMargin = 25;

    CToolTipCtrlEx() = default;

    // Where the arrow points from: 1 left and lower, 2 right and lower, 3 left
    // and upper, 4 right and upper (of the cursor in the window under it).
    static int ArrowCorner(CPoint cursor, const CRect& windowUnderCursor);
    // The 18 points of the arrow for a corner, inside the band.
    static void ArrowPoints(int corner, const CRect& band, POINT points[18]);

    const COLORREF m_crBk = RGB(255, 255, 255);
    const COLORREF m_crBand = RGB(255, 210, 83);
    const COLORREF m_crFrame = RGB(155, 110, 53);
    const COLORREF m_crText = RGB(0, 0, 0);
    const COLORREF m_crArrow = RGB(55, 10, 53);

protected:
    void PreSubclassWindow() override { CToolTipCtrl::PreSubclassWindow(); }
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    // Places the tip and paints it into dc (the paint DC); what it throws
    // goes to the caller's guard.
    void PaintTip(CDC& dc);
};
