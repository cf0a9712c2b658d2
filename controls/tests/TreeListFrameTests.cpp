// The tree-list frame: its windows, columns, header, layout and sideways scrolling.
#include "PaintCanvas.h"
#include "testsupport/windows/TreeListTestSupport.h"
#include "foundation/Constants.h"
#include <gtest/gtest.h>

using namespace treelisttests;

namespace {

using windowtests::PlaceInParent;

// The upper end of the range as set. GetScrollLimit differs: it takes the page size into account.
int ScrollMax(CScrollBar& bar)
{
    int minPos = 0, maxPos = 0;
    bar.GetScrollRange(&minPos, &maxPos);
    return maxPos;
}

TEST(TreeListFrameTest, InitializeCreatesTheWindowsOverTheFrame)
{
    // The second argument leaves the tree-list uninitialised. The calls up to InitializeTreeCtrl
    // must then do nothing and answer with -1, null or 0, and the frame must still have no child
    // window.
    TreeListHost host(L"Tree-list", false);
    EXPECT_FALSE(host.treeList.IsInitialized());
    host.treeList.OnSize();   // nothing yet to lay out
    host.treeList.ResetScrollBar();
    EXPECT_EQ(-1, host.treeList.InsertColumn(0, L"Name", 0, 100));
    EXPECT_EQ(nullptr, host.treeList.InsertParent(L"Startup", 0));
    EXPECT_EQ(0, host.treeList.GetItemCount());
    EXPECT_EQ(nullptr, ::GetWindow(host.frame, GW_CHILD));

    host.treeList.InitializeTreeCtrl();
    ASSERT_TRUE(host.treeList.IsInitialized());
    EXPECT_EQ(host.header().m_hWnd, ::GetDlgItem(host.frame, 6000));
    EXPECT_EQ(host.tree().m_hWnd, ::GetDlgItem(host.frame, 6001));
    // The scroll bar is a child of the dialog, not of the frame like the header and the tree, so
    // its expected place below is in the dialog's coordinates.
    EXPECT_EQ(host.bar().m_hWnd, ::GetDlgItem(host.dialog, 6003));
    EXPECT_TRUE(host.header().GetStyle() & HDS_BUTTONS);
    DWORD treeStyle = host.tree().GetStyle();
    // TVS_CHECKBOXES is in the mask but not in the expected value: the tree must not have that
    // style. Its boxes come from the state image list checked below.
    EXPECT_EQ((DWORD)(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_TRACKSELECT),
              treeStyle & (TVS_HASBUTTONS | TVS_LINESATROOT | TVS_TRACKSELECT | TVS_CHECKBOXES));
    EXPECT_FALSE(host.bar().IsWindowEnabled());

    CRect header = PlaceInParent(host.header());
    EXPECT_EQ(CPoint(0, 0), header.TopLeft());
    EXPECT_EQ(401, header.Width());
    CRect tree = PlaceInParent(host.tree());
    EXPECT_EQ(header.Height(), tree.top);
    EXPECT_EQ(0, tree.left);
    CRect bar = PlaceInParent(host.bar());
    EXPECT_EQ(12, bar.left);
    EXPECT_EQ(260, bar.bottom);
    EXPECT_EQ(::GetSystemMetrics(SM_CYHSCROLL), bar.Height());

    // Three state images cover the indexes 0 to 2: no box, unchecked and checked.
    EXPECT_EQ(3, host.tree().GetImageList(TVSIL_STATE)->GetImageCount());
    EXPECT_EQ(15, host.tree().GetImageList(TVSIL_NORMAL)->GetImageCount());
    EXPECT_EQ(4, host.tree().GetBadgeImages().GetImageCount());
    int cx = 0, cy = 0;
    host.tree().GetBadgeImages().GetIconSize(&cx, &cy);
    EXPECT_EQ(CSize(65, 23), CSize(cx, cy));
}

TEST(TreeListFrameTest, ColumnsKeepWidthAlignmentAndTheFirstIsOwnerDrawn)
{
    TreeListHost host;
    CNewTreeListCtrl& tree = host.tree();
    EXPECT_EQ(0, host.treeList.InsertColumn(0, L"Name", 0, 120));
    EXPECT_EQ(1, host.treeList.InsertColumn(1, L"Key", 1, 80));
    EXPECT_EQ(2, host.treeList.InsertColumn(2, L"Value", 2, 60));
    // No width is given, so the expected one is read back from the header. The alignment 7 is none
    // of 0, 1 and 2 and must come back as 0.
    EXPECT_EQ(3, host.treeList.InsertColumn(3, L"Data", 7));
    EXPECT_EQ(4, tree.GetColumnsNum());
    const struct { int width, align; } expected[] = {{120, 0}, {80, 1}, {60, 2}, {HeaderWidth(host.header(), 3), 0}};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(expected[column].width, tree.GetColumnWidth(column)) << "column " << column;
        EXPECT_EQ(expected[column].align, tree.GetColumnAlign(column)) << "column " << column;
    }
    // A column that does not exist has width 0.
    EXPECT_EQ(0, tree.GetColumnWidth(9));
    // 120 + 80 + 60 = 260 for the columns with a given width.
    EXPECT_EQ(260 + HeaderWidth(host.header(), 3), tree.GetColumnsWidth());

    HDITEMW item{HDI_FORMAT};
    host.header().GetItem(0, &item);
    EXPECT_TRUE(item.fmt & HDF_OWNERDRAW);
    host.header().GetItem(1, &item);
    EXPECT_FALSE(item.fmt & HDF_OWNERDRAW);

    // The total is a stored value: after a change made directly in the header it stays old until
    // RecalcColumnsWidth sums again, to 120 + 200 + 60 = 380 plus the last column.
    SetHeaderWidth(host.header(), 1, 200);
    EXPECT_NE(380 + HeaderWidth(host.header(), 3), tree.GetColumnsWidth());
    tree.RecalcColumnsWidth();
    EXPECT_EQ(380 + HeaderWidth(host.header(), 3), tree.GetColumnsWidth());
}

TEST(TreeListFrameTest, ScrollBarHidesForNarrowColumnsAndShowsForWideOnes)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 150);
    host.treeList.InsertColumn(1, L"Key", 0, 150);
    // The columns take 150 + 150 = 300 pixels, less than the tree's 394, so there is nothing to
    // scroll and the tree uses the full height down to 247.
    host.treeList.ResetScrollBar();
    EXPECT_FALSE(host.bar().IsWindowVisible());
    EXPECT_FALSE(host.bar().IsWindowEnabled());
    EXPECT_EQ(0, host.tree().GetHorizontalOffset());
    CRect tree = PlaceInParent(host.tree());
    CRect header = PlaceInParent(host.header());
    EXPECT_EQ(CRect(0, header.Height(), 394, 247), tree);
    EXPECT_EQ(400, header.Width());
    // With nothing to scroll, a scroll request leaves the columns where they are.
    for (UINT code : {SB_RIGHT, SB_LINERIGHT, SB_PAGERIGHT, SB_THUMBTRACK}) {
        host.treeList.OnHScroll(code, 30, &host.bar());
        EXPECT_EQ(0, host.tree().GetHorizontalOffset()) << "code " << code;
        EXPECT_EQ(0, PlaceInParent(host.header()).left) << "code " << code;
    }

    // The third column brings the total to 600, more than the tree's width. The range then ends at
    // 600, the page is the tree's width, and the tree gives up the height of the bar at its
    // bottom.
    host.treeList.InsertColumn(2, L"Data", 0, 300);
    host.treeList.ResetScrollBar();
    EXPECT_TRUE(host.bar().IsWindowVisible());
    EXPECT_TRUE(host.bar().IsWindowEnabled());
    SCROLLINFO info{sizeof(info), SIF_ALL};
    host.bar().GetScrollInfo(&info);
    tree = PlaceInParent(host.tree());
    EXPECT_EQ(600, info.nMax);
    EXPECT_EQ((UINT)tree.Width(), info.nPage);
    EXPECT_EQ(247 - ::GetSystemMetrics(SM_CYHSCROLL), tree.bottom);
    CRect bar = PlaceInParent(host.bar());
    EXPECT_EQ(CRect(12, 260 - ::GetSystemMetrics(SM_CYHSCROLL), 12 + tree.Width(), 260), bar);
}

// One scroll request: the bar is put at start, then code and pos go to OnHScroll. pos matters to
// the thumb codes. The negative values of expected are markers for results that depend on the
// client width, which is known only at run time.
struct ScrollCase {
    LPCWSTR name;
    int start;
    UINT code;
    UINT pos;
    int expected;   // -1: the limit less one, -2: start less the page, -3: start plus the page
};

TEST(TreeListFrameTest, HorizontalScrollArithmetic)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 400);
    host.treeList.InsertColumn(1, L"Data", 0, 1000);
    host.treeList.ResetScrollBar();
    CScrollBar& bar = host.bar();
    // The limit is the range's end less the page plus 1. With columns of 1400 and a page of 394
    // that is 1007, so the furthest position, limit - 1 = 1006, puts the last column's right edge
    // at the client's right edge.
    int limit = bar.GetScrollLimit();
    CRect client;
    host.tree().GetClientRect(&client);
    int page = client.Width();
    // Leaves room for the cases below: a page right from 10 must be a full page and not be cut at
    // the end. With a page of 394 the limit of 1007 is above 2 * 394 + 20 = 808.
    ASSERT_GT(limit, 2 * page + 20);

    // A line is 6 pixels: 7 goes to 1, 100 to 94 or 106, while 5 stops at 0 and limit - 3 stops at
    // limit - 1. Thumb positions 12 and 13 both land on 18, which is 3 lines, and 0 stays 0.
    const ScrollCase cases[] = {
        {L"line left from 5", 5, SB_LINELEFT, 0, 0},
        {L"line left from 7", 7, SB_LINELEFT, 0, 1},
        {L"line left from 100", 100, SB_LINELEFT, 0, 94},
        {L"line right", 100, SB_LINERIGHT, 0, 106},
        {L"line right at the end", limit - 3, SB_LINERIGHT, 0, -1},
        {L"page left near the start", 20, SB_PAGELEFT, 0, 0},
        {L"page left", page + 30, SB_PAGELEFT, 0, 30},
        {L"page right", 10, SB_PAGERIGHT, 0, -3},
        {L"page right past the end", limit - 20, SB_PAGERIGHT, 0, -1},
        {L"left end", 50, SB_LEFT, 0, 0},
        {L"right end", 50, SB_RIGHT, 0, -1},
        {L"thumb to 13", 0, SB_THUMBTRACK, 13, 18},
        {L"thumb to 12", 0, SB_THUMBPOSITION, 12, 18},
        {L"thumb to 0", 40, SB_THUMBTRACK, 0, 0},
        {L"thumb past the limit", 0, SB_THUMBTRACK, (UINT)limit, -1},
        {L"end of scrolling", 37, SB_ENDSCROLL, 0, 37},
    };
    for (const auto& c : cases) {
        // Sets the bar alone, without moving the columns, so each case starts from its own
        // position whatever the case before left behind.
        bar.SetScrollPos(c.start, FALSE);
        host.treeList.OnHScroll(c.code, c.pos, &bar);
        int expected = c.expected == -1 ? limit - 1 : c.expected == -3 ? c.start + page : c.expected;
        EXPECT_EQ(expected, bar.GetScrollPos()) << c.name;
        // The three must agree: the tree's offset and the header window's left edge are both the
        // negative of the bar's position, or headings and cells would no longer line up.
        EXPECT_EQ(-expected, host.tree().GetHorizontalOffset()) << c.name;
        EXPECT_EQ(-expected, PlaceInParent(host.header()).left) << c.name;
    }

    // Another scroll bar of the dialog is not the tree-list's business.
    CScrollBar other;
    ASSERT_TRUE(other.Create(WS_CHILD | SBS_HORZ, CRect(0, 270, 100, 285), &host.dialog, 77));
    // From 60, SB_LEFT would go to 0 if the other bar's request were taken.
    bar.SetScrollPos(60, FALSE);
    host.treeList.OnHScroll(SB_LEFT, 0, &other);
    EXPECT_EQ(60, bar.GetScrollPos());
}

TEST(TreeListFrameTest, ResetKeepsTheScrollWithinNarrowerColumns)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 400);
    host.treeList.InsertColumn(1, L"Data", 0, 800);
    host.treeList.ResetScrollBar();
    host.treeList.OnHScroll(SB_RIGHT, 0, &host.bar());
    // Makes sure that the position is beyond what the narrower columns allow. Columns of 1200 with
    // a page of 394 put the right end at 806.
    ASSERT_GT(host.bar().GetScrollPos(), 500);

    SetHeaderWidth(host.header(), 1, 100);
    // The columns now take 400 + 100 = 500 pixels, which leaves a limit of about 107, so the old
    // position has to be pulled back and the tree and header have to follow it.
    host.treeList.ResetScrollBar();
    int pos = host.bar().GetScrollPos();
    EXPECT_LE(pos, host.bar().GetScrollLimit());
    EXPECT_EQ(-pos, host.tree().GetHorizontalOffset());
    EXPECT_EQ(-pos, PlaceInParent(host.header()).left);
}

TEST(TreeListFrameTest, OnSizeLaysTheTreeOutAgain)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 100);
    // A frame of 300 by 200 gives a tree that ends at 294 and 197, so 6 pixels are kept free at
    // the right and 3 at the bottom. The single column of 100 fits, hence no bar and a range that
    // ends at 0.
    host.frame.MoveWindow(10, 10, 300, 200);
    host.treeList.OnSize();
    EXPECT_EQ(CRect(0, PlaceInParent(host.header()).Height(), 294, 197), PlaceInParent(host.tree()));
    EXPECT_FALSE(host.bar().IsWindowVisible());
    EXPECT_EQ(0, ScrollMax(host.bar()));
}

TEST(TreeListFrameTest, TrackingStopsAt50Pixels)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 150);
    host.treeList.InsertColumn(1, L"Key", 0, 150);
    CNewHeaderCtrl& header = host.header();
    // Here, to is where the column's right edge is dragged. Column 1 begins at 150, so 170 asks
    // for a width of 20 and gets 50, and 270 gives 120. Column 0 begins at 0, so 10 asks for 10
    // and gets 50 too.
    const struct { int column, to, expected; } cases[] = {{1, 150 + 20, 50}, {1, 150 + 120, 120}, {0, 10, 50}};
    for (const auto& c : cases) {
        CRect item;
        header.GetItemRect(c.column, &item);
        int y = item.CenterPoint().y;
        // Grabs the divider one pixel right of the column's edge. The move and the release add the
        // same pixel, so the edge itself ends at c.to.
        header.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.right + 1, y));
        header.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.to + 1, y));
        header.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.to + 1, y));
        EXPECT_EQ(c.expected, HeaderWidth(header, c.column)) << "column " << c.column << " to " << c.to;
        // Back to 150, so that the next case finds the columns where its numbers expect them.
        SetHeaderWidth(header, c.column, 150);
    }
}

// The owner-drawn first column shows up to 255 characters of its heading.
TEST(TreeListFrameTest, OwnerDrawnHeadingShowsUpTo255Characters)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"", 0, 150);
    CNewHeaderCtrl& header = host.header();
    // 3000 pixels leave more than 11 for each of 256 characters, so that a missing character is
    // due to the length limit and not to the item's width.
    const CRect item(0, 0, 3000, 20);
    // Sets the heading, has the header draw item 0 straight into a memory canvas and returns its
    // pixels row by row. heading is taken by value because GetBuffer needs a string that can be
    // written to.
    auto drawn = [&](CString heading) {
        HDITEMW text{HDI_TEXT};
        text.pszText = heading.GetBuffer();
        header.SetItem(0, &text);
        paintingtests::PaintCanvas canvas(item.Width(), item.Height());
        DRAWITEMSTRUCT draw{ODT_HEADER, 6000, 0, ODA_DRAWENTIRE, 0, header.m_hWnd, canvas.dc.m_hDC, item, 0};
        header.DrawItem(&draw);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < item.Height(); ++y)
            for (COLORREF colour : canvas.Row(y, item.Width()))
                pixels.push_back(colour);
        return pixels;
    };
    // 254 narrow letters put the W at place 255, the last that may show. Adding it must change the
    // picture; a second W at place 256 must not.
    const CString start(L'x', 254);
    const auto shown = drawn(start + L"W");
    EXPECT_TRUE(drawn(L"") != drawn(start)) << "no heading drawn";
    EXPECT_TRUE(drawn(start) != shown) << "the 255th character is not drawn";
    EXPECT_TRUE(drawn(start + L"WW") == shown) << "the 256th character is drawn";
}

// Joins the column 0 texts of the root rows in their present order, so that three rows named by
// one digit read as a string such as 210.
CString RootOrder(CNewTreeListCtrl& tree)
{
    CString order;
    for (HTREEITEM row = tree.GetRootItem(); row; row = tree.GetNextSiblingItem(row))
        order += tree.GetItemText(row, 0);
    return order;
}

TEST(TreeListFrameTest, FirstHeaderColumnSortsOnlyInTheDetailsAndRecoverDialogs)
{
    // The rows go in as 0, 2, 1. Where sorting is on, the first click gives descending order and
    // the second ascending. 021 after both clicks means that no sort took place, as with a single
    // column or with the last two captions.
    const struct { LPCWSTR caption; int columns; LPCWSTR afterFirst, afterSecond; } cases[] = {
        {CSTR_TITLE_REGISTRY_CLEANER_DETAILS, 2, L"210", L"012"},
        {L"RECOVER BACKUP", 2, L"210", L"012"},
        {CSTR_TITLE_REGISTRY_CLEANER_DETAILS, 1, L"021", L"021"},
        {L"Registry Cleaner Details - kel veltrix", 2, L"021", L"021"},
        {L"Recover Ignore List", 2, L"021", L"021"},
    };
    for (const auto& c : cases) {
        TreeListHost host(c.caption);
        for (int column = 0; column < c.columns; ++column)
            host.treeList.InsertColumn(column, L"Column", 0, 100);
        // The digit is the row's name and also its column 5 text, since a sort by column 0
        // compares column 5.
        for (LPCWSTR digit : {L"0", L"2", L"1"})
            AddRootWithColumn5(host.tree(), digit, digit);
        // A press and a release at the same point, 20 pixels into the first column and away from
        // its divider at 100, so that it counts as a click and not as a drag.
        host.header().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
        host.header().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
        EXPECT_EQ(CString(c.afterFirst), RootOrder(host.tree())) << CString(c.caption).GetString() << " " << c.columns;
        host.header().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
        host.header().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
        EXPECT_EQ(CString(c.afterSecond), RootOrder(host.tree())) << CString(c.caption).GetString() << " " << c.columns;
    }
}

TEST(TreeListFrameTest, HeaderPaintResynchronisesTheWidthInTheDetailsDialogOnly)
{
    for (bool details : {true, false}) {
        TreeListHost host(details ? CSTR_TITLE_REGISTRY_CLEANER_DETAILS.GetString() : L"Reports");
        host.treeList.InsertColumn(0, L"Name", 0, 150);
        host.treeList.InsertColumn(1, L"Key", 0, 150);
        host.treeList.ResetScrollBar();
        // The columns still fit at 300 pixels. If the bar were already shown, the checks below
        // would prove nothing.
        ASSERT_FALSE(host.bar().IsWindowVisible());
        SetHeaderWidth(host.header(), 1, 500);
        // Forces the pending paint now. In the details dialog the paint takes over the new total
        // of 150 + 500 = 650 and brings up the bar; elsewhere the stored width stays as it was.
        host.header().UpdateWindow();
        EXPECT_EQ(details, host.tree().GetColumnsWidth() == 650) << "details " << details;
        EXPECT_EQ(details, (bool)host.bar().IsWindowVisible()) << "details " << details;
        EXPECT_EQ(details, (bool)host.bar().IsWindowEnabled()) << "details " << details;
    }
}

TEST(TreeListFrameTest, RedrawParentFlagRepaintsTheDialogOnRelease)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 150);
    host.treeList.InsertColumn(1, L"Key", 0, 150);
    for (BOOL redraw : {FALSE, TRUE}) {
        host.treeList.SetHeaderRedrawParent(redraw);
        // Paints what is already pending in the dialog, so that an update region found after the
        // release comes from the release alone.
        host.dialog.UpdateWindow();
        host.header().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
        CRect update;
        EXPECT_EQ(redraw, host.dialog.GetUpdateRect(&update)) << "redraw " << redraw;
    }
}

} // namespace
