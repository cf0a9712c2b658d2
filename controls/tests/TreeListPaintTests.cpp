// What the tree-list paints: the selection, the badges of category rows and
// the line under each row's cells.
#include "testsupport/windows/TreeListTestSupport.h"
#include "resources/ControlKitIds.h"
#include <gtest/gtest.h>

using namespace treelisttests;

namespace {

// Reads one pixel of a bitmap resource as a memory DC shows it. A bitmap that fails to load gives
// CLR_INVALID, which callers must rule out before they compare colours.
COLORREF BitmapPixel(UINT id, CPoint pt)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(id))
        return CLR_INVALID;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* previous = dc.SelectObject(&bitmap);
    COLORREF colour = dc.GetPixel(pt);
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back in before
    // the CBitmap is destroyed.
    dc.SelectObject(previous);
    return colour;
}

// A tree with one category and one entry, and with columns of 200 and 150 pixels, so that cells
// end at x = 350. The row rectangles are taken once, at construction: they go stale if rows are
// added above, sorted or scrolled up or down.
struct PaintedTree {
    TreeListHost host;
    HTREEITEM category = nullptr;
    HTREEITEM entry = nullptr;
    CRect categoryRow, entryRow;

    explicit PaintedTree(int level = 0)
    {
        host.treeList.InsertColumn(0, L"Name", 0, 200);
        host.treeList.InsertColumn(1, L"Key", 0, 150);
        category = host.treeList.InsertParent(L"Startup", level);
        entry = host.treeList.InsertChild(category, L"Startup", L"HKLM\\Run", L"", L"", L"", 0, 0, 0);
        host.tree().GetItemRect(category, &categoryRow, FALSE);
        host.tree().GetItemRect(entry, &entryRow, FALSE);
        host.tree().Invalidate();
    }
};

TEST(TreeListPaintTest, CategoryRowsShowTheBadgeOfTheirLevel)
{
    // Level 3 has no bitmap of its own and shows the same badge as level 2.
    const struct { int level; UINT bitmap; } cases[] = {
        {0, IDB_BADGE_HIGH}, {1, IDB_BADGE_MEDIUM}, {2, IDB_BADGE_LOW}, {3, IDB_BADGE_LOW}};
    for (const auto& c : cases) {
        PaintedTree painted(c.level);
        // The badge starts 19 pixels plus a check box right of the row's left.
        CPoint inBadge(6, 8);
        COLORREF expected = BitmapPixel(c.bitmap, inBadge);
        ASSERT_NE(CLR_INVALID, expected);
        // 35 is the 19 pixels plus a check box of 16. With inBadge the point read is 41 pixels
        // right of the row's left edge and 8 below its top.
        CPoint onScreen(painted.categoryRow.left + 35 + inBadge.x, painted.categoryRow.top + inBadge.y);
        EXPECT_EQ(expected, PixelAt(painted.host.tree(), onScreen)) << "level " << c.level;
    }
}

TEST(TreeListPaintTest, LevelsWithoutABadgeImageGetNone)
{
    // -1: a named row without a column 8.
    for (int level : {4, 9, -1}) {
        PaintedTree painted(level);
        CRect row = painted.categoryRow;
        if (level < 0) {
            // A row inserted straight into the tree gets a name but no level text. Its rectangle
            // replaces the category's, as this is the row to be examined.
            HTREEITEM bare = painted.host.tree().InsertItem(L"No level", 0, 0);
            painted.host.tree().GetItemRect(bare, &row, FALSE);
        }
        CPoint inBadge(6, 8);
        CPoint onScreen(row.left + 35 + inBadge.x, row.top + inBadge.y);
        COLORREF colour = PixelAt(painted.host.tree(), onScreen);
        // The pixel is compared with each of the three badges, since an unknown level must not
        // fall back to one of them.
        for (UINT bitmap : {IDB_BADGE_HIGH, IDB_BADGE_MEDIUM, IDB_BADGE_LOW})
            EXPECT_NE(BitmapPixel(bitmap, inBadge), colour) << "level " << level;
    }
}

TEST(TreeListPaintTest, SelectedRowIsFilledWithTheHighlightColour)
{
    PaintedTree painted;
    CNewTreeListCtrl& tree = painted.host.tree();
    // x = 340 is inside the last column, which ends at 350, and well right of the short key text,
    // so the pixel shows the row's background.
    CPoint inRow(340, painted.entryRow.CenterPoint().y);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), PixelAt(tree, inRow));
    tree.SelectItem(painted.entry);
    tree.Invalidate();
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), PixelAt(tree, inRow));
    // Right of the columns nothing is filled.
    CRect client;
    tree.GetClientRect(&client);
    // The point read next is client.right - 2, so the client must reach at least 353 for it to lie
    // beyond the columns' end at 350.
    ASSERT_GT(client.right, 352) << "no room right of the columns";
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), PixelAt(tree, CPoint(client.right - 2, inRow.y)));
}

TEST(TreeListPaintTest, RowsWithTextAreUnderlinedAcrossTheClientArea)
{
    PaintedTree painted;
    CNewTreeListCtrl& tree = painted.host.tree();
    CRect client;
    tree.GetClientRect(&client);
    // The line takes the row's last pixel row. It is read near the client's right edge because it
    // runs on past the last column.
    int y = painted.entryRow.bottom - 1;
    EXPECT_EQ(::GetSysColor(COLOR_3DLIGHT), PixelAt(tree, CPoint(client.right - 3, y)));
}

TEST(TreeListPaintTest, ScrolledColumnsPaintShifted)
{
    PaintedTree painted;
    // Brings the columns to 200 + 150 + 400 = 750 pixels, more than the client shows, so that
    // there is something to scroll.
    painted.host.treeList.InsertColumn(2, L"Data", 0, 400);
    painted.host.treeList.ResetScrollBar();
    CNewTreeListCtrl& tree = painted.host.tree();
    tree.SelectItem(painted.entry);
    tree.Invalidate();
    int y = painted.entryRow.CenterPoint().y;
    // The highlighted pixels of the row between x and x + 20 (its texts are
    // drawn over the highlight in their own colour).
    auto highlighted = [&](int x) {
        int count = 0;
        for (int at = x; at < x + 20; ++at)
            count += PixelAt(tree, CPoint(at, y)) == ::GetSysColor(COLOR_HIGHLIGHT);
        return count;
    };
    // Unscrolled, the selection starts right of the row's left edge.
    ASSERT_EQ(0, highlighted(0));
    // Scrolled to the right end, the columns' right is the client's: the
    // selection ends there, and starts that much further left, past the edge.
    painted.host.treeList.OnHScroll(SB_RIGHT, 0, &painted.host.bar());
    int offset = -tree.GetHorizontalOffset();
    ASSERT_GT(offset, 100);
    tree.Invalidate();
    // 750 - offset is where the columns end on the screen after the scroll. Three pixels left of
    // it must still be highlighted.
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), PixelAt(tree, CPoint(750 - offset - 3, y)));
    EXPECT_GE(highlighted(0), 10) << "the selection did not follow the scroll";
}

} // namespace

namespace {

TEST(TreeListPaintTest, TextsTooWideForTheirCellEndInAnEllipsisAndLeave8Pixels)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The widths depend on the font selected in the DC. keyWidth and FitItemText must measure with
    // the same one.
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    const CString key = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    int keyWidth = dc.GetTextExtent(key).cx;

    EXPECT_EQ(CString(), CNewTreeListCtrl::FitItemText(dc, CString(), 50));
    EXPECT_EQ(key, CNewTreeListCtrl::FitItemText(dc, key, keyWidth + 8)) << "exactly 8 pixels free";
    // The ellipsis is the least that is returned for a text that does not fit, even where it is
    // itself wider than the cell.
    EXPECT_EQ(CString(L" ..."), CNewTreeListCtrl::FitItemText(dc, L"W", 6)) << "a single character";
    EXPECT_EQ(CString(L" ..."), CNewTreeListCtrl::FitItemText(dc, key, 0));

    // The first width is one pixel short of fitting. The others force deeper cuts.
    for (int width : {keyWidth + 7, keyWidth / 2, 60, 30}) {
        CString shown = CNewTreeListCtrl::FitItemText(dc, key, width);
        ASSERT_GE(shown.GetLength(), 4) << "width " << width;
        EXPECT_EQ(CString(L" ..."), shown.Right(4)) << "width " << width;
        CString kept = shown.Left(shown.GetLength() - 4);
        EXPECT_EQ(kept, key.Left(kept.GetLength())) << "width " << width;
        EXPECT_LE(dc.GetTextExtent(shown).cx, width - 8) << "width " << width << ": " << shown.GetString();
        // A shortened text loses at least two characters, not just the last one.
        EXPECT_LT(kept.GetLength(), key.GetLength() - 1) << "width " << width;
    }
}

} // namespace
