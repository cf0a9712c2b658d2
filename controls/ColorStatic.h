// CColorStatic: a static text with a text and a background colour of its own,
// given through its reflected WM_CTLCOLOR. A parent's colour handler may
// still change what it chose.
#pragma once
#include "classlib/Controls.h"
#include "classlib/Gdi.h"

class CColorStatic : public CStatic {
    DECLARE_DYNAMIC(CColorStatic)
    DECLARE_MESSAGE_MAP()
public:
    CColorStatic();
    ~CColorStatic() override;

    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    void SetTransparentFlag(bool transparent);

protected:
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

    BYTE m_bTransparent = FALSE;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBk;
    CBrush m_brBk;
};
