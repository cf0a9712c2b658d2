// The tool tip places itself each time it paints: below the window under the
// cursor (cursor in its upper half) or above it (lower half), from the
// cursor's x, kept 25 pixels off the screen's right edge, sized from its text
// without carriage returns; and paints the white panel, the yellow band, the
// brown frame and the arrow in the band's corner towards the tool.
#include "controls/ToolTipCtrlEx.h"
#include "controls/tests/PictureTestSupport.h"
#include "ToolTipShowing.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

using panetests::ScreenRect;
using picturetests::WindowPixels;

struct TipOnButton {
    panetests::CursorKeeper cursor;
    CWnd host;
    CButton tool;
    CToolTipCtrlEx tip;
    TipOnButton(const CRect& hostRect, LPCWSTR text)
    {
        windowtests::CreateHost(host, hostRect, L"Tool tip");
        tool.Create(L"Tool", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, hostRect.Width(), 40), &host, 105);
        // A tip shows only over the active window unless it always tips; the
        // test windows are not activated.
        tip.Create(&host, TTS_ALWAYSTIP);
        tip.AddTool(&tool, text);
    }
    bool ShowAt(CPoint point)
    {
        return panetests::ShowTipAt(tip, tool, point, [&](MSG& move) { tip.RelayEvent(&move); });
    }
    // The size the tip takes for its text: the widest line + 22, the lines' height + 4.
    CSize ExpectedSize(std::initializer_list<LPCWSTR> lines)
    {
        CClientDC dc(&tip);
        dc.SelectObject(tip.GetFont());
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        int width = 0;
        for (LPCWSTR line : lines)
            width = std::max(width, (int)dc.GetTextExtent(CString(line)).cx);
        return CSize(width + 2 + 20, (int)lines.size() * metrics.tmHeight + 4);
    }
};

// The tip's pixels once it has painted where it stands. Windows paints a tip
// again after it moved itself while painting; Wine keeps the first paint,
// made before the move, so the test has the placed tip painted once more.
WindowPixels PaintedAgain(CToolTipCtrlEx& tip)
{
    tip.Invalidate(FALSE);
    tip.UpdateWindow();
    return WindowPixels(tip.m_hWnd);
}

TEST(ToolTipCtrlExTest, StandsBelowOrAboveTheToolWithTheArrowTowardsIt)
{
    const struct {
        const char* what;
        CPoint cursor;     // in the tool, 200 x 40
        bool above;
        CPoint arrowPixel; // from the bottom-left corner when above, the top-left when below
    } cases[] = {
        {"upper left: below, arrow up and right", {20, 5}, false, {12, 2}},
        {"upper right: below, arrow up and left", {180, 5}, false, {2, 2}},
        {"lower right: above, arrow down and left", {180, 35}, true, {3, -3}},
        {"lower left: above, arrow down and right", {20, 35}, true, {12, -3}},
    };
    for (const auto& c : cases) {
        TipOnButton t(CRect(100, 200, 300, 240), L"Scan options");
        ASSERT_TRUE(t.ShowAt(c.cursor)) << c.what;
        const CRect tip = ScreenRect(t.tip), tool = ScreenRect(t.tool);
        const CSize size = t.ExpectedSize({L"Scan options"});
        EXPECT_EQ(tool.left + c.cursor.x, tip.left) << c.what;
        EXPECT_EQ(size, tip.Size()) << c.what << ": " << tip.Width() << " x " << tip.Height();
        if (c.above) {
            EXPECT_EQ(tool.top, tip.bottom) << c.what;
        } else {
            EXPECT_EQ(tool.bottom, tip.top) << c.what;
        }
        WindowPixels pixels = PaintedAgain(t.tip);
        const int h = pixels.Size().cy, w = pixels.Size().cx;
        const CPoint arrow(c.arrowPixel.x, c.arrowPixel.y < 0 ? h + c.arrowPixel.y : c.arrowPixel.y);
        EXPECT_EQ(t.tip.m_crArrow, pixels.At(arrow.x, arrow.y)) << c.what;
        EXPECT_EQ(t.tip.m_crFrame, pixels.At(0, 0)) << c.what;
        EXPECT_EQ(t.tip.m_crFrame, pixels.At(w - 1, h - 1)) << c.what;
        EXPECT_EQ(t.tip.m_crBand, pixels.At(14, c.above ? 1 : h - 2)) << c.what;
        EXPECT_EQ(t.tip.m_crBk, pixels.At(w - 2, 1)) << c.what;
    }
}

TEST(ToolTipCtrlExTest, OneLineIsCentredVerticallyAndCarriageReturnsAreNotMeasured)
{
    TipOnButton one(CRect(100, 200, 300, 240), L"Scan options");
    ASSERT_TRUE(one.ShowAt({20, 5}));
    WindowPixels pixels = PaintedAgain(one.tip);
    int top = -1, bottom = -1;
    for (int y = 1; y < pixels.Size().cy - 1; ++y)
        for (int x = 16; x < pixels.Size().cx - 1; ++x)
            if (pixels.At(x, y) == one.tip.m_crText) {
                top = top < 0 ? y : top;
                bottom = y;
            }
    ASSERT_GE(top, 0) << "no text drawn";
    EXPECT_NEAR(pixels.Size().cy / 2.0, (top + bottom) / 2.0, 3.0) << "text rows " << top << " to " << bottom;

    TipOnButton two(CRect(100, 200, 300, 240), L"First line of the tip\r\nSecond");
    ASSERT_TRUE(two.ShowAt({20, 5}));
    EXPECT_EQ(two.ExpectedSize({L"First line of the tip", L"Second"}), ScreenRect(two.tip).Size());
}

TEST(ToolTipCtrlExTest, ATipThatWouldPassTheScreensRightEdgeEnds25PixelsBeforeIt)
{
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    TipOnButton t(CRect(screenWidth - 150, 200, screenWidth - 10, 240), L"A tip of some width");
    ASSERT_TRUE(t.ShowAt({130, 5}));
    const CRect tip = ScreenRect(t.tip);
    EXPECT_EQ(screenWidth - CToolTipCtrlEx::kScreenEdgeMargin, tip.right);
    EXPECT_EQ(t.ExpectedSize({L"A tip of some width"}), tip.Size());
}

} // namespace
