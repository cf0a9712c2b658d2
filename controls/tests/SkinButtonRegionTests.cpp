// The skinned buttons' faces and shape: the region cut from the mask, the
// resize to the mask, SetSkin's clamping and its module form, SetSelected.
#include "controls/tests/SkinButtonTestSupport.h"
#include "resources/SkinButtonIds.h"
#include <gtest/gtest.h>

namespace {

using namespace skintests;

// 40 x 40 in the host's client coordinates, a size unlike the 100 x 30 that the shape mask gives
// the button.
const CRect kPlace(20, 30, 60, 70);

CRect PlaceInParent(CWnd& child)
{
    // GetWindowRect answers in screen coordinates, so the result is mapped back to the parent's
    // client area to compare with the rectangle the button was bound with.
    CRect rect;
    child.GetWindowRect(&rect);
    child.GetParent()->ScreenToClient(&rect);
    return rect;
}

// The window region's type (ERROR when there is none) and box.
int WindowRegion(CWnd& wnd, CRgn& region, CRect& box)
{
    // GetWindowRgn copies into a region that must already exist. Without a window region this one
    // stays empty.
    region.CreateRectRgn(0, 0, 0, 0);
    const int type = wnd.GetWindowRgn(region);
    region.GetRgnBox(&box);
    return type;
}

TEST(SkinButtonRegionTest, MaskGivesTheRegionOfItsNonWhitePixels)
{
    Host host;
    CxSkinButton button;
    ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100));
    button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_SHAPE, 0, 0, 0);
    CRgn region;
    CRect box;
    ASSERT_EQ(COMPLEXREGION, WindowRegion(button, region, box));
    EXPECT_EQ(CRect(0, 0, 100, 25), box);
    // The points sit on both sides of each edge. The large block runs from (10, 5) to (89, 24),
    // both inside, with (9, 5), (90, 24), (50, 4) and (50, 25) just outside it.
    const struct { int x, y; bool inside; } points[] = {
        {0, 0, true},    // one step off white is opaque
        {1, 0, false},   {99, 2, true}, // a run in the last column: one pixel
        {98, 2, false},  {99, 3, false}, {99, 1, false}, {10, 5, true}, {89, 24, true},
        {9, 5, false},   {90, 24, false}, {50, 25, false}, {50, 4, false}, {50, 15, true},
    };
    for (const auto& p : points)
        EXPECT_EQ(p.inside, (bool)region.PtInRegion(p.x, p.y)) << "(" << p.x << ", " << p.y << ")";
    // Called without a buffer, GetRegionData answers the number of bytes needed.
    const int size = region.GetRegionData(nullptr, 0);
    std::vector<BYTE> data(size);
    region.GetRegionData(reinterpret_cast<RGNDATA*>(data.data()), size);
    // The two single pixels and the block: its 20 equal rows count as one rectangle.
    EXPECT_EQ(3u, reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount);
}

// A button, and the regions it cuts from mask resources (white transparent).
struct MaskCutter {
    Host host;
    Probe<CxSkinButton> button;
    MaskCutter() { Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100); }
    // The assertions need a void function and leave only this method, not the test that calls it.
    void Cut(UINT maskId, CRgn& region)
    {
        CBitmap mask;
        ASSERT_TRUE(mask.LoadBitmap(maskId)) << "mask " << maskId;
        // The CRgn takes over the handle and deletes it in its destructor.
        region.Attach(button.CreateRgnFromBitmap(mask, RGB(255, 255, 255)));
        ASSERT_NE(nullptr, region.m_hObject) << "mask " << maskId;
    }
};

TEST(SkinButtonRegionTest, ManyRunsGrowTheBufferAndAllArrive)
{
    MaskCutter cutter;
    CRgn region;
    cutter.Cut(IDB_TEST_MASK_STRIPES, region);
    int missing = 0;
    // Each even column is a run of its own: 50 in a row and 100 in both. The last column, 99, is
    // odd and white, so the box ends at 99.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 100; ++x)
            missing += (bool)region.PtInRegion(x, y) != (x % 2 == 0);
    EXPECT_EQ(0, missing) << "pixels on the wrong side of the region";
    CRect box;
    region.GetRgnBox(&box);
    EXPECT_EQ(CRect(0, 0, 99, 2), box);
}

TEST(SkinButtonRegionTest, AllWhiteMaskGivesAnEmptyRegionThatTakesNoClicks)
{
    MaskCutter cutter;
    Probe<CxSkinButton>& button = cutter.button;
    CRgn empty;
    cutter.Cut(IDB_TEST_MASK_WHITE, empty);
    CRect box(1, 1, 2, 2);
    EXPECT_EQ(NULLREGION, empty.GetRgnBox(&box));
    // A null handle differs from the empty region above: as a window region, null would mean no
    // clipping at all, and an empty one leaves nothing to see or click.
    EXPECT_EQ(nullptr, button.CreateRgnFromBitmap(nullptr, RGB(255, 255, 255))) << "no bitmap, no region";

    button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_WHITE, 1, 0, 0);
    CRgn region;
    EXPECT_EQ(NULLREGION, WindowRegion(button, region, box));
    CRect screen;
    // The window rectangle takes no notice of the region, so its centre is still where the button
    // would be hit.
    button.GetWindowRect(&screen);
    EXPECT_NE(button.m_hWnd, ::WindowFromPoint(screen.CenterPoint()));
}

TEST(SkinButtonRegionTest, DrawModeZeroTakesTheMasksSizeAtTheSamePlace)
{
    // Modes outside 0 to 2 go to the nearer end: -1 is stored as 0 and 7 as 2. Mode 0 alone
    // changes the size, to 100 x 30 with the top left corner kept. The region's box is only 25
    // high, because the mask's last five rows are white.
    const struct { short mode; CRect place; short stored; } cases[] = {
        {0, CRect(20, 30, 120, 60), 0}, {-1, CRect(20, 30, 120, 60), 0},
        {1, kPlace, 1},                 {2, kPlace, 2}, {7, kPlace, 2},
    };
    Host host;
    for (const auto& c : cases) {
        Probe<CxSkinButton> button;
        ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100));
        button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_SHAPE, c.mode, 0, -3);
        EXPECT_EQ(c.place, PlaceInParent(button)) << "mode " << c.mode;
        EXPECT_EQ(c.stored, button.m_nDrawMode) << "mode " << c.mode;
        EXPECT_EQ(0, button.m_nFocusRectMargin) << "a negative margin is 0";
    }
}

TEST(SkinButtonRegionTest, NoMaskLeavesRegionAndSizeAsTheyAre)
{
    Host host;
    CxSkinButton button;
    ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100));
    CRgn region;
    CRect box;
    button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(ERROR, WindowRegion(button, region, box));
    EXPECT_EQ(kPlace, PlaceInParent(button));
    // Gives the button a region for the next calls to keep. Mode 1 does not scale it: the box is
    // 20 x 20 in a 40 x 40 window.
    button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_HALF, 1, 0, 0);
    button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, 0, 0, 0, 0);
    CRgn kept;
    EXPECT_EQ(SIMPLEREGION, WindowRegion(button, kept, box));
    EXPECT_EQ(CRect(0, 0, 20, 20), box);
    // Mode 0 would take the mask's size, but with no mask loaded there is none to take.
    button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, 9999, 0, 0, 0);
    CRgn still;
    EXPECT_EQ(SIMPLEREGION, WindowRegion(button, still, box)) << "a mask that does not load changes nothing";
    EXPECT_EQ(kPlace, PlaceInParent(button));
}

TEST(SkinButtonRegionTest, ModuleFormStopsAtTheFirstFaceThatDoesNotLoad)
{
    Host host;
    Probe<CxSkinButton> button;
    ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100));
    Canvas canvas(40, 20, RGB(1, 2, 3));
    const CRect face(0, 0, 40, 20);
    HINSTANCE module = ::GetModuleHandleW(nullptr);

    // The third id, the over face, is the one that fails. The normal and down faces come before
    // it; the disabled and focus faces, the mask and the mode come after.
    button.SetSkin(module, IDB_TEST_RED, IDB_TEST_GREEN, 9999, 0, IDB_TEST_YELLOW, IDB_TEST_MASK_SHAPE, 0, 0, 0);
    CRgn region;
    CRect box;
    EXPECT_EQ(ERROR, WindowRegion(button, region, box)) << "no region";
    EXPECT_EQ(kPlace, PlaceInParent(button)) << "no resize";
    EXPECT_EQ(1, button.m_nDrawMode) << "mode unchanged";
    Draw(button, canvas, ODS_SELECTED, face);
    EXPECT_EQ(kGreen, canvas.At(20, 10)) << "faces before the failure load";
    Draw(button, canvas, ODS_FOCUS, face);
    EXPECT_EQ(kRed, canvas.At(20, 10)) << "the focus face after it stays empty";
    Draw(button, canvas, ODS_DISABLED, face);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), canvas.At(20, 10)) << "so does the disabled face";

    button.SetSkin(module, IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_BLUE, 0, 0, IDB_TEST_MASK_SHAPE, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, WindowRegion(button, region, box));
    EXPECT_EQ(CRect(20, 30, 120, 60), PlaceInParent(button));
    // Selecting swaps faces by the ids that the other form of SetSkin remembers. With none
    // remembered the normal face stays, although the down face is loaded.
    button.SetSelected(TRUE);
    Draw(button, canvas, 0, face);
    EXPECT_EQ(kRed, canvas.At(20, 10)) << "the module form remembers no ids";
}

TEST(SkinButtonRegionTest, SetSelectedSwapsNormalAndOverFacesForTheDownFace)
{
    Host host;
    Probe<CxSkinButton> button, noOver;
    ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100));
    ASSERT_TRUE(Bind(noOver, host.wnd, BS_PUSHBUTTON, CRect(100, 30, 140, 50), 101));
    button.SetSkin(IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_BLUE, 0, 0, 0, 1, 0, 0);
    noOver.SetSkin(IDB_TEST_RED, IDB_TEST_GREEN, 0, 0, 0, 0, 1, 0, 0);
    Canvas canvas(40, 20, RGB(1, 2, 3));
    const CRect face(0, 0, 40, 20);
    // Draws with item state 0, so a green face can only come from the swap and not from
    // ODS_SELECTED.
    auto look = [&](Probe<CxSkinButton>& b, BOOL hover) {
        b.m_bHover = hover;
        Draw(b, canvas, 0, face);
        return canvas.At(20, 10);
    };
    button.SetSelected(TRUE);
    EXPECT_EQ(kGreen, look(button, FALSE));
    EXPECT_EQ(kGreen, look(button, TRUE));
    button.SetSelected(FALSE);
    EXPECT_EQ(kRed, look(button, FALSE));
    EXPECT_EQ(kBlue, look(button, TRUE));
    // A down face is there, yet the over id is needed as well for the swap to happen.
    noOver.SetSelected(TRUE);
    EXPECT_EQ(kRed, look(noOver, FALSE)) << "without an over id selecting changes nothing";
}

TEST(SkinButtonRegionTest, SuiteArtworkLoadsWithItsMasks)
{
    const struct { UINT ids[6]; CSize size; } sets[] = {
        {{IDB_PUSH_NORMAL, IDB_PUSH_DOWN, IDB_PUSH_OVER, IDB_PUSH_DISABLED, IDB_PUSH_FOCUS, IDB_PUSH_MASK}, CSize(90, 28)},
        {{IDB_CHECK_NORMAL, IDB_CHECK_DOWN, IDB_CHECK_OVER, IDB_CHECK_DISABLED, IDB_CHECK_FOCUS, IDB_CHECK_MASK}, CSize(120, 20)},
        {{IDB_RADIO_NORMAL, IDB_RADIO_DOWN, IDB_RADIO_OVER, IDB_RADIO_DISABLED, IDB_RADIO_FOCUS, IDB_RADIO_MASK}, CSize(120, 20)},
        {{IDB_TAB_NORMAL, IDB_TAB_SELECTED, IDB_TAB_OVER, IDB_TAB_DISABLED, 0, IDB_TAB_MASK}, CSize(100, 26)},
    };
    Host host;
    for (const auto& s : sets) {
        Probe<CxSkinButton> button;
        ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, kPlace, 100));
        for (UINT id : s.ids) {
            // The tab set has no focus face.
            if (id == 0)
                continue;
            CBitmap face;
            ASSERT_TRUE(face.LoadBitmap(id)) << "id " << id;
            EXPECT_EQ(s.size.cx, button.GetBitmapWidth(face)) << "id " << id;
            EXPECT_EQ(s.size.cy, button.GetBitmapHeight(face)) << "id " << id;
        }
        // Mode 0 sizes the button to the mask, so the region's box can be compared with the
        // artwork's size. Cut corners do not shrink that box, so the corner pixel is tested
        // separately.
        button.SetSkin(s.ids[0], s.ids[1], s.ids[2], s.ids[3], s.ids[4], s.ids[5], 0, 0, 0);
        CRgn region;
        CRect box;
        EXPECT_NE(ERROR, WindowRegion(button, region, box)) << "id " << s.ids[0];
        EXPECT_EQ(CRect(CPoint(0, 0), s.size), box) << "id " << s.ids[0];
        const bool roundedCorners = s.ids[0] == IDB_PUSH_NORMAL || s.ids[0] == IDB_TAB_NORMAL;
        EXPECT_EQ(!roundedCorners, (bool)region.PtInRegion(0, 0)) << "id " << s.ids[0];
    }
    EXPECT_EQ(0, Probe<CxSkinButton>().GetBitmapWidth(nullptr));
}

} // namespace
