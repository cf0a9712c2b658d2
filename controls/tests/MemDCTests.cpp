// The memory DC: drawing lands in the target only when it ends, at the
// buffered rectangle, in the target's coordinates; a printing target is
// drawn into directly and keeps everything it had.
#include "controls/MemDC.h"
#include "controls/tests/PaintCanvas.h"
#include <gtest/gtest.h>

namespace {

using paintingtests::PaintCanvas;

const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

TEST(MemDCTest, CopiesTheBufferedRectangleToTheTargetOnDestruction)
{
    PaintCanvas target(80, 80);
    // Right and bottom are exclusive, so the copy covers x 10 to 49 and y 20 to 59.
    const CRect buffered(10, 20, 50, 60);
    {
        // The inner scope matters: the destructor does the copy, so the target can be checked
        // before and after it.
        CMemDC dc(&target.dc, &buffered);
        ASSERT_TRUE(dc.IsBuffering());
        EXPECT_NE(target.dc.m_hDC, dc.m_hDC);
        // The target's coordinates; everything drawn, even outside the rectangle.
        dc.FillSolidRect(0, 0, 80, 80, kRed);
        // A single blue pixel in the rectangle's top left corner exposes a copy that is shifted by
        // even one pixel.
        dc.SetPixel(10, 20, kBlue);
        EXPECT_EQ(kRed, dc.GetPixel(30, 40));
        EXPECT_EQ(kWhite, target.dc.GetPixel(30, 40)) << "the target changed before the copy";
    }
    EXPECT_EQ(kBlue, target.dc.GetPixel(10, 20));
    EXPECT_EQ(kRed, target.dc.GetPixel(30, 40));
    EXPECT_EQ(kRed, target.dc.GetPixel(49, 59));
    // The first four points lie one pixel beyond the left, right, top and bottom edges.
    const CPoint outside[] = {{9, 40}, {50, 40}, {30, 19}, {30, 60}, {0, 0}, {79, 79}};
    for (CPoint pt : outside)
        EXPECT_EQ(kWhite, target.dc.GetPixel(pt)) << pt.x << "," << pt.y;
}

TEST(MemDCTest, CopyFirstStartsFromTheTargetsPixels)
{
    for (BOOL copyFirst : {FALSE, TRUE}) {
        PaintCanvas target(40, 40, 32, kBlue);
        const CRect buffered(5, 5, 35, 35);
        {
            CMemDC dc(&target.dc, &buffered, copyFirst);
            if (copyFirst) {
                EXPECT_EQ(kBlue, dc.GetPixel(20, 20));
            }
            // This covers 5 to 14 both ways. Below, (6, 6) is drawn, (30, 30) is buffered but not
            // drawn, and (2, 2) lies outside the buffer.
            dc.FillSolidRect(5, 5, 10, 10, kRed);
        }
        EXPECT_EQ(kRed, target.dc.GetPixel(6, 6)) << "copy first " << copyFirst;
        // What was not drawn is the target's again only with the copy first.
        EXPECT_EQ(copyFirst != FALSE, target.dc.GetPixel(30, 30) == kBlue) << "copy first " << copyFirst;
        EXPECT_EQ(kBlue, target.dc.GetPixel(2, 2)) << "copy first " << copyFirst;
    }
}

TEST(MemDCTest, WithoutARectangleItBuffersTheClipBox)
{
    PaintCanvas target(60, 60);
    target.dc.IntersectClipRect(15, 10, 45, 25);
    {
        CMemDC dc(&target.dc);
        EXPECT_EQ(CRect(15, 10, 45, 25), dc.GetBufferRect());
        dc.FillSolidRect(0, 0, 60, 60, kRed);
    }
    // The clip must be lifted before reading, because GetPixel returns CLR_INVALID outside it and
    // the two white checks would fail.
    target.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(kRed, target.dc.GetPixel(15, 10));
    EXPECT_EQ(kRed, target.dc.GetPixel(44, 24));
    EXPECT_EQ(kWhite, target.dc.GetPixel(14, 10));
    EXPECT_EQ(kWhite, target.dc.GetPixel(44, 25));
}

// A DC being printed to: drawn into at once, and left as it was.
TEST(MemDCTest, PrintingTargetIsDrawnDirectlyAndReleasesNothing)
{
    PaintCanvas target(40, 40);
    // The flag alone makes this memory DC count as a printing one, which is why OBJ_MEMDC is the
    // type expected at the end.
    target.dc.m_bPrinting = TRUE;
    HDC handle = target.dc.m_hDC;
    HGDIOBJ bitmap = ::GetCurrentObject(handle, OBJ_BITMAP);
    {
        const CRect buffered(0, 0, 20, 20);
        CMemDC dc(&target.dc, &buffered);
        EXPECT_FALSE(dc.IsBuffering());
        EXPECT_EQ(handle, dc.m_hDC);
        EXPECT_TRUE(dc.IsPrinting());
        // Drawn outside the 20 by 20 rectangle on purpose: without a buffer the rectangle does not
        // limit the drawing.
        dc.FillSolidRect(25, 25, 5, 5, kRed);
        EXPECT_EQ(kRed, target.dc.GetPixel(27, 27)) << "drawing did not reach the printing DC at once";
    }
    EXPECT_EQ(handle, target.dc.m_hDC);
    // The handle must still map to the target's own CDC, although dc shared it for a while.
    EXPECT_EQ(&target.dc, CDC::FromHandle(handle));
    EXPECT_EQ((DWORD)OBJ_MEMDC, ::GetObjectType(handle)) << "the printing DC was released";
    EXPECT_EQ(bitmap, ::GetCurrentObject(handle, OBJ_BITMAP));
    EXPECT_EQ(kRed, target.dc.GetPixel(27, 27));
    EXPECT_TRUE(target.dc.SetPixelV(1, 1, kBlue));
    EXPECT_EQ(kBlue, target.dc.GetPixel(1, 1));
}

TEST(MemDCTest, NoPaletteFromADeviceWithoutPalettes)
{
    PaintCanvas target(10, 10, 4);
    CMemDC dc(&target.dc);
    CPalette palette;
    EXPECT_FALSE(dc.CreatePaletteFromColorTable(&target.dc, &palette));
    // A refusal must also leave the caller's palette object empty.
    EXPECT_EQ(nullptr, palette.m_hObject);
}

} // namespace
