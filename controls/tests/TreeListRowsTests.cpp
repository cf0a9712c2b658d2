// The tree-list's rows: their texts, the index of category rows, reading by
// display index, deleting and sorting.
#include "testsupport/windows/TreeListTestSupport.h"
#include <gtest/gtest.h>

using namespace treelisttests;

namespace {

// A category keeps its name in column 0 and its level in column 8. An entry leaves column 0 empty,
// and its arguments fill the columns from 1 on: the numbers 1 and 0 become the texts of columns 6
// and 7, while the last argument, 3, is the image and no text. Columns past the end and a null row
// read as empty.
TEST(TreeListRowsTest, CategoryAndEntryRowsReadBackTheirColumns)
{
    TreeListHost host;
    HTREEITEM category = host.treeList.InsertParent(L"Startup", 2);
    ASSERT_NE(nullptr, category);
    HTREEITEM entry = host.treeList.InsertChild(category, L"Startup", L"HKEY_LOCAL_MACHINE\\Run", L"Who?",
                                                L"", L"C:\\a & b.exe", 1, 0, 3);
    ASSERT_NE(nullptr, entry);

    const struct { HTREEITEM row; int column; LPCWSTR text; } cases[] = {
        {category, 0, L"Startup"}, {category, 1, L""}, {category, 7, L""}, {category, 8, L"2"}, {category, 9, L""},
        {entry, 0, L""}, {entry, 1, L"Startup"}, {entry, 2, L"HKEY_LOCAL_MACHINE\\Run"}, {entry, 3, L"Who?"},
        {entry, 4, L""}, {entry, 5, L"C:\\a & b.exe"}, {entry, 6, L"1"}, {entry, 7, L"0"}, {entry, 8, L""},
        {nullptr, 0, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text), host.treeList.GetItemText(c.row, c.column)) << "column " << c.column;

    EXPECT_EQ(2, host.treeList.GetItemCount());
    EXPECT_TRUE(host.treeList.ItemHasChildren(category));
    EXPECT_EQ(entry, host.treeList.GetChildItem(category));
    // The long form expands its category.
    EXPECT_TRUE(host.tree().GetItemState(category, TVIS_EXPANDED) & TVIS_EXPANDED);
    TVITEMW image{TVIF_IMAGE | TVIF_SELECTEDIMAGE, entry};
    ASSERT_TRUE(host.tree().GetItem(&image));
    EXPECT_EQ(3, image.iImage);
    EXPECT_EQ(3, image.iSelectedImage);
    // The tree view's own text stays empty.
    EXPECT_EQ(CString(), host.tree().CTreeCtrl::GetItemText(category));
}

TEST(TreeListRowsTest, TextsAreAppendedInCallOrderWhateverTheColumnArgument)
{
    TreeListHost host;
    CNewTreeListCtrl& tree = host.tree();
    HTREEITEM row = tree.InsertItem(L"", 0, 0);
    // The column numbers 5, 1, 1 and 9 are not used as places: the four texts land in columns 1 to
    // 4, after the empty column 0 from InsertItem. An empty text takes up a column too, which is
    // why "fourth" is in column 4.
    for (auto [column, text] : {std::pair{5, L"first"}, {1, L""}, {1, L""}, {9, L"fourth"}})
        EXPECT_TRUE(tree.SetItemText(row, column, text));
    const LPCWSTR expected[] = {L"", L"first", L"", L"", L"fourth", L""};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(CString(expected[column]), tree.GetItemText(row, column)) << "column " << column;
    EXPECT_FALSE(tree.SetItemText(nullptr, 1, L"x"));
    EXPECT_FALSE(tree.SetItemBold(nullptr, TRUE));
    EXPECT_EQ(0u, tree.GetItemData(nullptr));

    // A row the tree view holds without a record answers like no row.
    HTREEITEM bare = tree.CTreeCtrl::InsertItem(L"bare");
    EXPECT_EQ(CString(), tree.GetItemText(bare, 0));
    EXPECT_FALSE(tree.SetItemData(bare, 7));
    EXPECT_FALSE(tree.DeleteItem(bare));

    // A value with its top bit set must come back unchanged, not cut or turned negative.
    EXPECT_TRUE(tree.SetItemData(row, 0xFFFFFFFEu));
    EXPECT_EQ(0xFFFFFFFEu, tree.GetItemData(row));
}

TEST(TreeListRowsTest, ParentIndexHoldsCategoryNamesOnly)
{
    TreeListHost host;
    HTREEITEM first = host.treeList.InsertParent(L"Shared DLL", 0);
    host.treeList.InsertChild(first, L"a", L"b", L"c", L"d", L"e", L"f", 2);
    EXPECT_EQ(first, host.treeList.FindParentItem(L"shared dll"));
    // The entry has an empty column 0, but entries are not in the index, so an empty name finds
    // nothing.
    EXPECT_EQ(nullptr, host.treeList.FindParentItem(L""));

    // Names are compared without regard to case, so this is the same name again and the later row
    // takes its place in the index. Deleting that row removes the name, although the first
    // category and its entry remain, which makes the count 2.
    HTREEITEM second = host.treeList.InsertParent(L"SHARED dll", 1);
    EXPECT_EQ(second, host.treeList.FindParentItem(L"Shared DLL"));
    EXPECT_TRUE(host.treeList.DeleteItem(second));
    EXPECT_EQ(nullptr, host.treeList.FindParentItem(L"Shared DLL"));
    EXPECT_EQ(2, host.treeList.GetItemCount());
}

TEST(TreeListRowsTest, DisplayIndexCountsRootsThenTheirChildren)
{
    TreeListHost host;
    HTREEITEM a = host.treeList.InsertParent(L"A", 0);
    HTREEITEM a1 = AddEntry(host.treeList, a, L"a1");
    HTREEITEM a2 = AddEntry(host.treeList, a, L"a2");
    HTREEITEM b = host.treeList.InsertParent(L"B", 1);
    HTREEITEM c = host.treeList.InsertParent(L"C", 2);
    HTREEITEM c1 = AddEntry(host.treeList, c, L"c1");
    const HTREEITEM expected[] = {a, a1, a2, b, c, c1, nullptr, nullptr};
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(expected[index], host.tree().GetTreeItem(index)) << "index " << index;
    // Entries carry their name in column 1 and categories in column 0, hence the different columns
    // for indexes 2 and 4.
    EXPECT_EQ(CString(L"a2"), host.treeList.GetItemTextAt(2, 1));
    EXPECT_EQ(CString(L"C"), host.treeList.GetItemTextAt(4, 0));
    EXPECT_EQ(CString(), host.treeList.GetItemTextAt(9, 0));
}

TEST(TreeListRowsTest, DeletingRowsKeepsCountsFlagsAndIndex)
{
    TreeListHost host;
    CNewTreeListCtrl& tree = host.tree();
    HTREEITEM category = host.treeList.InsertParent(L"Fonts", 1);
    HTREEITEM one = AddEntry(host.treeList, category, L"1");
    HTREEITEM two = AddEntry(host.treeList, category, L"2");
    HTREEITEM other = host.treeList.InsertParent(L"Sounds", 2);
    AddEntry(host.treeList, other, L"3");
    // Two categories and three entries. The deletions below bring the count to 4, to 3, and then
    // to 1, as Sounds takes its entry with it.
    EXPECT_EQ(5, host.treeList.GetItemCount());

    EXPECT_FALSE(host.treeList.DeleteItem(nullptr));
    EXPECT_TRUE(host.treeList.DeleteItem(one));
    EXPECT_EQ(4, host.treeList.GetItemCount());
    EXPECT_TRUE(host.treeList.ItemHasChildren(category));
    EXPECT_TRUE(host.treeList.DeleteItem(two));
    EXPECT_EQ(nullptr, host.treeList.GetChildItem(category));

    // A category deleted with its entry takes both off the count.
    EXPECT_TRUE(host.treeList.DeleteItem(other));
    EXPECT_EQ(1, host.treeList.GetItemCount());
    EXPECT_EQ(nullptr, host.treeList.FindParentItem(L"Sounds"));

    EXPECT_TRUE(host.treeList.DeleteAllItems());
    EXPECT_EQ(0, host.treeList.GetItemCount());
    // Compares the tree view's own count too, since the tree-list's count is checked separately
    // and the two must agree.
    EXPECT_EQ(0u, tree.GetCount());
    EXPECT_EQ(nullptr, host.treeList.FindParentItem(L"Fonts"));
}

// The texts of one column for first and the siblings after it. Children are not visited, and a
// null first gives an empty list.
std::vector<CString> Column(CNewTreeListCtrl& tree, HTREEITEM first, int column)
{
    std::vector<CString> texts;
    for (HTREEITEM row = first; row; row = tree.GetNextSiblingItem(row))
        texts.push_back(tree.GetItemText(row, column));
    return texts;
}

// Only the first digit of column 5 counts: "2x" is 2 and "19" is 1, so c comes between a and b. A
// row whose column 5 is empty sorts before 0, and descending order is the exact reverse.
TEST(TreeListRowsTest, SortByColumn0OrdersRootRowsByTheFirstDigitOfColumn5)
{
    TreeListHost host;
    CNewTreeListCtrl& tree = host.tree();
    AddRootWithColumn5(tree, L"b", L"2x");
    AddRootWithColumn5(tree, L"none", L"");
    AddRootWithColumn5(tree, L"a", L"0");
    AddRootWithColumn5(tree, L"c", L"19");
    EXPECT_TRUE(tree.SortItems(0, TRUE));
    EXPECT_EQ((std::vector<CString>{L"none", L"a", L"c", L"b"}), Column(tree, tree.GetRootItem(), 0));
    EXPECT_TRUE(tree.SortItems(0, FALSE));
    EXPECT_EQ((std::vector<CString>{L"b", L"c", L"a", L"none"}), Column(tree, tree.GetRootItem(), 0));
}

TEST(TreeListRowsTest, SortByLaterColumnsComparesTrailingNumbersByValue)
{
    TreeListHost host;
    CNewTreeListCtrl& tree = host.tree();
    HTREEITEM category = host.treeList.InsertParent(L"Files", 0);
    // Compared as plain text, item10 would come before item2 and item9. By value, 2 and 9 come
    // before 10, and the leading zeros of item0010x do not matter, so it stands beside item10.
    // Case is ignored too: ALPHA comes before beta, and Item1 before item2.
    for (LPCWSTR name : {L"item10", L"item9", L"beta", L"item0010x", L"ALPHA", L"item2", L"Item1"})
        AddEntry(host.treeList, category, name);
    const std::vector<CString> ascending = {L"ALPHA", L"beta", L"Item1", L"item2", L"item9", L"item0010x", L"item10"};
    EXPECT_TRUE(tree.SortItems(1, TRUE));
    EXPECT_EQ(ascending, Column(tree, tree.GetChildItem(category), 1));
    EXPECT_TRUE(tree.SortItems(1, FALSE));
    EXPECT_EQ(std::vector<CString>(ascending.rbegin(), ascending.rend()), Column(tree, tree.GetChildItem(category), 1));
}

TEST(TreeListRowsTest, RowsWithChildrenSortFirstInBothDirections)
{
    TreeListHost host;
    CNewTreeListCtrl& tree = host.tree();
    HTREEITEM category = host.treeList.InsertParent(L"Keys", 0);
    HTREEITEM leafA = AddEntry(host.treeList, category, L"a");
    HTREEITEM withChild = AddEntry(host.treeList, category, L"z");
    // Gives z a child of its own. In ascending order a would otherwise come first, so that is the
    // direction in which the rule shows.
    tree.InsertItem(L"", 0, 0, withChild);
    for (BOOL ascending : {TRUE, FALSE}) {
        EXPECT_TRUE(tree.SortItems(1, ascending));
        EXPECT_EQ(withChild, tree.GetChildItem(category)) << "ascending " << ascending;
        EXPECT_EQ(leafA, tree.GetNextSiblingItem(withChild)) << "ascending " << ascending;
    }
}

} // namespace
