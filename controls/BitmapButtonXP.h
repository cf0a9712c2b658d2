// CBitmapButtonXP: the class library's bitmap button with its bitmaps loaded
// from any module and a hover state: while the mouse is over the button, a
// timer (1002, every 100 ms) watches for it to leave, and a hover face, when
// one is loaded into m_bmpHover, is shown instead of the four bitmaps. The
// windows use it mostly as a picture check box: on each click the owner
// loads the other picture and sizes the button to it.
#pragma once
#include "classlib/Controls.h"
#include "foundation/logs/Guard.h"

class CBitmapButtonXP : public CBitmapButton {
    DECLARE_DYNAMIC(CBitmapButtonXP)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kHoverTimer = 1002;
    static constexpr UINT kHoverPeriodMs = 100;

    CBitmapButtonXP() = default;
    ~CBitmapButtonXP() override;

    // The normal bitmap first: when it does not load, FALSE and nothing
    // changes. Then each other bitmap whose id is not 0 replaces its
    // predecessor; FALSE when one of them did not load.
    BOOL LoadBitmaps(HINSTANCE module, UINT normal, UINT selected, UINT focus, UINT disabled);
    using CBitmapButton::LoadBitmaps;

    BOOL DestroyWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    // Copies the bitmap's top-left part of rect's size into rect.
    void DrawBitmap(CDC* dc, CBitmap& bitmap, const CRect& rect);

    BYTE m_bHover = FALSE;
    // Draws a dotted frame while the button has the keyboard focus (for
    // windows whose buttons show no focus picture of their own).
    bool m_bShowFocus = false;
    int m_nHoverTimer = (int)kHoverTimer;
    CBitmap m_bmpHover;

    // Where the guard of this family writes (null: the program log).
    GuardSink m_guardSink = nullptr;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint pt);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint pt);
    void OnLButtonUp(UINT flags, CPoint pt);
};
