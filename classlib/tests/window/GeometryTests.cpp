// CRect, CPoint and CSize arithmetic, as tables of an operation and the result
// Windows gives for it.
#include "classlib/Geometry.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

::testing::AssertionResult SameRect(const CRect& got, const CRect& expected)
{
    if (got == expected)
        return ::testing::AssertionSuccess();
    // Puts both rectangles into the failure text, since a bare comparison would only say that they
    // differ.
    return ::testing::AssertionFailure() << "got {" << got.left << "," << got.top << "," << got.right << ","
                                         << got.bottom << "}, expected {" << expected.left << "," << expected.top
                                         << "," << expected.right << "," << expected.bottom << "}";
}

// One row of the table. The operation is stored as a function, so it runs inside the loop, where a
// failure is reported under its own name.
struct RectCase {
    const char* what;
    std::function<CRect()> operation;
    CRect expected;
};

TEST(CRectTest, OperationsGiveTheWindowsRectangle)
{
    // The lambdas capture this by reference. It is const, and those that change a rectangle work
    // on a copy, so no row can influence a later one.
    const CRect r(10, 20, 110, 70);
    // Adding a rectangle moves the edges outwards: 10-1, 20-2, 110+3 and 70+4 give (9,18,113,74).
    // SubtractRect cuts only where the rest is still a rectangle: the band covers the full width
    // and moves the top from 20 to 30, while the middle piece would leave a hole and so changes
    // nothing.
    const RectCase cases[] = {
        {"offset by a point", [&] { return r + CPoint(5, -5); }, CRect(15, 15, 115, 65)},
        {"offset by a size", [&] { return r - CSize(10, 20); }, CRect(0, 0, 100, 50)},
        {"inflate by a rect's edges", [&] { return r + CRect(1, 2, 3, 4); }, CRect(9, 18, 113, 74)},
        {"deflate by a rect's edges", [&] { return r - CRect(1, 2, 3, 4); }, CRect(11, 22, 107, 66)},
        {"intersection", [&] { return r & CRect(50, 0, 200, 40); }, CRect(50, 20, 110, 40)},
        {"intersection of disjoint rects is empty null", [&] { return r & CRect(500, 500, 600, 600); }, CRect()},
        {"union", [&] { return r | CRect(0, 0, 5, 5); }, CRect(0, 0, 110, 70)},
        {"union with an empty rect keeps the rect", [&] { return r | CRect(300, 300, 300, 300); }, r},
        {"inflate both ways", [&] { CRect c(r); c.InflateRect(2, 3); return c; }, CRect(8, 17, 112, 73)},
        {"deflate by a size", [&] { CRect c(r); c.DeflateRect(CSize(10, 5)); return c; }, CRect(20, 25, 100, 65)},
        {"normalize swaps inverted edges", [] { CRect c(10, 10, 0, 0); c.NormalizeRect(); return c; }, CRect(0, 0, 10, 10)},
        {"move keeps the size", [&] { CRect c(r); c.MoveToXY(0, 0); return c; }, CRect(0, 0, 100, 50)},
        {"from a point and a size", [] { return CRect(CPoint(3, 4), CSize(10, 20)); }, CRect(3, 4, 13, 24)},
        {"subtract a covering band", [&] { CRect c; c.SubtractRect(r, CRect(0, 0, 200, 30)); return c; }, CRect(10, 30, 110, 70)},
        {"subtract a middle piece keeps the rect", [&] { CRect c; c.SubtractRect(r, CRect(20, 30, 40, 50)); return c; }, r},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameRect(c.operation(), c.expected)) << c.what;
}

TEST(CRectTest, MeasuresAndTests)
{
    const CRect r(10, 20, 110, 70);
    EXPECT_EQ(100, r.Width());
    EXPECT_EQ(50, r.Height());
    EXPECT_TRUE(r.Size() == CSize(100, 50));
    // Halfway between the edges: (10+110)/2 = 60 and (20+70)/2 = 45.
    EXPECT_TRUE(r.CenterPoint() == CPoint(60, 45));
    EXPECT_TRUE(r.TopLeft() == CPoint(10, 20));
    EXPECT_TRUE(r.BottomRight() == CPoint(110, 70));

    // Left and top belong to the rectangle, right and bottom do not, so (109,69) is the last point
    // inside and x = 110 or y = 70 is already out.
    struct { CPoint pt; BOOL inside; } points[] = {
        {{10, 20}, TRUE}, {{109, 69}, TRUE}, {{110, 20}, FALSE}, {{10, 70}, FALSE}, {{9, 30}, FALSE},
    };
    for (const auto& p : points)
        EXPECT_EQ(p.inside, r.PtInRect(p.pt)) << p.pt.x << "," << p.pt.y;

    // Empty means a width or height of zero or less, so the inverted rectangle from 5 to 4 counts
    // too. Null asks for all four edges to be 0, so a null rectangle is empty but not the other
    // way round.
    struct { CRect rect; BOOL empty; BOOL null; } shapes[] = {
        {CRect(), TRUE, TRUE}, {CRect(5, 5, 5, 10), TRUE, FALSE}, {CRect(5, 5, 4, 10), TRUE, FALSE},
        {CRect(0, 0, 1, 1), FALSE, FALSE},
    };
    for (const auto& s : shapes) {
        EXPECT_EQ(s.empty, s.rect.IsRectEmpty()) << s.rect.left << "," << s.rect.right;
        EXPECT_EQ(s.null, s.rect.IsRectNull()) << s.rect.left << "," << s.rect.right;
    }
}

TEST(CRectTest, IsTheWindowsStructure)
{
    CRect r(1, 2, 3, 4);
    LPRECT raw = r;
    EXPECT_EQ(static_cast<RECT*>(&r), raw);
    // TopLeft gives a reference into the rectangle, so assigning to it moves that corner alone:
    // (1,2,3,4) becomes (0,0,3,4) and the size changes.
    r.TopLeft() = CPoint(0, 0);
    EXPECT_TRUE(SameRect(r, CRect(0, 0, 3, 4)));
    // Equal sizes mean that the classes add no fields and no virtual functions, which would break
    // passing them, or arrays of them, to Windows as the plain structures.
    static_assert(sizeof(CRect) == sizeof(RECT) && sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE));
}

// The packed form must extend the sign of each half: -3 is stored as 0xFFFD, and reading that as
// unsigned would give 65533. The difference of two points is a size, and a point plus a size is a
// point again.
TEST(CPointTest, ArithmeticAndPackedCoordinates)
{
    EXPECT_TRUE(CPoint(5, 7) - CPoint(2, 3) == CSize(3, 4));
    EXPECT_TRUE(CPoint(5, 7) + CSize(1, 1) == CPoint(6, 8));
    EXPECT_TRUE(-CPoint(5, -7) == CPoint(-5, 7));
    EXPECT_TRUE(CSize(3, 4) + CSize(1, 2) == CSize(4, 6));
    // A message's lParam packs signed 16-bit coordinates.
    EXPECT_TRUE(CPoint((DWORD)MAKELONG(-3, 40)) == CPoint(-3, 40));
    // Step by step: (1,1) plus (2,3) is (3,4), less (1,1) is (2,3).
    CPoint p(1, 1);
    p += CSize(2, 3);
    p -= CPoint(1, 1);
    EXPECT_TRUE(p == CPoint(2, 3));
}

} // namespace
