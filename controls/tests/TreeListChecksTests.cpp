// The tree-list's check boxes, and what its mouse presses tell the frame.
#include "testsupport/windows/TreeListTestSupport.h"
#include <gtest/gtest.h>

using namespace treelisttests;

namespace {

// A category row with the handles of its entries in the order they were inserted, so entries[0] is
// its first child until the rows are sorted.
struct Category {
    HTREEITEM row;
    std::vector<HTREEITEM> entries;
};

Category MakeCategory(CLoomwatchTreeCtrl& treeList, LPCWSTR name, int entries)
{
    Category category{treeList.InsertParent(name, 0), {}};
    for (int i = 0; i < entries; ++i)
        category.entries.push_back(treeList.InsertChild(category.row, L"entry", L"", L"", L"", L"", 0, 0, 1));
    return category;
}

// The state image index sits in bits 12 to 15 of the item state, hence the shift. These tests read
// 0 as no box, 1 as unchecked and 2 as checked.
int State(CTreeCtrl& tree, HTREEITEM row)
{
    return (int)(tree.GetItemState(row, TVIS_STATEIMAGEMASK) >> 12);
}

// Finds the box by hit testing and clicks 4 pixels inside its left edge. The x is used without a
// scroll offset, so the tree must not be scrolled sideways. A failed ASSERT_GE leaves this helper
// but not the test that called it.
void ClickBox(CNewTreeListCtrl& tree, HTREEITEM row)
{
    int x = FindHit(tree, row, TVHT_ONITEMSTATEICON);
    ASSERT_GE(x, 0) << "no state image on the row";
    CRect rect;
    tree.GetItemRect(row, &rect, FALSE);
    Click(tree, CPoint(x + 4, rect.CenterPoint().y));
}

TEST(TreeListChecksTest, RowsAreCheckedWhenInsertedAndSetCheckAllReachesDirectChildren)
{
    TreeListHost host;
    Category a = MakeCategory(host.treeList, L"A", 2);
    Category b = MakeCategory(host.treeList, L"B", 1);
    for (HTREEITEM row : {a.row, a.entries[0], a.entries[1], b.row, b.entries[0]})
        EXPECT_EQ(2, State(host.tree(), row));

    // With a row given, the call reaches that row and its direct children; B must stay checked.
    // Without a row, as further down, it reaches both categories.
    EXPECT_TRUE(host.treeList.SetCheckAll(FALSE, a.row));
    for (HTREEITEM row : {a.row, a.entries[0], a.entries[1]})
        EXPECT_FALSE(host.treeList.GetCheck(row));
    EXPECT_TRUE(host.treeList.GetCheck(b.row));

    EXPECT_TRUE(host.treeList.SetCheckAll(FALSE));
    EXPECT_FALSE(host.treeList.GetCheck(b.entries[0]));
    EXPECT_TRUE(host.treeList.SetCheckAll(TRUE));
    for (HTREEITEM row : {a.row, a.entries[0], a.entries[1], b.row, b.entries[0]})
        EXPECT_EQ(2, State(host.tree(), row));

    // No box counts as checked; no row as unchecked.
    host.tree().SetItemState(b.entries[0], INDEXTOSTATEIMAGEMASK(0), TVIS_STATEIMAGEMASK);
    EXPECT_TRUE(host.treeList.GetCheck(b.entries[0]));
    EXPECT_FALSE(host.treeList.GetCheck(nullptr));
}

TEST(TreeListChecksTest, ClickingAnEntryBoxUpdatesItsCategory)
{
    TreeListHost host;
    Category category = MakeCategory(host.treeList, L"Startup", 2);
    CNewTreeListCtrl& tree = host.tree();

    // The states of entry 0, entry 1 and the category go from 2, 2, 2 to 1, 2, 1, then 1, 1, 1,
    // then 2, 1, 1 and at last 2, 2, 2.
    ClickBox(tree, category.entries[0]);
    EXPECT_EQ(1, State(tree, category.entries[0]));
    EXPECT_EQ(1, State(tree, category.row)) << "unchecking one entry unchecks the category";
    EXPECT_EQ(category.entries[0], tree.GetSelectedItem());

    ClickBox(tree, category.entries[1]);
    EXPECT_EQ(1, State(tree, category.row));
    ClickBox(tree, category.entries[0]);
    EXPECT_EQ(1, State(tree, category.row)) << "one entry is still unchecked";
    ClickBox(tree, category.entries[1]);
    EXPECT_EQ(2, State(tree, category.row)) << "checking the last unchecked entry checks the category";
}

TEST(TreeListChecksTest, ClickingACategoryBoxSetsItAndAllItsEntries)
{
    TreeListHost host;
    Category category = MakeCategory(host.treeList, L"Fonts", 3);
    CNewTreeListCtrl& tree = host.tree();
    // Makes a mixed start: this entry is unchecked while its category still is checked. The click
    // must give the entries the category's new state, 1; toggling each row by itself would turn
    // this one back to 2.
    host.treeList.SetCheckAll(FALSE, category.entries[1]);

    ClickBox(tree, category.row);
    for (HTREEITEM row : category.entries)
        EXPECT_EQ(1, State(tree, row));
    EXPECT_EQ(1, State(tree, category.row));
    ClickBox(tree, category.row);
    for (HTREEITEM row : category.entries)
        EXPECT_EQ(2, State(tree, row));
    EXPECT_EQ(2, State(tree, category.row));
}

TEST(TreeListChecksTest, ScrolledSidewaysAClickActsOnTheBoxWhereItIsSeen)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 400);
    host.treeList.InsertColumn(1, L"Data", 0, 1000);
    Category category = MakeCategory(host.treeList, L"MRU", 2);
    host.treeList.OnHScroll(SB_THUMBTRACK, 13, &host.bar());
    CNewTreeListCtrl& tree = host.tree();
    ASSERT_EQ(-18, tree.GetHorizontalOffset());

    HTREEITEM entry = category.entries[1];
    int box = FindHit(tree, entry, TVHT_ONITEMSTATEICON);
    // The box must lie at least 18 pixels from the left, or the scroll would have moved it out of
    // the client area.
    ASSERT_GE(box, 18);
    CRect row;
    tree.GetItemRect(entry, &row, FALSE);
    // Hit testing gives the box's place without the scroll. It is painted 18 pixels further left,
    // so the click goes there, and 4 pixels into the box.
    Click(tree, CPoint(box - 18 + 4, row.CenterPoint().y));
    EXPECT_EQ(1, State(tree, entry));
    EXPECT_EQ(1, State(tree, category.row));
    EXPECT_EQ(entry, tree.GetSelectedItem());
}

TEST(TreeListChecksTest, ExpandButtonPressAndDoubleClickAreTold)
{
    TreeListHost host;
    host.treeList.InsertColumn(0, L"Name", 0, 200);
    host.treeList.InsertColumn(1, L"Key", 0, 100);
    Category category = MakeCategory(host.treeList, L"COM", 1);
    CNewTreeListCtrl& tree = host.tree();
    CRect row;
    tree.GetItemRect(category.row, &row, FALSE);
    int button = FindHit(tree, category.row, TVHT_ONITEMBUTTON);
    ASSERT_GE(button, 0);

    Click(tree, CPoint(button + 2, row.CenterPoint().y));
    // An assertion, not an expectation, because the next lines index the received messages.
    ASSERT_EQ(1u, host.frame.received.size());
    EXPECT_EQ((UINT)WM_LBUTTONDOWN, host.frame.received[0].message);
    EXPECT_EQ(0u, host.frame.received[0].wParam);
    EXPECT_EQ(0, host.frame.received[0].lParam);
    EXPECT_EQ(category.row, tree.GetSelectedItem());

    // A press on a label tells nothing.
    Click(tree, CPoint(250, row.CenterPoint().y));
    EXPECT_EQ(1u, host.frame.received.size());

    // x = 250 lies in the second column, which spans 200 to 300. The double click adds exactly one
    // message to the one from the expand button.
    DoubleClick(tree, CPoint(250, row.CenterPoint().y));
    ASSERT_EQ(2u, host.frame.received.size());
    EXPECT_EQ((UINT)WM_LBUTTONDBLCLK, host.frame.received[1].message);
    EXPECT_EQ(0, host.frame.received[1].lParam);
    EXPECT_EQ(tree.m_hWnd, ::GetFocus());
}

} // namespace
