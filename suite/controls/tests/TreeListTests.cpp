// The suite's scan-result tree-list in its wrapper: check boxes clicked at the
// screen follow a category's entries and back; the columns scroll sideways by
// the scroll bar's codes and by a click on its arrow; the category rows sort by
// the digit of their column 5.
#include "testsupport/windows/WindowTestSupport.h"
#include "suite/controls/RCLoomwatchTreeCtrl.h"
#include <gtest/gtest.h>

namespace {

// A page: the placeholder frame inside it, WM_HSCROLL forwarded to the wrapper.
class TreePage : public CWnd {
public:
    // Null outside the wrapper's lifetime; WindowProc then forwards nothing.
    suite::CRCLoomwatchTreeCtrl* tree = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the scroll code, the high word the thumb position, and lParam
        // the scroll bar's window.
        if (message == WM_HSCROLL && tree)
            tree->OnHScroll(LOWORD(wParam), HIWORD(wParam), (CScrollBar*)CWnd::FromHandle((HWND)lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class SuiteTreeList : public ::testing::Test {
protected:
    // The order matters: the frame needs the page as its parent, the wrapper needs the frame, and
    // the page knows the wrapper before InitializeTreeCtrl runs.
    void SetUp() override
    {
        ASSERT_TRUE(windowtests::CreateHost(m_page, CRect(60, 60, 560, 360), L"Tree page"));
        ASSERT_TRUE(m_frame.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 410, 260),
                                   &m_page, 100));
        m_tree = std::make_unique<suite::CRCLoomwatchTreeCtrl>(&m_frame);
        m_page.tree = m_tree.get();
        m_tree->InitializeTreeCtrl();
    }
    // The pointer is cleared first, so that a scroll message sent during destruction no longer
    // reaches the wrapper. The windows go while the wrapper object still exists, and only then is
    // it released.
    void TearDown() override
    {
        m_page.tree = nullptr;
        m_page.DestroyWindow();
        m_tree.reset();
    }

    void AddColumns(std::initializer_list<int> widths)
    {
        int column = 0;
        for (int width : widths)
            m_tree->InsertColumn(column++, L"Column", 0, width);
        // Runs once, after the last column, when the full width is known.
        m_tree->ResetScrollBar();
    }
    HTREEITEM AddCategory(LPCWSTR name, int entries)
    {
        HTREEITEM row = m_tree->InsertParent(name, 0);
        for (int i = 0; i < entries; ++i)
            m_tree->InsertChild(row, L"HKLM\\Key", L"Value", L"Data", L"", L"", 0, 0, 0);
        return row;
    }
    // A click at the screen on the row's check box, a double-click time after
    // the last one (so that two clicks are never one double click).
    void ClickCheckBox(HTREEITEM row)
    {
        // The condition is never true, so the wait lasts its full time while messages are still
        // handled.
        windowtests::PumpUntil([] { return false; }, ::GetDoubleClickTime() + 100);
        CTreeCtrl& tree = m_tree->GetTreeCtrl();
        CRect text;
        ASSERT_TRUE(tree.GetItemRect(row, &text, TRUE));
        const int y = text.CenterPoint().y;
        // Looks for the check box from the left edge up to the text. The probed point is x + 4:
        // with a state icon starting at 20, the loop stops at x = 16 and clicks at 20.
        for (int x = 0; x < text.left; ++x) {
            UINT flags = 0;
            if (tree.HitTest(CPoint(x + 4, y), &flags) == row && (flags & TVHT_ONITEMSTATEICON)) {
                POINT at{x + 4, y};
                tree.ClientToScreen(&at);
                windowtests::ClickAtScreen(at);
                // Gives the tree time to handle the click before the caller reads the check
                // states.
                windowtests::PumpUntil([] { return false; }, 150);
                return;
            }
        }
        FAIL() << "no check box on the row";
    }
    BOOL Checked(HTREEITEM row) { return m_tree->GetCheck(row); }

    TreePage m_page;
    CWnd m_frame;
    std::unique_ptr<suite::CRCLoomwatchTreeCtrl> m_tree;
};

TEST_F(SuiteTreeList, ClickedCheckBoxesFollowTheCategoryAndBack)
{
    AddColumns({150, 100, 100});
    HTREEITEM category = AddCategory(L"Startup Entries", 2);
    CTreeCtrl& tree = m_tree->GetTreeCtrl();
    HTREEITEM first = tree.GetChildItem(category);
    HTREEITEM second = tree.GetNextSiblingItem(first);
    ASSERT_TRUE(Checked(category) && Checked(first) && Checked(second)) << "new rows are checked";

    // The steps share one tree, so each starts from the state the step before left. After the
    // first, only the second entry is checked, which is why clicking the first entry again
    // completes the pair and checks the category. Reordering the rows changes what they expect.
    const struct {
        const char* what;
        HTREEITEM clicked;
        BOOL category, first, second;
    } steps[] = {
        {"unchecking an entry unchecks its checked category", first, FALSE, FALSE, TRUE},
        {"checking the last unchecked entry checks the category", first, TRUE, TRUE, TRUE},
        {"unchecking the category unchecks its entries", category, FALSE, FALSE, FALSE},
        {"one entry checked of two leaves the category unchecked", second, FALSE, FALSE, TRUE},
        {"checking the category checks its entries", category, TRUE, TRUE, TRUE},
    };
    for (const auto& step : steps) {
        ClickCheckBox(step.clicked);
        EXPECT_EQ(step.category, Checked(category)) << step.what << ": category";
        EXPECT_EQ(step.first, Checked(first)) << step.what << ": first entry";
        EXPECT_EQ(step.second, Checked(second)) << step.what << ": second entry";
    }
}

TEST_F(SuiteTreeList, SetCheckAllReachesCategoriesAndTheirEntriesOnly)
{
    AddColumns({150, 100});
    HTREEITEM one = AddCategory(L"One", 1), two = AddCategory(L"Two", 2);
    // New rows start checked, so the unchecked states below must come from this call.
    m_tree->SetCheckAll(FALSE, nullptr);
    CTreeCtrl& tree = m_tree->GetTreeCtrl();
    for (HTREEITEM row : {one, two, tree.GetChildItem(one), tree.GetChildItem(two)})
        EXPECT_FALSE(Checked(row));
    // A null row reads as unchecked.
    EXPECT_FALSE(Checked(nullptr));
}

TEST_F(SuiteTreeList, NarrowColumnsHideTheScrollBar)
{
    // Two columns of 100 fit into the 400 pixel wide frame, so there is nothing to scroll; the
    // header is still expected to span the whole 400, not just 200.
    AddColumns({100, 100});
    CScrollBar& bar = m_tree->GetTreeCtrl().GetHorizontalScrollBar();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(0, m_tree->GetTreeCtrl().GetHorizontalOffset());
    CRect header, frame;
    m_tree->GetTreeCtrl().GetHeader().GetWindowRect(&header);
    m_frame.GetWindowRect(&frame);
    EXPECT_EQ(frame.Width(), header.Width()) << "the header as wide as the placeholder";
}

TEST_F(SuiteTreeList, ScrollCodesMoveTheColumnsSideways)
{
    // 900 pixels of columns in a frame 400 wide make the scroll bar necessary.
    AddColumns({300, 300, 300});
    AddCategory(L"Startup Entries", 2);
    m_tree->ResetScrollBar();
    suite::CRCNewTreeListCtrl& list = m_tree->GetTreeCtrl();
    CScrollBar& bar = list.GetHorizontalScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    const int limit = bar.GetScrollLimit();
    // The fixed positions in the table go up to 30, so a limit above 40 keeps them clear of the
    // right end.
    ASSERT_GT(limit, 40);
    CRect client;
    list.GetClientRect(&client);
    const int page = client.Width();

    // A line step is 6 pixels and a page step the client width, both held between 0 and limit - 1:
    // 4 less a line gives 0, and limit - 3 plus a line gives limit - 1. A thumb position lands 5
    // further on, 13 giving 18, but 0 stays 0.
    const struct {
        int from;
        UINT code, position;
        int to;
    } cases[] = {
        {0, SB_LINERIGHT, 0, 6},
        {limit - 3, SB_LINERIGHT, 0, limit - 1},
        {0, SB_THUMBTRACK, 13, 18},
        {30, SB_THUMBTRACK, 0, 0},
        {0, SB_THUMBPOSITION, 25, 30},
        {4, SB_LINELEFT, 0, 0},
        {20, SB_LINELEFT, 0, 14},
        {page + 5, SB_PAGELEFT, 0, 5},
        {5, SB_PAGELEFT, 0, 0},
        {0, SB_PAGERIGHT, 0, std::min(page, limit - 1)},
        {20, SB_LEFT, 0, 0},
        {0, SB_RIGHT, 0, limit - 1},
        {20, SB_ENDSCROLL, 0, 20},
    };
    for (const auto& c : cases) {
        // This moves only the thumb; the columns still stand where the case before left them. The
        // offset checked below therefore has to be set by OnHScroll, even for SB_ENDSCROLL, which
        // keeps the position at 20.
        bar.SetScrollPos(c.from, FALSE);
        m_tree->OnHScroll(c.code, c.position, &bar);
        EXPECT_EQ(c.to, bar.GetScrollPos()) << "code " << c.code << " from " << c.from << " (" << c.position << ")";
        EXPECT_EQ(-c.to, list.GetHorizontalOffset()) << "code " << c.code << " from " << c.from;
        CRect header;
        list.GetHeader().GetWindowRect(&header);
        // In the frame's client coordinates the header's left edge can be compared with the
        // offset: at position 6 it lies at -6.
        m_frame.ScreenToClient(&header);
        EXPECT_EQ(-c.to, header.left) << "the header follows, code " << c.code << " from " << c.from;
    }
}

TEST_F(SuiteTreeList, ClickOnTheScrollBarsRightArrowScrollsOneStep)
{
    AddColumns({300, 300, 300});
    AddCategory(L"Startup Entries", 1);
    m_tree->ResetScrollBar();
    CScrollBar& bar = m_tree->GetTreeCtrl().GetHorizontalScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    bar.SetScrollPos(0, TRUE);
    CRect rect;
    bar.GetWindowRect(&rect);
    const int arrow = ::GetSystemMetrics(SM_CXHSCROLL);
    // Half an arrow's width in from the right edge is the middle of the arrow; with an arrow of 17
    // pixels that is 8 pixels in.
    windowtests::ClickAtScreen({rect.right - arrow / 2, rect.CenterPoint().y});
    // Here the notification takes the real way through the page to the wrapper, so the test waits
    // for the position to change. One click must give the same 6 pixels as SB_LINERIGHT.
    EXPECT_TRUE(windowtests::PumpUntil([&] { return bar.GetScrollPos() != 0; }));
    EXPECT_EQ(6, bar.GetScrollPos());
    EXPECT_EQ(-6, m_tree->GetTreeCtrl().GetHorizontalOffset());
}

TEST(SuiteTreeListSort, CategoriesCompareByTheDigitOfColumnFive)
{
    // Only the first character counts, so "2x" equals "2". Empty text orders before "0", and
    // descending order turns the sign round: "3" against "1" gives 1 ascending and -1 descending.
    const struct {
        const wchar_t *first, *second;
        BOOL ascending;
        int order;
    } cases[] = {
        {L"3", L"1", TRUE, 1}, {L"1", L"3", TRUE, -1}, {L"2x", L"2", TRUE, 0},
        {L"3", L"1", FALSE, -1}, {L"", L"0", TRUE, -1}, {L"", L"", FALSE, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.order, suite::CRCNewTreeListCtrl::CompareByColumnFive(c.first, c.second, c.ascending))
            << "case " << (&c - cases);
}

TEST_F(SuiteTreeList, SortOrdersTheCategoriesKeepingTheirEntries)
{
    AddColumns({150});
    suite::CRCNewTreeListCtrl& list = m_tree->GetTreeCtrl();
    // The digits go in unsorted, so sorting has to move rows. Column 0 repeats the digit of column
    // 5, which lets the resulting order be read back as one string.
    for (const wchar_t* digit : {L"2", L"0", L"1"}) {
        HTREEITEM row = list.InsertItem(digit, 0, 0, TVI_ROOT);
        for (int column = 1; column <= 5; ++column)
            list.SetItemText(row, column, column == 5 ? digit : L"");
        list.InsertItem(L"", 0, 0, row);
    }
    for (BOOL ascending : {TRUE, FALSE}) {
        ASSERT_TRUE(list.SortItems(ascending));
        CString order;
        for (HTREEITEM row = list.GetRootItem(); row; row = list.GetNextSiblingItem(row)) {
            order += list.GetItemText(row, 0);
            // Each category was given one entry, so a row without children would have lost it in
            // the sort.
            EXPECT_TRUE(list.ItemHasChildren(row));
        }
        EXPECT_EQ(CString(ascending ? L"012" : L"210"), order);
    }
}

}  // namespace

namespace {

// The number of pixels of colour in the tree's client rectangle rect, as it painted itself.
int CountPixels(CWnd& tree, const CRect& rect, COLORREF colour)
{
    // Repaints at once and handles what is pending, so that the pixels read belong to the tree's
    // present state.
    tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    windowtests::PumpPending();
    HDC dc = ::GetDC(tree.m_hWnd);
    int count = 0;
    // The right and bottom edges are excluded. A clipped pixel reads as CLR_INVALID, which equals
    // no RGB colour and so is not counted.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += ::GetPixel(dc, x, y) == colour ? 1 : 0;
    ::ReleaseDC(tree.m_hWnd, dc);
    return count;
}

TEST_F(SuiteTreeList, CategoryCountShowsOnlyWithTheFlag)
{
    AddColumns({300, 100});
    suite::CRCNewTreeListCtrl& list = m_tree->GetTreeCtrl();
    HTREEITEM category = AddCategory(L"Startup Entries", 1);
    // The item data is the number the category row shows as its count.
    list.SetItemData(category, 42);
    CRect text;
    ASSERT_TRUE(list.GetItemRect(category, &text, TRUE));
    // The text may start beyond the first column, so the place of the count is measured from the
    // column's width at most.
    const int left = std::min<int>(text.left, list.GetColumnWidth(0));
    const CRect countPlace(left + suite::CRCNewTreeListCtrl::kCountLeft, text.top, left + 300, text.bottom);
    EXPECT_EQ(0, CountPixels(list, countPlace, RGB(0, 0, 0))) << "no count without the flag";
    // Setting the flag is enough here, since the next CountPixels repaints the tree. The same
    // rectangle held no black before, so black found now comes from the count.
    list.m_bShowCount = TRUE;
    EXPECT_GT(CountPixels(list, countPlace, RGB(0, 0, 0)), 10) << "the count \"42\" in black";
}

}  // namespace

namespace {

TEST_F(SuiteTreeList, CategoryRowsAreFoundByTheFirstExactMatch)
{
    AddColumns({150});
    HTREEITEM first = AddCategory(L"Temp", 0);
    AddCategory(L"Temp", 0);
    AddCategory(L"temp files", 0);
    // Two rows carry this name, and the one inserted first must be returned; a mere beginning of a
    // name, as in the last check, is no match.
    EXPECT_EQ(first, m_tree->FindParentItem(L"Temp"));
    EXPECT_EQ(nullptr, m_tree->FindParentItem(L"TEMP")) << "the case counts";
    EXPECT_EQ(nullptr, m_tree->FindParentItem(L"Tem"));
}

}  // namespace
