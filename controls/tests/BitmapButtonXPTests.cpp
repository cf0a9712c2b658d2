// The bitmap button: its four bitmaps loaded from a module (a missing normal
// bitmap changes nothing, another missing one fails the load but the rest are
// replaced), its faces in the normal, pressed, focused, disabled and hover
// states, and the hover state that ends when the mouse has left.
#include "controls/BitmapButtonXP.h"
#include "controls/tests/PaintCanvas.h"
#include "controls/tests/PictureTestSupport.h"
#include "controls/tests/SkinButtonTestIds.h"
#include "PictureOptionIds.h"
#include "ToolTipShowing.h"
#include <gtest/gtest.h>

namespace {

using picturetests::WindowPixels;

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
const COLORREF kGrey = RGB(96, 96, 96), kYellow = RGB(255, 255, 0);
const UINT kMissing = 3399;

using BitmapButtonProbe = CBitmapButtonXP;

struct Handles {
    HGDIOBJ normal, selected, focus, disabled;
    explicit Handles(const CBitmapButton& b)
        : normal(b.m_bitmap.m_hObject), selected(b.m_bitmapSel.m_hObject), focus(b.m_bitmapFocus.m_hObject),
          disabled(b.m_bitmapDisabled.m_hObject)
    {
    }
};

// The colour the button draws for an item state, read from a canvas.
COLORREF FaceFor(CBitmapButtonXP& button, UINT itemState)
{
    paintingtests::PaintCanvas canvas(40, 20);
    DRAWITEMSTRUCT draw{ODT_BUTTON, 0, 0, ODA_DRAWENTIRE, itemState, nullptr, canvas.dc.m_hDC, {0, 0, 40, 20}, 0};
    button.DrawItem(&draw);
    return canvas.dc.GetPixel(20, 10);
}

TEST(BitmapButtonXPTest, LoadBitmapsReplacesWhatLoadsAndReportsWhatDoesNot)
{
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    BitmapButtonProbe button;
    ASSERT_TRUE(button.LoadBitmaps(module, IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_BLUE, IDB_TEST_GREY));
    const Handles first(button);
    ASSERT_TRUE(first.normal && first.selected && first.focus && first.disabled);

    // A missing normal bitmap: FALSE, all four as they were.
    EXPECT_FALSE(button.LoadBitmaps(module, kMissing, IDB_TEST_BLUE, IDB_TEST_BLUE, IDB_TEST_BLUE));
    const Handles unchanged(button);
    EXPECT_EQ(first.normal, unchanged.normal);
    EXPECT_EQ(first.selected, unchanged.selected);
    EXPECT_EQ(first.focus, unchanged.focus);
    EXPECT_EQ(first.disabled, unchanged.disabled);
    EXPECT_EQ(kRed, FaceFor(button, 0));

    // A missing focus and disabled bitmap: FALSE, normal and selected replaced,
    // the other two kept.
    EXPECT_FALSE(button.LoadBitmaps(module, IDB_TEST_YELLOW, IDB_TEST_BLUE, kMissing, kMissing));
    EXPECT_EQ(kYellow, FaceFor(button, 0));
    EXPECT_EQ(kBlue, FaceFor(button, ODS_SELECTED));
    EXPECT_EQ(first.focus, button.m_bitmapFocus.m_hObject);
    EXPECT_EQ(first.disabled, button.m_bitmapDisabled.m_hObject);

    // Ids of 0 keep their bitmaps; the picture check box loads as the owners load it.
    EXPECT_TRUE(button.LoadBitmaps(module, IDB_PICTURE_CHECK_SET, IDB_PICTURE_CHECK_SET, IDB_PICTURE_CHECK_SET, 0));
    EXPECT_EQ(first.disabled, button.m_bitmapDisabled.m_hObject);
    EXPECT_TRUE(button.LoadBitmaps(module, IDB_PICTURE_CHECK_CLEAR, 0, 0, 0));
}

TEST(BitmapButtonXPTest, DrawsTheFaceOfEachState)
{
    BitmapButtonProbe button;
    ASSERT_TRUE(button.LoadBitmaps(::GetModuleHandleW(nullptr), IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_BLUE,
                                   IDB_TEST_GREY));
    ASSERT_TRUE(button.m_bmpHover.LoadBitmap(IDB_TEST_YELLOW));
    const struct {
        const char* what;
        UINT state;
        BOOL hover;
        COLORREF face;
    } cases[] = {
        {"normal", 0, FALSE, kRed},
        {"pressed", ODS_SELECTED, FALSE, kGreen},
        {"focused", ODS_FOCUS, FALSE, kBlue},
        {"disabled", ODS_DISABLED, FALSE, kGrey},
        {"hover", 0, TRUE, kYellow},
        {"hover while pressed", ODS_SELECTED, TRUE, kYellow},
    };
    for (const auto& c : cases) {
        button.m_bHover = c.hover;
        EXPECT_EQ(c.face, FaceFor(button, c.state)) << c.what;
    }
    button.m_bHover = FALSE;
    button.m_bmpHover.DeleteObject();
    button.m_bHover = TRUE;
    EXPECT_EQ(kRed, FaceFor(button, 0)) << "hover without a hover face";
}

TEST(BitmapButtonXPTest, HoverShowsTheHoverFaceAndEndsWhenTheMouseHasLeft)
{
    panetests::CursorKeeper cursor;
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(300, 300, 500, 400), L"Bitmap button"));
    BitmapButtonProbe button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 20, 20), &host, 106));
    EXPECT_EQ((DWORD)BS_OWNERDRAW, button.GetStyle() & BS_TYPEMASK);
    ASSERT_TRUE(button.LoadBitmaps(::GetModuleHandleW(nullptr), IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_RED, 0));
    ASSERT_TRUE(button.m_bmpHover.LoadBitmap(IDB_TEST_YELLOW));
    button.SizeToContent();
    CRect placed;
    button.GetClientRect(&placed);
    EXPECT_EQ(CSize(40, 20), placed.Size());

    CPoint inside(20, 10);
    button.ClientToScreen(&inside);
    ::SetCursorPos(inside.x, inside.y);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    EXPECT_TRUE(button.m_bHover);
    EXPECT_TRUE(windowtests::PumpUntil([&] { return WindowPixels(button.m_hWnd).At(20, 10) == kYellow; }));

    // The mouse leaves: the next check of the timer ends the hover.
    ::SetCursorPos(inside.x + 100, inside.y + 100);
    EXPECT_TRUE(windowtests::PumpUntil([&] { return !button.m_bHover; }, 50 * CBitmapButtonXP::kHoverPeriodMs));
    EXPECT_TRUE(windowtests::PumpUntil([&] { return WindowPixels(button.m_hWnd).At(20, 10) == kRed; }));

    // A press ends the hover at once; the timer runs on until the mouse is out.
    ::SetCursorPos(inside.x, inside.y);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    ASSERT_TRUE(button.m_bHover);
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
    EXPECT_FALSE(button.m_bHover);
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    EXPECT_FALSE(button.m_bHover);

    // Destroyed while hovering: the timer goes with it.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    const HWND window = button.m_hWnd;
    EXPECT_TRUE(button.DestroyWindow());
    EXPECT_FALSE(::KillTimer(window, CBitmapButtonXP::kHoverTimer));
}

} // namespace
