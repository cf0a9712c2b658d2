// CGradientStatic: a static control that paints its window text over a
// two-colour gradient, from left to right or from top to bottom, with the
// platform's GradientFill where msimg32 has it and 255 solid bands otherwise.
#pragma once
#include "classlib/Controls.h"

class CGradientStatic : public CStatic {
    DECLARE_DYNAMIC(CGradientStatic)
    DECLARE_MESSAGE_MAP()
public:
    CGradientStatic();
    ~CGradientStatic() override;

    void SetWindowText(LPCWSTR text);
    // Swaps the two colours; shown at the next repaint.
    void SetReverseGradient();
    void SetColor(COLORREF start) { m_clLeft = start; }
    void SetGradientColor(COLORREF end) { m_clRight = end; }
    void SetTextColor(COLORREF text) { m_clText = text; }
    // 0 left, 1 centred, any other value right.
    void SetAlign(int align) { m_iAlign = align; }
    void SetVerticalGradient(BOOL vertical = TRUE) { m_bVertical = vertical; }
    // The painting path without GradientFill: 255 bands, the last one step
    // short of the end colour.
    static void DrawGradRect(CDC* dc, CRect rect, COLORREF start, COLORREF end, BOOL vertical);

protected:
    void OnPaint();

private:
    using GradientFillFunction = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
    int m_iLeftSpacing = 2;
    COLORREF m_clLeft;
    COLORREF m_clRight;
    COLORREF m_clText;
    int m_iAlign = 0;
    HMODULE m_hinst_msimg32;
    BOOL m_bCanDoGradientFill;
    BOOL m_bVertical = FALSE;
    GradientFillFunction m_dllfunc_GradientFill = nullptr;
};
