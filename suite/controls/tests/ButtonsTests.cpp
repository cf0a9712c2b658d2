// The suite's skinned button, bitmap button and coloured label with the
// resource library's faces, driven with real clicks where they take input.
#include "ResourceLibrary.h"
#include "classlib/tests/window/WindowTestSupport.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/SuiteBitmapIds.h"
#include "suite/controls/xSkinButton.h"
#include <gtest/gtest.h>

namespace {

using suitetests::ResourceLibrary;

// Unlike 0, which a caller passes to leave a face out, this id asks for a bitmap that can't be
// loaded.
constexpr UINT kMissing = 9999;   // no bitmap of the library

// The controls are locals of each test, so they are gone before TearDown destroys the host that
// holds their windows.
class SuiteButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test compares faces without the library.
        ASSERT_NE(nullptr, ResourceLibrary());
        ASSERT_TRUE(windowtests::CreateHost(m_parent, CRect(100, 100, 500, 300), L"Buttons"));
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // A button of that style, attached to the control as the dialogs do.
    void Attach(CWnd& control, DWORD style, const CRect& rect, UINT id, LPCWSTR text = L"Caption")
    {
        // A child window takes its control id in the menu argument. The rectangle is in the host's
        // client coordinates, passed as position and size.
        HWND plain = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                       rect.Width(), rect.Height(), m_parent.m_hWnd, (HMENU)(UINT_PTR)id,
                                       ::GetModuleHandleW(nullptr), nullptr);
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(plain && control.SubclassWindow(plain));
    }
    void SkinWithOkFaces(suite::CxSkinButton& button, UINT disabled = IDB_SUITE_OK_DISABLED)
    {
        // The down face fills two of the slots. Passing 0 for disabled leaves that one face out
        // and still reaches the mask, which comes last.
        button.SetSkin(ResourceLibrary(), IDB_SUITE_OK_NORMAL, IDB_SUITE_OK_DOWN, IDB_SUITE_OK_DOWN, disabled,
                       IDB_SUITE_OK_FOCUS, IDB_SUITE_OK_MASK);
    }
    POINT Centre(CWnd& control)
    {
        CRect rect;
        control.GetWindowRect(&rect);
        return rect.CenterPoint();
    }
    // The control painted afresh; its pixel as it painted it.
    COLORREF PixelOf(CWnd& control, int x, int y)
    {
        // RDW_UPDATENOW paints before the call returns, so the pixel read below shows the
        // control's present state and not an earlier one.
        control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        windowtests::PumpPending();
        return PaintedPixel(control, x, y);
    }
    // Reads without repainting, so a loop over many pixels looks at one and the same painting.
    // PixelOf has to come first.
    COLORREF PaintedPixel(CWnd& control, int x, int y)
    {
        HDC dc = ::GetDC(control.m_hWnd);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::ReleaseDC(control.m_hWnd, dc);
        return colour;
    }
    // The colour of a pixel of a bitmap of the library.
    COLORREF FacePixel(UINT id, int x, int y)
    {
        // Zero sizes without LR_DEFAULTSIZE load the bitmap at its own size, so x and y are its
        // own pixels. The tests compare them with the same client position of a control, which
        // expects the face drawn unscaled from the corner.
        HBITMAP bitmap = (HBITMAP)::LoadImageW(ResourceLibrary(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0);
        HDC dc = ::CreateCompatibleDC(nullptr);
        // The old object goes back before the bitmap is deleted, since a bitmap can't be deleted
        // while selected into a DC.
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
        return colour;
    }
    CSize SizeOf(CWnd& control)
    {
        CRect rect;
        control.GetWindowRect(&rect);
        return rect.Size();
    }

    CWnd m_parent;
};

TEST_F(SuiteButtons, SkinTakesTheMasksSizeAndADisabledButtonWithoutItsFaceShowsTheNormalOne)
{
    suite::CxSkinButton button;
    Attach(button, BS_PUSHBUTTON, CRect(10, 10, 200, 60), 100, L"");
    SkinWithOkFaces(button, 0);
    // The window was made 190 by 50; only the mask can have brought it to 90 by 26.
    EXPECT_EQ(CSize(90, 26), SizeOf(button));
    button.EnableWindow(FALSE);
    EXPECT_EQ(FacePixel(IDB_SUITE_OK_NORMAL, 45, 20), PixelOf(button, 45, 20));
}

TEST_F(SuiteButtons, SkinEndsAtTheFirstMissingFaceAndKeepsTheWindowsSize)
{
    suite::CxSkinButton button;
    Attach(button, BS_PUSHBUTTON, CRect(10, 10, 200, 60), 100, L"");
    // The second face fails to load, so SetSkin stops before it gets to the mask, though the
    // mask's id is valid.
    button.SetSkin(ResourceLibrary(), IDB_SUITE_OK_NORMAL, kMissing, IDB_SUITE_OK_DOWN, 0, 0, IDB_SUITE_OK_MASK);
    EXPECT_EQ(CSize(190, 50), SizeOf(button)) << "no mask was taken";
}

TEST_F(SuiteButtons, CheckStates)
{
    suite::CxSkinButton push, quick, deep;
    Attach(push, BS_PUSHBUTTON, CRect(10, 10, 100, 36), 100);
    // WS_GROUP starts the radio group here; the next button has no such style and so belongs to
    // the same group.
    Attach(quick, BS_AUTORADIOBUTTON | WS_GROUP, CRect(10, 50, 100, 76), 101);
    Attach(deep, BS_AUTORADIOBUTTON, CRect(110, 50, 200, 76), 102);
    EXPECT_EQ(0, push.SendMessage(BM_SETCHECK, 1));
    EXPECT_EQ(0, push.SendMessage(BM_GETCHECK)) << "a push button stays unchecked";

    quick.SendMessage(BM_SETCHECK, 1);
    // Handles whatever the first check left in the queue before the second radio is checked.
    windowtests::PumpPending();
    deep.SendMessage(BM_SETCHECK, 1);
    // The other radio is unchecked through the message queue, not within BM_SETCHECK, so the test
    // has to pump until it shows.
    EXPECT_TRUE(windowtests::PumpUntil([&] { return quick.SendMessage(BM_GETCHECK) == 0; }))
        << "the radio-info message unchecks the other radio";
    EXPECT_EQ(1, deep.SendMessage(BM_GETCHECK));
}

TEST_F(SuiteButtons, ClicksToggleACheckBoxAndADragOffLeavesIt)
{
    suite::CxSkinButton check;
    Attach(check, BS_AUTOCHECKBOX, CRect(10, 10, 100, 36), 100);
    SkinWithOkFaces(check);
    // The box was made 90 by 26, the mask's size, and this one screen point serves all the clicks
    // below.
    const POINT centre = Centre(check);

    windowtests::ClickAtScreen(centre);
    // Injected clicks arrive as queued messages, so the state changes only while the test pumps.
    EXPECT_TRUE(windowtests::PumpUntil([&] { return check.SendMessage(BM_GETCHECK) == 1; }));
    EXPECT_EQ(FacePixel(IDB_SUITE_OK_DOWN, 10, 20), PixelOf(check, 10, 20)) << "a checked box shows the down face";

    // Press on it, drag off, release outside: no change.
    windowtests::MoveMouseTo(centre);
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &press, sizeof(INPUT));
    // The condition is never true, so this pumps for the full 200 ms and the box handles the press
    // before the mouse moves.
    windowtests::PumpUntil([] { return false; }, 200);
    // The box reaches 45 pixels sideways and 13 down from its centre, so this point is well
    // outside it.
    windowtests::MoveMouseTo({centre.x + 200, centre.y + 100});
    windowtests::PumpUntil([] { return false; }, 200);
    press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &press, sizeof(INPUT));
    windowtests::PumpUntil([] { return false; }, 300);
    // The box was checked by the first click, so a toggle on release would read 0 here.
    EXPECT_EQ(1, check.SendMessage(BM_GETCHECK)) << "a press dragged off the box and released outside";

    // A further click must still work, which shows that the broken-off press left nothing behind.
    windowtests::ClickAtScreen(centre);
    EXPECT_TRUE(windowtests::PumpUntil([&] { return check.SendMessage(BM_GETCHECK) == 0; }));
}

TEST_F(SuiteButtons, BitmapButtonNeedsItsNormalBitmap)
{
    // An id of 0 for the selected or focus bitmap is allowed, but an id that is given and can't be
    // loaded makes the whole call fail.
    const struct {
        UINT normal, selected, focus;
        BOOL result;
    } cases[] = {
        {IDB_SUITE_CLOSE, IDB_SUITE_CLOSE_PRESSED, IDB_SUITE_CLOSE, TRUE},
        {kMissing, IDB_SUITE_CLOSE_PRESSED, IDB_SUITE_CLOSE, FALSE},
        {IDB_SUITE_CLOSE, kMissing, IDB_SUITE_CLOSE, FALSE},
        {IDB_SUITE_CLOSE, IDB_SUITE_CLOSE_PRESSED, kMissing, FALSE},
        {IDB_SUITE_CLOSE, 0, 0, TRUE},
    };
    for (const auto& c : cases) {
        // No window is attached, as loading the bitmaps doesn't need one.
        suite::CBitmapButtonXP button;
        EXPECT_EQ(c.result, button.LoadBitmaps(ResourceLibrary(), c.normal, c.selected, c.focus))
            << c.normal << " " << c.selected << " " << c.focus;
    }
    suite::CBitmapButtonXP close;
    Attach(close, BS_PUSHBUTTON, CRect(10, 10, 100, 100), 100, L"X");
    ASSERT_TRUE(close.LoadBitmaps(ResourceLibrary(), IDB_SUITE_CLOSE, IDB_SUITE_CLOSE_PRESSED, IDB_SUITE_CLOSE));
    // Takes its size from the loaded bitmap, so it has to follow LoadBitmaps: 90 by 90 becomes 18
    // by 18.
    close.SizeToContent();
    EXPECT_EQ(CSize(18, 18), SizeOf(close));
    EXPECT_EQ(FacePixel(IDB_SUITE_CLOSE, 9, 2), PixelOf(close, 9, 2));
}

TEST_F(SuiteButtons, ColouredLabelDrawsItsColourOnTheButtonFaceOfItsConstruction)
{
    suite::CColorStatic label;
    HWND plain = ::CreateWindowExW(0, L"STATIC", L"WWWW", WS_CHILD | WS_VISIBLE, 10, 10, 190, 30, m_parent.m_hWnd,
                                   (HMENU)101, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(plain && label.SubclassWindow(plain));
    label.SetTextColor(RGB(0, 160, 0));
    // x = 150 lies well to the right of the short text, so this pixel is background. The call also
    // paints the label in the new colour for the search below.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PixelOf(label, 150, 15));
    bool green = false;
    // Letter shapes depend on the font, so a corner of 40 by 16 pixels is searched for one exact
    // match instead of testing a fixed point.
    for (int x = 0; x < 40 && !green; ++x)
        for (int y = 0; y < 16 && !green; ++y)
            green = PaintedPixel(label, x, y) == RGB(0, 160, 0);
    EXPECT_TRUE(green) << "no pixel of the text colour";
}

}  // namespace
