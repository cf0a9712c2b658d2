/*
 * Paints a static control's background as a blend of two colours and draws the window text over it
 * in the same paint. The constructor decides once, by looking up GradientFill, which of two
 * painting paths OnPaint takes for the control's lifetime. The colour, alignment and direction
 * members are only read at paint time, so a change to them shows when something next invalidates
 * the control.
 */
#include "updater/GradientStatic.h"
#include "classlib/Dc.h"
#include "foundation/xp/LaterFunction.h"
#include "updater/FreshlineLog.h"

IMPLEMENT_DYNAMIC(CGradientStatic, CStatic)

BEGIN_MESSAGE_MAP(CGradientStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CGradientStatic::CGradientStatic()
    : m_clLeft(::GetSysColor(COLOR_ACTIVECAPTION)),
      m_clRight(::GetSysColor(COLOR_BTNFACE)),
      m_clText(::GetSysColor(COLOR_CAPTIONTEXT)),
      m_hinst_msimg32(xp::LoadSystemLibrary(L"msimg32.dll")),
      m_bCanDoGradientFill(FALSE)
{
    if (m_hinst_msimg32) {
        m_dllfunc_GradientFill =
            reinterpret_cast<GradientFillFunction>(reinterpret_cast<void*>(::GetProcAddress(m_hinst_msimg32, "GradientFill")));
        // The flag is true only with a usable function pointer, so OnPaint can test the flag alone
        // before calling through the pointer.
        m_bCanDoGradientFill = m_dllfunc_GradientFill != nullptr;
    }
}

CGradientStatic::~CGradientStatic()
{
    // The function pointer leads into this library, so it stays loaded until the control is gone.
    if (m_hinst_msimg32) ::FreeLibrary(m_hinst_msimg32);
}

void CGradientStatic::SetWindowText(LPCWSTR text)
{
    CStatic::SetWindowText(text);
    // Text and gradient are painted together, so the whole client area has to be redrawn for new
    // text.
    Invalidate(TRUE);
}

void CGradientStatic::SetReverseGradient()
{
    const COLORREF start = m_clLeft;
    m_clLeft = m_clRight;
    m_clRight = start;
}

void CGradientStatic::DrawGradRect(CDC* dc, CRect rect, COLORREF start, COLORREF end, BOOL vertical)
{
    // The step stays fractional so that rounding does not add up over the bands. At a width of 100
    // it is about 0.39: band 0 is empty and band 2 covers pixel 0 to 1. Each band starts at the
    // value where the one before ended, which leaves no gaps.
    const double step = (vertical ? rect.Height() : rect.Width()) / 255.0;
    for (int i = 0; i < 255; ++i) {
        // The difference is signed, so a channel can fall as well as rise: from 200 to 100, band
        // 51 gives 200 - 20 = 180.
        const auto channel = [i](int from, int to) { return static_cast<int>(from + (to - from) * i / 255.0); };
        const COLORREF colour = RGB(channel(GetRValue(start), GetRValue(end)), channel(GetGValue(start), GetGValue(end)),
                                    channel(GetBValue(start), GetBValue(end)));
        CRect band = rect;
        const int from = static_cast<int>(i * step), to = static_cast<int>((i + 1) * step);
        if (vertical) {
            band.top = rect.top + from;
            band.bottom = rect.top + to;
        } else {
            band.left = rect.left + from;
            band.right = rect.left + to;
        }
        dc->FillSolidRect(&band, colour);
    }
}

void CGradientStatic::OnPaint()
{
    freshline::Guarded(L"CGradientStatic::OnPaint", [&] {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        if (m_bCanDoGradientFill) {
            TRIVERTEX vertices[2]{};
            vertices[0].x = rect.left;
            vertices[0].y = rect.top;
            // TRIVERTEX channels have 16 bits, so the 8-bit value goes into the high byte: 0xFF
            // becomes 0xFF00.
            vertices[0].Red = static_cast<COLOR16>(GetRValue(m_clLeft) << 8);
            vertices[0].Green = static_cast<COLOR16>(GetGValue(m_clLeft) << 8);
            vertices[0].Blue = static_cast<COLOR16>(GetBValue(m_clLeft) << 8);
            vertices[1].x = rect.right;
            vertices[1].y = rect.bottom;
            vertices[1].Red = static_cast<COLOR16>(GetRValue(m_clRight) << 8);
            vertices[1].Green = static_cast<COLOR16>(GetGValue(m_clRight) << 8);
            vertices[1].Blue = static_cast<COLOR16>(GetBValue(m_clRight) << 8);
            // The two indexes name the vertices at opposite corners, top left and bottom right,
            // that span the one rectangle.
            GRADIENT_RECT joined{0, 1};
            m_dllfunc_GradientFill(dc, vertices, 2, &joined, 1,
                                   m_bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
        } else {
            DrawGradRect(&dc, rect, m_clLeft, m_clRight, m_bVertical);
        }
        dc.SetTextColor(m_clText);
        HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        // A null font means the control uses the system font; the device context then keeps its
        // own and there is nothing to restore.
        HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
        wchar_t text[512] = {};
        ::GetWindowTextW(m_hWnd, text, 512);
        dc.SetBkMode(TRANSPARENT);
        UINT format = DT_SINGLELINE | DT_VCENTER;
        if (m_iAlign == 1) {
            format |= DT_CENTER;
        } else if (m_iAlign == 0) {
            rect.left += m_iLeftSpacing;
        } else {
            format |= DT_RIGHT;
            rect.right -= m_iLeftSpacing;
        }
        ::DrawTextW(dc, text, -1, &rect, format);
        if (old) ::SelectObject(dc, old);
    });
}
