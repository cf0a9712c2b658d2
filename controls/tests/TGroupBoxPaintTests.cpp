// The group box paints its own frame: etched (shadow over highlight) or flat
// (black), with a gap in the top line for the caption " text " at the left,
// centre or right, and the caption greyed when the box is disabled.
#include "controls/TGroupBox.h"
#include "controls/tests/PictureTestSupport.h"
#include <gtest/gtest.h>

namespace {

using picturetests::WindowPixels;

struct PaintedBox {
    CWnd host;
    CTGroupBox box;
    CFont font;
    PaintedBox(LPCWSTR caption, DWORD style, bool enabled = true)
    {
        windowtests::CreateHost(host, CRect(0, 0, 260, 120), L"Group box paint");
        font.CreatePointFont(90, L"Tahoma");
        box.Create(caption, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | style, CRect(10, 10, 250, 110), &host, 104);
        box.SetFont(&font);
        box.EnableWindow(enabled);
        box.Invalidate();
        box.UpdateWindow();
        windowtests::PumpPending();
    }
    // The width of " caption " in the font given to the box after it was made.
    int CaptionWidth(LPCWSTR caption)
    {
        CClientDC dc(&box);
        dc.SelectObject(&font);
        CString text;
        text.Format(L" %s ", caption);
        return dc.GetTextExtent(text).cx;
    }
    int CaptionHeight()
    {
        CClientDC dc(&box);
        dc.SelectObject(&font);
        return dc.GetTextExtent(CString(L"  ")).cy;
    }
};

// The run of columns of row y that are not the colour, from x.
int GapFrom(const WindowPixels& pixels, int x, int y, COLORREF line)
{
    int end = x;
    while (end < pixels.Size().cx && pixels.At(end, y) != line)
        ++end;
    return end - x;
}

// The box is given its font after it was made (as windows give theirs), so
// the gap also shows that the caption is drawn in that font.
TEST(TGroupBoxPaintTest, TheTopLineLeavesTheCaptionsGapWhereItsAlignmentSays)
{
    const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    const struct {
        const char* what;
        LPCWSTR caption;
        DWORD style;
    } cases[] = {
        {"left", L"Options", 0},
        {"empty caption: a gap of two blanks", L"", 0},
        {"centre", L"Options", BS_CENTER},
        {"right", L"Options", BS_RIGHT},
    };
    for (const auto& c : cases) {
        PaintedBox painted(c.caption, c.style);
        WindowPixels pixels(painted.box.m_hWnd);
        const int width = pixels.Size().cx, height = pixels.Size().cy;
        const int cx = painted.CaptionWidth(c.caption);
        const int y = painted.CaptionHeight() / 2;
        const int xs = c.style == BS_RIGHT ? width - 10 - cx : c.style == BS_CENTER ? (width - cx) / 2 : 10;
        // The line ends at xs and starts again after xe = xs + cx.
        EXPECT_EQ(shadow, pixels.At(xs, y)) << c.what;
        EXPECT_EQ(cx, GapFrom(pixels, xs + 1, y, shadow)) << c.what;
        // The rest of the frame is closed: left, bottom and right sides.
        EXPECT_EQ(shadow, pixels.At(0, height / 2)) << c.what;
        EXPECT_EQ(shadow, pixels.At(width / 2, height - 1)) << c.what;
        EXPECT_EQ(shadow, pixels.At(width - 1, height / 2)) << c.what;
        EXPECT_EQ(::GetSysColor(COLOR_3DHILIGHT), pixels.At(1, height / 2)) << c.what;
    }
}

TEST(TGroupBoxPaintTest, FlatStyleDrawsABlackFrame)
{
    PaintedBox painted(L"Flat", BS_FLAT);
    WindowPixels pixels(painted.box.m_hWnd);
    const int y = painted.CaptionHeight() / 2;
    EXPECT_EQ(RGB(0, 0, 0), pixels.At(0, pixels.Size().cy / 2));
    EXPECT_EQ(RGB(0, 0, 0), pixels.At(5, y));
    EXPECT_EQ(::GetSysColor(COLOR_3DHILIGHT), pixels.At(1, pixels.Size().cy / 2));
}

TEST(TGroupBoxPaintTest, CaptionIsTextColouredWhenEnabledAndGreyWhenDisabled)
{
    const COLORREF textColour = RGB(0, 0, 0);
    for (bool enabled : {true, false}) {
        PaintedBox painted(L"WWWW", 0, enabled);
        WindowPixels pixels(painted.box.m_hWnd);
        const CRect caption(10, 0, 10 + painted.CaptionWidth(L"WWWW"), painted.CaptionHeight() + 1);
        int text = 0, grey = 0;
        for (int y = caption.top; y < caption.bottom; ++y)
            for (int x = caption.left; x < caption.right; ++x) {
                text += pixels.At(x, y) == textColour;
                grey += pixels.At(x, y) == ::GetSysColor(COLOR_3DSHADOW);
            }
        if (enabled) {
            EXPECT_GT(text, 10);
        } else {
            EXPECT_EQ(0, text);
            EXPECT_GT(grey, 10);
        }
    }
}

} // namespace
