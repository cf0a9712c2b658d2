// CTGroupBox: a group box that paints its own frame, etched or flat
// (BS_FLAT), with the caption set into the top line at the left, centre or
// right, in the font it was last given, and on which mouse clicks have no effect. The button and non-client
// button messages end at the box: neither its window procedure nor its
// parent sees them (a non-client left double click is let through), and its
// click notifications never reach the parent. A click on a control the box
// frames reaches that control.
#pragma once
#include "classlib/Controls.h"
#include "foundation/Guard.h"

class CTGroupBox : public CButton {
    DECLARE_DYNAMIC(CTGroupBox)
    DECLARE_MESSAGE_MAP()
public:
    ~CTGroupBox() override;

protected:
    // Takes a copy of the control's font, which the box draws with.
    void PreSubclassWindow() override;
    // A font given later replaces the copy, so the caption is drawn in it.
    LRESULT OnSetFont(WPARAM font, LPARAM redraw);
    // The mouse passes through the box to the controls it frames.
    LRESULT OnNcHitTest(WPARAM, LPARAM);
    void OnPaint();
    LRESULT OnSwallowedMouseMessage(WPARAM wParam, LPARAM lParam);
    void OnSwallowedNotification() {}

    CFont m_font;
    // What a family of the box changes: where its guard writes (null: the
    // program log) and how a disabled box's caption is drawn.
    GuardSink m_guardSink = nullptr;
    UINT m_disabledCaptionKind = DST_PREFIXTEXT;
};
