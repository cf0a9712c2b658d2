// CColorStatic: a static text in a colour of its own on a background of its
// own. The parent's WM_CTLCOLOR for the control comes back to it (reflected)
// and answers with its colours and background brush; a parent may still
// override them in its own colour handler.
#pragma once
#include "classlib/Controls.h"
#include "foundation/Guard.h"

class CColorStatic : public CStatic {
    DECLARE_DYNAMIC(CColorStatic)
    DECLARE_MESSAGE_MAP()
public:
    CColorStatic();
    ~CColorStatic() override;

    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    // A font of its own (face cut to 31 characters), made the control's font
    // with a redraw; the control keeps it until the next call or its end.
    void setFont(LPCWSTR face, int height, int width, BYTE underline, int weight);
    // Kept for the owners that set it; the colours do not depend on it.
    void SetTransparentFlag(bool transparent);

    // The reflected WM_CTLCOLOR: the text and background colours on dc, and
    // the background brush.
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

    BYTE m_bTransparent = FALSE;
    COLORREF m_crText = 0;
    COLORREF m_crBk;
    CBrush m_brBk;

    // Where the guard of this family writes (null: the program log).
    GuardSink m_guardSink = nullptr;

private:
    CFont m_ownFont;
};
