// Helpers of the skinned-button tests: buttons bound to real button controls
// (as a dialog's controls are), a memory DC to draw into and read back, and
// the buttons' inner state made visible.
#pragma once
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/tests/SkinButtonTestIds.h"
#include "controls/xSkinButton.h"
#include "controls/xSkinButtonGreen.h"
#include "controls/xSkinButtonNew.h"

namespace skintests {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
const COLORREF kGrey = RGB(96, 96, 96), kYellow = RGB(255, 255, 0);

// A button's protected state and operations, for the tests to read and call.
template <class Button>
class Probe : public Button {
public:
    using Button::CreateRgnFromBitmap;
    using Button::DrawBitmap;
    using Button::FillWithBitmap;
    using Button::GetBitmapHeight;
    using Button::GetBitmapWidth;
    using Button::Guard;
    using Button::m_bCheck;
    using Button::m_bHover;
    using Button::m_bLButtonDown;
    using Button::m_bMask;
    using Button::m_nDrawMode;
    using Button::m_nFocusRectMargin;
    using Button::m_nKind;
    using Button::m_tooltip;
};

// The test window the buttons live in, shown without activation.
struct Host {
    CWnd wnd;
    Host() { windowtests::CreateHost(wnd, CRect(40, 40, 540, 400), L"Skinned buttons"); }
};

// A button control of the given style, then bound to button (as DDX_Control does).
bool Bind(CSkinButtonBase& button, CWnd& parent, DWORD style, const CRect& rect, UINT id,
          LPCWSTR caption = L"");

// A memory DC over a bitmap compatible with the screen, filled with background,
// with a font that draws without smoothing (text pixels have the text colour).
class Canvas {
public:
    Canvas(int width, int height, COLORREF background);
    ~Canvas();
    CDC dc;
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // How many pixels of area have the colour.
    int Count(COLORREF color, const CRect& area) const;
    // The box around the pixels of the colour inside area; empty when none.
    CRect Extent(COLORREF color, const CRect& area) const;

private:
    CBitmap m_bitmap;
    CFont m_font;
    HGDIOBJ m_oldBitmap = nullptr, m_oldFont = nullptr;
};

// Sends the button a draw-item record for rect of canvas with the state (ODS_*).
void Draw(CSkinButtonBase& button, Canvas& canvas, UINT state, const CRect& rect);

} // namespace skintests
