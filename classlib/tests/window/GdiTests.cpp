// GDI objects and device contexts on memory DCs: selection gives back the
// previous object, the handle map gives attached objects back and temporary
// objects of the right class for foreign handles.
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>

namespace {

// A memory DC with a 32x32 bitmap selected, white.
struct MemoryDc {
    // The destructor's body runs before the members are destroyed, so the bitmap is already out of
    // the DC when its own destructor deletes the handle. GDI does not delete a bitmap that is
    // still selected.
    CDC dc;
    CBitmap bitmap;
    CBitmap* original = nullptr;
    MemoryDc()
    {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        // Made compatible with the screen and not with the new memory DC, which starts with a 1x1
        // monochrome bitmap and would give a monochrome result. The colour checks need a colour
        // bitmap.
        bitmap.CreateCompatibleBitmap(&screen, 32, 32);
        original = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 32, 32, RGB(255, 255, 255));
    }
    ~MemoryDc() { dc.SelectObject(original); }
};

TEST(GdiTest, SelectObjectReturnsThePreviousObjectAndRestores)
{
    MemoryDc m;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_SOLID, 1, RGB(0, 0, 255));

    // A fresh DC holds the stock black pen, which has no C++ object of its own, so the result is a
    // temporary wrapper of class CPen.
    CPen* stock = m.dc.SelectObject(&red);
    ASSERT_NE(nullptr, stock);
    EXPECT_TRUE(stock->IsKindOf(RUNTIME_CLASS(CPen))) << stock->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(::GetStockObject(BLACK_PEN), stock->m_hObject);
    // The address itself is compared: for an attached pen the handle map has to return the same
    // object, not another wrapper of its handle.
    EXPECT_EQ(&red, m.dc.SelectObject(&blue));
    EXPECT_EQ(&blue, m.dc.SelectObject(stock));
    EXPECT_EQ(::GetStockObject(BLACK_PEN), ::GetCurrentObject(m.dc, OBJ_PEN));

    // Drawing goes with what is selected.
    CPen* before = m.dc.SelectObject(&red);
    m.dc.MoveTo(0, 5);
    // LineTo leaves out its end point, so the line covers x from 0 to 31 in row 5. A pen of width
    // 1 leaves row 6 white.
    m.dc.LineTo(32, 5);
    // The pens are declared after the DC and so are destroyed before it; the red one has to be out
    // of the DC by then.
    m.dc.SelectObject(before);
    EXPECT_EQ(RGB(255, 0, 0), m.dc.GetPixel(10, 5));
    EXPECT_EQ(RGB(255, 255, 255), m.dc.GetPixel(10, 6));
}

TEST(GdiTest, EachKindSelectsAndComesBackAsItsClass)
{
    MemoryDc m;
    CBrush brush(RGB(1, 2, 3));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"Tahoma"));
    CBitmap other;
    other.CreateBitmap(4, 4, 1, 32, nullptr);

    CBrush* oldBrush = m.dc.SelectObject(&brush);
    EXPECT_TRUE(oldBrush->IsKindOf(RUNTIME_CLASS(CBrush)));
    EXPECT_EQ(&brush, m.dc.GetCurrentBrush());
    EXPECT_EQ(&brush, m.dc.SelectObject(oldBrush));

    CFont* oldFont = m.dc.SelectObject(&font);
    EXPECT_TRUE(oldFont->IsKindOf(RUNTIME_CLASS(CFont)));
    EXPECT_EQ(&font, m.dc.SelectObject(oldFont));

    EXPECT_EQ(&m.bitmap, m.dc.SelectObject(&other));
    // The bitmap of the fixture goes back in before the end, because the other one is destroyed
    // first and must not be selected at that moment.
    EXPECT_EQ(&other, m.dc.SelectObject(&m.bitmap));

    // Stock selection returns the previous brush too, so selecting that one again hands back the
    // stock NULL_BRUSH. Its handle is compared, as no attached object stands behind it.
    CGdiObject* original = m.dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(::GetStockObject(NULL_BRUSH), m.dc.SelectObject(original)->m_hObject);
}

TEST(GdiTest, HandleMapGivesAttachedObjectsAndTemporariesForForeignHandles)
{
    CPen pen(PS_SOLID, 2, RGB(9, 9, 9));
    EXPECT_EQ(&pen, CPen::FromHandle(pen));
    EXPECT_EQ(&pen, CGdiObject::FromHandle(pen.m_hObject));

    // Made with the plain API, so no C++ object is attached; the class of the wrapper has to come
    // from the type of the handle.
    HGDIOBJ foreign[] = {::CreatePen(PS_SOLID, 1, 0), ::CreateSolidBrush(0), ::CreateRectRgn(0, 0, 1, 1),
                         ::CreateBitmap(1, 1, 1, 1, nullptr)};
    // Runs parallel to the handles above: entry i is the class expected for handle i.
    const CRuntimeClass* classes[] = {RUNTIME_CLASS(CPen), RUNTIME_CLASS(CBrush), RUNTIME_CLASS(CRgn), RUNTIME_CLASS(CBitmap)};
    for (int i = 0; i < 4; ++i) {
        CGdiObject* temporary = CGdiObject::FromHandle(foreign[i]);
        // A second lookup gives the same wrapper, so temporaries are kept in the map until
        // DeleteTempMap and not made anew for each call.
        EXPECT_EQ(temporary, CGdiObject::FromHandle(foreign[i])) << i;
        EXPECT_EQ(classes[i], temporary->GetRuntimeClass()) << temporary->GetRuntimeClass()->m_lpszClassName;
    }
    // Temporaries go without the handles.
    CGdiObject::DeleteTempMap();
    for (HGDIOBJ handle : foreign) {
        // A type other than 0 means the handle is still alive after its wrapper has gone, so the
        // test has to delete it itself.
        EXPECT_NE(0u, ::GetObjectType(handle));
        ::DeleteObject(handle);
    }

    // An object deletes its handle; a detached handle is the caller's.
    HGDIOBJ owned;
    {
        CBrush brush(RGB(0, 0, 0));
        owned = brush.m_hObject;
    }
    EXPECT_EQ(0u, ::GetObjectType(owned));
    CBrush kept(RGB(0, 0, 0));
    HGDIOBJ detached = kept.Detach();
    EXPECT_EQ(nullptr, kept.m_hObject);
    // Detach also takes the object out of the map, so the lookup yields a temporary and no longer
    // the original object.
    EXPECT_NE(&kept, CGdiObject::FromHandle(detached));
    // The temporary is dropped before its handle is deleted, so the map keeps no wrapper of a dead
    // handle.
    CGdiObject::DeleteTempMap();
    EXPECT_TRUE(::DeleteObject(detached));
}

TEST(GdiTest, FillsAndFramesPaintTheirPixels)
{
    MemoryDc m;
    m.dc.FillSolidRect(CRect(2, 2, 10, 10), RGB(0, 128, 0));
    m.dc.Draw3dRect(CRect(12, 12, 20, 20), RGB(255, 0, 0), RGB(0, 0, 255));
    // Right and bottom edges are exclusive: the fill to 10 ends at pixel 9. In the frame from 12
    // to 20 the first colour runs along the top and left up to 18, and the second takes the whole
    // right column and bottom row at 19, including the corners (19,12) and (12,19).
    struct { int x, y; COLORREF color; } pixels[] = {
        {2, 2, RGB(0, 128, 0)}, {9, 9, RGB(0, 128, 0)}, {10, 10, RGB(255, 255, 255)},
        {12, 12, RGB(255, 0, 0)}, {18, 12, RGB(255, 0, 0)}, {12, 18, RGB(255, 0, 0)},
        {19, 12, RGB(0, 0, 255)}, {19, 19, RGB(0, 0, 255)}, {12, 19, RGB(0, 0, 255)},
        {15, 15, RGB(255, 255, 255)},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(p.color, m.dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    // The background colour is the DC's own again.
    EXPECT_EQ(RGB(255, 255, 255), m.dc.GetBkColor());

    CBrush brush(RGB(10, 20, 30));
    m.dc.FillRect(CRect(0, 25, 5, 30), &brush);
    EXPECT_EQ(RGB(10, 20, 30), m.dc.GetPixel(4, 29));
}

TEST(GdiTest, SavedStateComesBack)
{
    MemoryDc m;
    // SaveDC returns the number of the saved state, and RestoreDC takes that number to go back to
    // exactly this level.
    int saved = m.dc.SaveDC();
    m.dc.SetTextColor(RGB(1, 1, 1));
    m.dc.SetBkMode(TRANSPARENT);
    m.dc.SetViewportOrg(5, 5);
    EXPECT_TRUE(m.dc.RestoreDC(saved));
    // The expected values are the defaults of a new DC: black text, opaque background and an
    // origin of 0,0. All three were changed after the save.
    EXPECT_EQ(RGB(0, 0, 0), m.dc.GetTextColor());
    EXPECT_EQ(OPAQUE, m.dc.GetBkMode());
    EXPECT_TRUE(m.dc.GetViewportOrg() == CPoint(0, 0));
}

TEST(GdiTest, RegionsCombineAndTestPoints)
{
    CRgn a, b, both;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateEllipticRgn(5, 5, 25, 25);
    // CombineRgn writes into a region that must already exist, so an empty one is made first; the
    // copy below needs the same.
    both.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&a, &b, RGN_OR));
    CRect box;
    both.GetRgnBox(&box);
    // An elliptic region leaves out the last row and column of its rectangle.
    EXPECT_TRUE(box == CRect(0, 0, 24, 24)) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    // The three points separate the parts: (1,1) lies in the square alone, (15,15) is the centre
    // of the ellipse and outside the square, and (24,1) is in neither.
    EXPECT_TRUE(both.PtInRegion(1, 1));
    EXPECT_TRUE(both.PtInRegion(15, 15));
    EXPECT_FALSE(both.PtInRegion(24, 1));

    CRgn copy;
    copy.CreateRectRgn(0, 0, 0, 0);
    copy.CopyRgn(&both);
    EXPECT_TRUE(copy.EqualRgn(&both));
    // The shape stays the same and only moves by one pixel, so equality covers the position as
    // well.
    copy.OffsetRgn(1, 0);
    EXPECT_FALSE(copy.EqualRgn(&both));
}

TEST(GdiTest, FontsBitmapsAndPalettesReadBack)
{
    CClientDC screen(nullptr);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, L"Arial", &screen));
    LOGFONTW logFont{};
    font.GetLogFont(&logFont);
    // The size is given in tenths of a point, so 120 means 12 points. At 96 pixels per inch that
    // is 12 * 96 / 72 = 16, stored as -16 because a negative height means character height without
    // internal leading.
    EXPECT_EQ(-::MulDiv(12, screen.GetDeviceCaps(LOGPIXELSY), 72), logFont.lfHeight);
    EXPECT_STREQ(L"Arial", logFont.lfFaceName);

    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 17, 9);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(17, info.bmWidth);
    EXPECT_EQ(9, info.bmHeight);

    // LOGPALETTE ends in an array of one entry. The two entries that follow it in memory extend
    // that array to the three the header announces.
    struct { LOGPALETTE header; PALETTEENTRY more[2]; } palette{{0x300, 3, {{1, 2, 3, 0}}}, {{4, 5, 6, 0}, {7, 8, 9, 0}}};
    CPalette pal;
    ASSERT_TRUE(pal.CreatePalette(&palette.header));
    EXPECT_EQ(3, pal.GetEntryCount());
    PALETTEENTRY entry{};
    // Reads one entry starting at index 2, which is the third colour, {7, 8, 9}.
    pal.GetPaletteEntries(2, 1, &entry);
    EXPECT_EQ(7, entry.peRed);
    EXPECT_EQ(1u, pal.GetNearestPaletteIndex(RGB(4, 5, 6)));
}

} // namespace
