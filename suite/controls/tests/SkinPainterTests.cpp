/*
 * Checks the painter of the dialog skin by reading single pixels from a canvas, and its placing of
 * child pictures by their rectangles after a resize. The fixture supplies a 200 x 100 window, and
 * its Paint builds a new painter for each call, so settings written beforehand are in place when
 * the painter is made. Every expected coordinate follows from that window size and has to change
 * with it.
 */
#include "SkinSettingsFile.h"
#include "classlib/tests/window/WindowTestSupport.h"
#include "controls/tests/PaintCanvas.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include <gtest/gtest.h>

namespace {

using paintingtests::PaintCanvas;
using suitetests::SkinSettingsFile;

constexpr COLORREF kBackground = RGB(85, 127, 237);
constexpr COLORREF kBorder = RGB(26, 52, 137);
constexpr COLORREF kInnermost = RGB(148, 171, 241);
constexpr COLORREF kOutermost = RGB(106, 130, 208);

// A 200 x 100 dialog stand-in (a pop-up whose client area is its window).
class SkinPainter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(windowtests::CreateHost(m_dialog, CRect(40, 40, 240, 140), L"Skin")); }
    void TearDown() override { m_dialog.DestroyWindow(); }

    // The dialog's look as the painter paints it.
    void Paint(PaintCanvas& canvas, bool panel = false)
    {
        // The five zeros stand where the size test passes its picture ids, as nothing is placed
        // here.
        suite::CLoomwatchDlgBitmaps painter(&m_dialog, 0, 0, 0, 0, 0);
        // The fill comes first because it also covers the middle of the dialog and would paint
        // over the panel.
        painter.DoGradientFill(&canvas.dc);
        if (panel)
            painter.DrawInnerPanel(&canvas.dc, CRect(0, 0, 200, 100), 0, 0, 0, 0);
    }

    CWnd m_dialog;
};

// One expected pixel, with words for the failure message.
struct PixelCase {
    int x, y;
    COLORREF colour;
    const char* what;
};

// The checks are not fatal, so one run reports every pixel that is off.
void ExpectPixels(const PaintCanvas& canvas, std::initializer_list<PixelCase> cases)
{
    for (const PixelCase& c : cases)
        EXPECT_EQ(c.colour, canvas.dc.GetPixel(c.x, c.y)) << c.what << " at " << c.x << "," << c.y;
}

// The border lines lie at 0 and, on the far sides, 4 pixels short of the size: x 196 of 200 and y
// 96 of 100. Inside them each band is 8 pixels wide, for example rows 1 to 8 at the top, running
// from kOutermost at the border to kInnermost. What lies beyond the far borders keeps the
// background.
TEST_F(SkinPainter, WithoutSettingsTheDefaultLookAtItsPlaces)
{
    // The canvas starts in a colour that no case expects, so a pixel left unpainted fails.
    PaintCanvas canvas(200, 100, 32, RGB(1, 2, 3));
    Paint(canvas);
    ExpectPixels(canvas, {
        {50, 0, kBorder, "top border"},
        {0, 50, kBorder, "left border"},
        {196, 50, kBorder, "right border"},
        {50, 96, kBorder, "bottom border"},
        {197, 50, kBackground, "right of the right border"},
        {199, 99, kBackground, "bottom-right corner"},
        {50, 1, kOutermost, "top band's outer row"},
        {50, 8, kInnermost, "top band's inner row"},
        {1, 50, kOutermost, "left band's outer column"},
        {8, 50, kInnermost, "left band's inner column"},
        {188, 50, kInnermost, "right band's inner column"},
        {195, 50, kOutermost, "right band's outer column"},
        {50, 88, kInnermost, "bottom band's inner row"},
        {50, 95, kOutermost, "bottom band's outer row"},
        {100, 50, kBackground, "middle"},
        {50, 9, kBackground, "below the top band"},
        {187, 50, kBackground, "left of the right band"},
    });
}

// With four zero arguments the panel still stands in from the rectangle it is given: its border
// runs from 15,41 to 181,82 and the white from 16,42 to 180,81.
TEST_F(SkinPainter, InnerPanelIsWhiteInABlackBorder)
{
    PaintCanvas canvas(200, 100, 32, RGB(1, 2, 3));
    Paint(canvas, true);
    ExpectPixels(canvas, {
        {15, 41, RGB(0, 0, 0), "panel's top-left corner"},
        {100, 41, RGB(0, 0, 0), "panel's top line"},
        {15, 60, RGB(0, 0, 0), "panel's left line"},
        {181, 60, RGB(0, 0, 0), "panel's right line"},
        {100, 82, RGB(0, 0, 0), "panel's bottom line"},
        {100, 60, RGB(255, 255, 255), "panel's middle"},
        {16, 42, RGB(255, 255, 255), "panel's first inner pixel"},
        {180, 81, RGB(255, 255, 255), "panel's last inner pixel"},
        {14, 60, kBackground, "left of the panel"},
    });
}

// A null strip text writes no value, because WritePrivateProfileStringW removes a key when given
// null. The texts are decimal COLORREF values, so 255 is pure red and 65280 pure green.
struct ProductCase {
    const wchar_t* productNumber;
    const wchar_t* strip2;
    const wchar_t* strip2Adt;
    COLORREF innerStrip;   // strip colour 0
    COLORREF strip2Colour;
};

// PRODUCTNUM 41 hides the bands in the background; 63 takes the second set
// at every paint; another number reads the first set.
TEST_F(SkinPainter, ProductNumberChoosesTheStripColours)
{
    const ProductCase cases[] = {
        {L"41", nullptr, nullptr, kBackground, kBackground},
        {L"63", L"255", L"65280", kInnermost, 65280},
        {L"5", L"255", L"65280", kInnermost, 255},
    };
    for (const ProductCase& c : cases) {
        // Lives for one pass, so the file is written before the painter exists and deleted before
        // the next product number.
        SkinSettingsFile settings({{L"Settings", L"PRODUCTNUM", c.productNumber},
                                   {L"colorcode", L"StripColor[2]", c.strip2},
                                   {L"colorcode", L"StripColorAdt[2]", c.strip2Adt}});
        PaintCanvas canvas(200, 100, 32, RGB(1, 2, 3));
        Paint(canvas);
        const std::wstring product = c.productNumber;
        // Row 8 shows strip colour 0 and row 6, two rows further out, strip colour 2. The number
        // is copied character by character for the message, which is enough for digits.
        EXPECT_EQ(c.innerStrip, canvas.dc.GetPixel(50, 8)) << "PRODUCTNUM " << std::string(product.begin(), product.end());
        EXPECT_EQ(c.strip2Colour, canvas.dc.GetPixel(50, 6)) << "PRODUCTNUM " << std::string(product.begin(), product.end());
    }
}

TEST_F(SkinPainter, SizePlacesThePicturesAndSkipsMissingOnes)
{
    const struct {
        int id;
        CRect rect;
    } pictures[] = {{9228, CRect(0, 0, 30, 20)}, {1015, CRect(0, 0, 5, 5)}, {9229, CRect(0, 0, 12, 10)},
                    {9230, CRect(0, 0, 14, 10)}};
    CWnd children[std::size(pictures)];
    for (size_t i = 0; i < std::size(pictures); ++i)
        ASSERT_TRUE(children[i].Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, pictures[i].rect, &m_dialog,
                                       pictures[i].id));
    // 1013 (top-left) is not in this dialog: the strip starts at 0.
    suite::CLoomwatchDlgBitmaps painter(&m_dialog, 1013, 1015, 9228, 9229, 9230);
    painter.OnSize();
    // In the order of the pictures above. The right-hand ones end at 197, 3 short of the width,
    // and the lower ones at 95, 5 short of the height. The strip 1015 runs to 169, 2 pixels past
    // the left edge of 9228 at 167.
    const CRect expected[] = {CRect(167, 0, 197, 20), CRect(0, 0, 169, 0), CRect(0, 85, 12, 95),
                              CRect(183, 85, 197, 95)};
    for (size_t i = 0; i < std::size(pictures); ++i)
        EXPECT_EQ(expected[i], windowtests::PlaceInParent(children[i])) << "picture " << pictures[i].id;
}

}  // namespace
