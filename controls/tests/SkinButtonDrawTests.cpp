// The skinned buttons' pixels: the face of each state, the three draw modes,
// the mask's composition, the caption's colours and place.
#include "controls/tests/SkinButtonTestSupport.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace skintests;

// The same 40 x 20 as the button's own window; the captions are drawn into a larger rectangle.
const CRect kFace(0, 0, 40, 20);
const COLORREF kBackground = RGB(10, 20, 30);

// The host is declared before the button, so it is constructed first and destroyed last, after its
// child's object.
struct Skinned {
    Host host;
    Probe<CxSkinButton> button;
    explicit Skinned(DWORD style = BS_PUSHBUTTON, LPCWSTR caption = L"")
    {
        Bind(button, host.wnd, style, CRect(20, 20, 60, 40), 100, caption);
    }
};

// The check and hover flags are set directly on the button and the rest comes in as the item
// state, so each row fixes the whole input of one drawing. Rows with several flags at once pin
// down which one wins.
TEST(SkinButtonDrawTest, EachStateDrawsItsFace)
{
    const struct { UINT state; BOOL check, hover; COLORREF face; const char* what; } cases[] = {
        {0, FALSE, FALSE, kRed, "normal"},
        {ODS_SELECTED, FALSE, FALSE, kGreen, "pressed"},
        {0, TRUE, FALSE, kGreen, "checked"},
        {0, FALSE, TRUE, kBlue, "hovered"},
        {ODS_FOCUS, FALSE, TRUE, kBlue, "hovered wins over focused"},
        {ODS_FOCUS, FALSE, FALSE, kYellow, "focused"},
        {ODS_DISABLED | ODS_SELECTED, TRUE, TRUE, kGrey, "disabled wins over everything"},
    };
    Skinned s(BS_AUTOCHECKBOX);
    s.button.SetSkin(IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_BLUE, IDB_TEST_GREY, IDB_TEST_YELLOW, 0, 1, 0, 0);
    for (const auto& c : cases) {
        // A new canvas for each case, so that no pixel of the previous face can pass for this one.
        Canvas canvas(40, 20, kBackground);
        s.button.m_bCheck = c.check;
        s.button.m_bHover = c.hover;
        Draw(s.button, canvas, c.state, kFace);
        EXPECT_EQ(c.face, canvas.At(20, 10)) << c.what;
        // The corner as well as the centre: the face reaches the edge of the rectangle, with no
        // border or margin left around it.
        EXPECT_EQ(c.face, canvas.At(0, 0)) << c.what;
    }
}

TEST(SkinButtonDrawTest, MissingFacesFallBack)
{
    const COLORREF buttonFace = ::GetSysColor(COLOR_BTNFACE);
    const struct { UINT ids[5]; UINT state; BOOL hover; COLORREF face; const char* what; } cases[] = {
        {{IDB_TEST_RED, 0, 0, 0, 0}, ODS_DISABLED, FALSE, kRed, "no disabled id: the normal face"},
        {{IDB_TEST_RED, 0, 0, 0, 0}, ODS_SELECTED, FALSE, buttonFace, "no down face: filled"},
        {{IDB_TEST_RED, 0, 0, 0, 0}, 0, TRUE, kRed, "no over face: the normal face"},
        {{IDB_TEST_RED, 0, 0, 0, 0}, ODS_FOCUS, FALSE, kRed, "no focus face: the normal face"},
        {{0, IDB_TEST_GREEN, 0, 0, 0}, 0, FALSE, buttonFace, "no normal face: filled"},
        {{0, IDB_TEST_GREEN, IDB_TEST_BLUE, 0, 0}, 0, TRUE, buttonFace, "no normal face, no hover look"},
        {{0, IDB_TEST_GREEN, 0, 0, 0}, ODS_DISABLED, FALSE, buttonFace, "no disabled face: filled"},
        {{IDB_TEST_RED, 0, 0, 9999, 0}, ODS_DISABLED, FALSE, buttonFace, "a disabled id that fails: filled"},
    };
    for (const auto& c : cases) {
        Skinned s;
        s.button.SetSkin(c.ids[0], c.ids[1], c.ids[2], c.ids[3], c.ids[4], 0, 1, 0, 0);
        s.button.m_bHover = c.hover;
        Canvas canvas(40, 20, kBackground);
        Draw(s.button, canvas, c.state, kFace);
        EXPECT_EQ(c.face, canvas.At(20, 10)) << c.what;
    }
}

// The last argument of DrawBitmap is the draw mode: 2 tiles, 1 stretches and 0 copies at the
// bitmap's own size. Each canvas is larger than the rectangle drawn, so that drawing past its edge
// shows.
TEST(SkinButtonDrawTest, DrawModesCopyStretchAndTile)
{
    Skinned s;
    CBitmap tile, two;
    ASSERT_TRUE(tile.LoadBitmap(IDB_TEST_TILE));
    ASSERT_TRUE(two.LoadBitmap(IDB_TEST_TWO));
    // The colour tells the position inside the 4 x 3 tile: (0, 0) is RGB(20, 30, 200) and (3, 2)
    // is RGB(140, 150, 200). No two pixels of the tile are alike, so a shifted or swapped tile is
    // noticed.
    auto tileAt = [](int x, int y) { return RGB(40 * x + 20, 60 * y + 30, 200); };

    Canvas tiled(30, 30, kBackground);
    // 10 x 7 is no multiple of 4 x 3: the last tile across is cut to 2 pixels and the last one
    // down to 1. The pattern starts at the rectangle's corner, not at the canvas origin.
    s.button.DrawBitmap(&tiled.dc, tile, CRect(5, 5, 15, 12), 2);
    int wrong = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            wrong += tiled.At(5 + x, 5 + y) != tileAt(x % 4, y % 3);
    EXPECT_EQ(0, wrong) << "tiled pixels";
    // Right and bottom are exclusive: 15 and 12 are the first column and row outside.
    EXPECT_EQ(kBackground, tiled.At(15, 5)) << "tiles end at the rectangle";
    EXPECT_EQ(kBackground, tiled.At(5, 12));

    Canvas stretched(50, 30, kBackground);
    // Two colours over 40 pixels from x = 5: the left 20 end at 24 and the right 20 run from 25 to
    // 44. The checks sit on both sides of that seam, where a blending stretch would show a mixed
    // colour.
    s.button.DrawBitmap(&stretched.dc, two, CRect(5, 5, 45, 25), 1);
    EXPECT_EQ(kRed, stretched.At(6, 6));
    EXPECT_EQ(kRed, stretched.At(24, 24));
    EXPECT_EQ(kBlue, stretched.At(25, 6));
    EXPECT_EQ(kBlue, stretched.At(44, 24));
    EXPECT_EQ(kBackground, stretched.At(45, 6));

    Canvas copied(30, 30, kBackground);
    // The rectangle has exactly the tile's size, so its last pixel (3, 2) lands at (2 + 3, 3 + 2).
    s.button.DrawBitmap(&copied.dc, tile, CRect(2, 3, 6, 6), 0);
    EXPECT_EQ(tileAt(0, 0), copied.At(2, 3));
    EXPECT_EQ(tileAt(3, 2), copied.At(5, 5));

    Canvas none(10, 10, kBackground);
    s.button.DrawBitmap(&none.dc, nullptr, CRect(0, 0, 10, 10), 1);
    s.button.FillWithBitmap(&none.dc, nullptr, CRect(0, 0, 10, 10));
    EXPECT_EQ(100, none.Count(kBackground, CRect(0, 0, 10, 10))) << "no bitmap draws nothing";
}

TEST(SkinButtonDrawTest, MaskShowsTheBackgroundWhereItIsWhite)
{
    // The face is drawn at 40 x 20 here, so copying and stretching have to give the same picture.
    // The two counts cover all 800 pixels, which leaves no room for a stray one at the seam.
    for (short mode : {0, 1}) {
        Skinned s;
        s.button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_HALF, mode, 0, 0);
        Canvas canvas(40, 20, kBackground);
        Draw(s.button, canvas, 0, kFace);
        EXPECT_EQ(20 * 20, canvas.Count(kRed, CRect(0, 0, 20, 20))) << "mode " << mode;
        EXPECT_EQ(20 * 20, canvas.Count(kBackground, CRect(20, 0, 40, 20))) << "mode " << mode;
    }
    // Stretched, the mask follows the face to the whole rectangle.
    Skinned s;
    s.button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_HALF, 1, 0, 0);
    Canvas canvas(80, 40, kBackground);
    // Twice the button's own size in both directions: the seam between face and background moves
    // from x = 20 to x = 40.
    Draw(s.button, canvas, 0, CRect(0, 0, 80, 40));
    EXPECT_EQ(40 * 40, canvas.Count(kRed, CRect(0, 0, 40, 40)));
    EXPECT_EQ(40 * 40, canvas.Count(kBackground, CRect(40, 0, 80, 40)));
}

TEST(SkinButtonDrawTest, ButtonsOfTheSameSkinShareItsBitmapsAndOutliveEachOther)
{
    // Each face is loaded once for the program: the second button draws with
    // the first one's bitmaps, and goes on drawing after the first has gone.
    auto second = std::make_unique<Skinned>();
    {
        Skinned first;
        first.button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_HALF, 1, 0, 0);
        second->button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_HALF, 1, 0, 0);
        // Equal handles show that the mask was not loaded a second time; this has to be compared
        // while both buttons live.
        EXPECT_EQ(first.button.m_bMask, second->button.m_bMask);
    }
    // The first button is destroyed by now. Had it taken the shared bitmaps with it, this skin
    // would lose its face or its mask.
    second->button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, IDB_TEST_MASK_HALF, 1, 0, 0);
    Canvas canvas(40, 20, kBackground);
    Draw(second->button, canvas, 0, kFace);
    EXPECT_EQ(20 * 20, canvas.Count(kRed, CRect(0, 0, 20, 20)));
    EXPECT_EQ(20 * 20, canvas.Count(kBackground, CRect(20, 0, 40, 20)));
    // A face that is its own mask (one shared bitmap in both roles): black
    // where the mask is black, the background elsewhere.
    Skinned own;
    own.button.SetSkin(IDB_TEST_MASK_HALF, 0, 0, 0, 0, IDB_TEST_MASK_HALF, 1, 0, 0);
    Canvas masked(40, 20, kBackground);
    Draw(own.button, masked, 0, kFace);
    EXPECT_EQ(20 * 20, masked.Count(RGB(0, 0, 0), CRect(0, 0, 20, 20)));
    EXPECT_EQ(20 * 20, masked.Count(kBackground, CRect(20, 0, 40, 20)));
}

TEST(SkinButtonDrawTest, WindowPaintsItsFaceThroughTheParentsDrawItem)
{
    Skinned s;
    s.button.SetSkin(IDB_TEST_RED, IDB_TEST_GREEN, 0, 0, 0, 0, 1, 0, 0);
    // UpdateWindow has the window painted before it returns, so the pixel read next belongs to the
    // current state and no messages need pumping.
    auto pixel = [&] {
        s.button.Invalidate();
        s.button.UpdateWindow();
        CDC* dc = s.button.GetDC();
        COLORREF color = dc->GetPixel(20, 10);
        s.button.ReleaseDC(dc);
        return color;
    };
    EXPECT_EQ(kRed, pixel());
    // Setting the member repaints nothing by itself; the next pixel() call invalidates the window.
    s.button.m_bCheck = TRUE;
    EXPECT_EQ(kGreen, pixel());
}

// Captions: drawn without smoothing on a flat face, so the text colour's
// pixels show where the caption is.
struct Captioned {
    Skinned s{BS_PUSHBUTTON, L"WWW"};
    Canvas canvas{120, 60, kBackground};
    const CRect rect{0, 0, 120, 60};
    Captioned() { s.button.SetSkin(IDB_TEST_RED, IDB_TEST_GREEN, IDB_TEST_BLUE, IDB_TEST_GREY, 0, 0, 1, 0, 0); }
    CRect TextBox(UINT state, COLORREF color)
    {
        // The canvas is kept between calls, so it is cleared first; an earlier caption would
        // otherwise widen the box. The box is empty when no pixel has exactly this colour.
        canvas.dc.FillSolidRect(&rect, kBackground);
        Draw(s.button, canvas, state, rect);
        return canvas.Extent(color, rect);
    }
};

TEST(SkinButtonDrawTest, CaptionTakesTheColourOfTheState)
{
    Captioned c;
    EXPECT_FALSE(c.TextBox(0, RGB(17, 31, 118)).IsRectEmpty()) << "the normal colour";
    EXPECT_FALSE(c.TextBox(ODS_SELECTED, RGB(255, 255, 255)).IsRectEmpty()) << "the down colour";
    c.s.button.m_bHover = TRUE;
    EXPECT_FALSE(c.TextBox(0, RGB(255, 255, 255)).IsRectEmpty()) << "the over colour";
    c.s.button.m_bHover = FALSE;

    // The arguments are the normal, down and over colours, and the answer is the previous normal
    // one. A 0 keeps the colour that was set, so black cannot be chosen this way for the down
    // caption.
    EXPECT_EQ(RGB(17, 31, 118), c.s.button.SetTextColorA(RGB(1, 2, 3), 0, 0));
    EXPECT_FALSE(c.TextBox(0, RGB(1, 2, 3)).IsRectEmpty());
    EXPECT_FALSE(c.TextBox(ODS_SELECTED, RGB(255, 255, 255)).IsRectEmpty()) << "0 leaves the down colour";
    EXPECT_EQ(RGB(1, 2, 3), c.s.button.SetTextColorA(RGB(4, 5, 6), RGB(7, 8, 9), RGB(9, 9, 9)));
    EXPECT_FALSE(c.TextBox(ODS_SELECTED, RGB(7, 8, 9)).IsRectEmpty());
    c.s.button.m_bHover = TRUE;
    EXPECT_FALSE(c.TextBox(0, RGB(9, 9, 9)).IsRectEmpty());
    c.s.button.m_bHover = FALSE;
    // Answers the normal colour of the last SetTextColorA call and replaces only that one.
    EXPECT_EQ(RGB(4, 5, 6), c.s.button.SetTextColor(RGB(11, 12, 13)));
    EXPECT_FALSE(c.TextBox(0, RGB(11, 12, 13)).IsRectEmpty());

    c.s.button.m_bDrawText = FALSE;
    EXPECT_TRUE(c.TextBox(0, RGB(11, 12, 13)).IsRectEmpty()) << "draw caption cleared";
}

template <class Button>
void ExpectDisabledCaption(COLORREF color, const char* name)
{
    Host host;
    Button button;
    ASSERT_TRUE(Bind(button, host.wnd, BS_PUSHBUTTON, CRect(20, 20, 140, 80), 100, L"WWW"));
    button.SetSkin(IDB_TEST_RED, 0, 0, IDB_TEST_GREY, 0, 0, 1, 0, 0);
    Canvas canvas(120, 60, kBackground);
    Draw(button, canvas, ODS_DISABLED, CRect(0, 0, 120, 60));
    const CRect all(0, 0, 120, 60);
    // Whatever is not the grey face counts as caption: 7200 pixels less the grey ones. When the
    // expected colour accounts for all of them, no second shade is left, such as the light edge of
    // an embossed text.
    const int text = 120 * 60 - canvas.Count(kGrey, all);
    EXPECT_GT(text, 0) << name;
    EXPECT_EQ(text, canvas.Count(color, all)) << name << ": every caption pixel has the last colour";
}

TEST(SkinButtonDrawTest, DisabledCaptionColoursOfEachVariant)
{
    ExpectDisabledCaption<CxSkinButton>(::GetSysColor(COLOR_GRAYTEXT), "CxSkinButton");
    ExpectDisabledCaption<CxSkinButtonNew>(::GetSysColor(COLOR_GRAYTEXT), "CxSkinButtonNew");
    // This variant has a fixed colour, while the two above follow the system's grey text.
    ExpectDisabledCaption<CxSkinButtonGreen>(RGB(196, 196, 196), "CxSkinButtonGreen");
}

TEST(SkinButtonDrawTest, CaptionPlaceFollowsFormatOffsetAndCaptionBelow)
{
    Captioned c;
    const COLORREF text = RGB(17, 31, 118);
    // The reference for the pressed checks below. The tolerances leave room for the blank space
    // around the glyphs, which the box of coloured pixels does not include.
    const CRect centred = c.TextBox(0, text);
    ASSERT_FALSE(centred.IsRectEmpty());
    EXPECT_NEAR(60, (centred.left + centred.right) / 2, 2) << "centred by default";
    EXPECT_NEAR(30, (centred.top + centred.bottom) / 2, 3);

    // The down colour is made equal to the normal one, so the boxes of both states are measured by
    // the same colour.
    c.s.button.SetTextColorA(text, text, 0);
    const CRect pressed = c.TextBox(ODS_SELECTED, text);
    EXPECT_EQ(centred.left + 1, pressed.left) << "pressed: one pixel right";
    EXPECT_EQ(centred.top + 1, pressed.top) << "and one down";
    c.s.button.m_bOffsetWhenPressed = FALSE;
    EXPECT_EQ(centred, c.TextBox(ODS_SELECTED, text));

    // Format 0 is DT_LEFT with DT_TOP, as both flags are 0.
    c.s.button.SetTextFormat(0);
    const CRect topLeft = c.TextBox(0, text);
    EXPECT_LE(2, topLeft.left) << "left inside the caption rectangle";
    EXPECT_GT(8, topLeft.left);
    EXPECT_GT(8, topLeft.top);

    c.s.button.SetTextFormat(DT_BOTTOM);
    const CRect bottom = c.TextBox(0, text);
    EXPECT_NEAR(60, (bottom.left + bottom.right) / 2, 2) << "DT_BOTTOM is centred";
    EXPECT_GE(60 - 5, bottom.bottom);
    EXPECT_LT(40, bottom.bottom);

    c.s.button.SetTextFormat(DT_VCENTER);
    const CRect vcentre = c.TextBox(0, text);
    EXPECT_GT(10, vcentre.left) << "DT_VCENTER alone is not centred across";
    c.s.button.SetRaiseText(TRUE);
    const CRect raised = c.TextBox(0, text);
    EXPECT_NEAR(60, (raised.left + raised.right) / 2, 2) << "raised text is centred";
    EXPECT_LT(raised.top, vcentre.top) << "and higher";

    // Raised text stays switched on from here to the end; the last check relies on it when the
    // format returns to DT_VCENTER.
    c.s.button.SetTextFormat(DT_CENTER | DT_VCENTER);
    c.s.button.SetCaptionBelow(TRUE);
    const CRect below = c.TextBox(0, text);
    ASSERT_FALSE(below.IsRectEmpty());
    EXPECT_LE(43, below.top) << "below: from 43 px down";
    EXPECT_NE(0u, c.s.button.GetStyle() & BS_MULTILINE);
    // The bottom and raised formats move the rectangle the caption below starts from.
    c.s.button.SetTextFormat(DT_BOTTOM);
    // The shift is measured against the caption below in the centred format, so it does not depend
    // on the font's height.
    EXPECT_EQ(below.top - 2, c.TextBox(0, text).top) << "below with DT_BOTTOM";
    EXPECT_EQ(below.top - 2, c.TextBox(ODS_DISABLED, ::GetSysColor(COLOR_GRAYTEXT)).top) << "and disabled";
    c.s.button.SetTextFormat(DT_VCENTER);
    EXPECT_EQ(below.top - 3, c.TextBox(0, text).top) << "below with raised text";
}

TEST(SkinButtonDrawTest, FocusMarginDrawsTheFocusRectangle)
{
    Skinned s;
    // The last two arguments are the border and the focus margin.
    s.button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, 0, 1, 0, 3);
    Canvas canvas(40, 20, kBackground);
    Draw(s.button, canvas, ODS_FOCUS, kFace);
    // Row 2 is still wholly face. Row 3 is where the rectangle starts, and of its 34 pixels
    // between x = 3 and 37 some must have lost the red.
    EXPECT_EQ(40, canvas.Count(kRed, CRect(0, 2, 40, 3)));
    EXPECT_GT(34, canvas.Count(kRed, CRect(3, 3, 37, 4))) << "the dotted rectangle starts 3 px in";
    EXPECT_EQ(kRed, canvas.At(20, 10));
    s.button.SetSkin(IDB_TEST_RED, 0, 0, 0, 0, 0, 1, 1, 0);
    // The canvas is not cleared, but the stretched face covers all of it, so the old focus
    // rectangle cannot remain.
    Draw(s.button, canvas, 0, kFace);
    EXPECT_NE(kRed, canvas.At(0, 0)) << "a border draws an edge";
    EXPECT_EQ(kRed, canvas.At(20, 10));
}

} // namespace
