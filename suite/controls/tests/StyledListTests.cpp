// The suite's styled list: each cell's colours resolved from its cell, row and
// column records by a table of cases, a row clicked by the user drawn in the
// highlight colours, the caller's item data kept in the row record, and a new
// column giving every row a cell record.
#include "SuiteControlTestSupport.h"
#include "controls/tests/ToolTipShowing.h"
#include "suite/controls/ListCtrlStyled.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

using suite::CListCtrlStyled;
using suitetests::PaintedPixels;

// Three distinct colours, so a cell's background tells which record it came from.
const COLORREF kRed = RGB(249, 214, 211), kBlue = RGB(200, 210, 255), kWhite = RGB(255, 255, 255);
// Used both to make the columns and to work out where a cell's pixels are, so the two cannot drift
// apart.
const int kColumnWidth = 120;

// A list of two columns and three rows in a visible host, built anew for each test.
class StyledListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(40, 40, 300, 200), L"Styled list"));
        // LVS_SHOWSELALWAYS keeps a selected row marked even when the list lacks the focus.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 250, 150),
                                  &m_host, 91));
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        // Columns come before the rows, as the text for column 1 needs that column to exist.
        for (int column = 0; column < 2; ++column) {
            LVCOLUMNW lv{};
            lv.mask = LVCF_WIDTH | LVCF_TEXT;
            lv.cx = kColumnWidth;
            lv.pszText = const_cast<LPWSTR>(column == 0 ? L"Option" : L"State");
            ASSERT_EQ(column, m_list.InsertColumn(column, &lv));
        }
        for (int row = 0; row < 3; ++row) {
            ASSERT_EQ(row, m_list.InsertItem(LVIF_TEXT, row, L"Row"));
            m_list.SetItemText(row, 1, L"On");
        }
    }
    // The background at the right end of a cell (no text there).
    COLORREF CellBackground(const suitetests::WindowPixels& pixels, int row, int column)
    {
        CRect rect;
        m_list.GetItemRect(row, &rect, LVIR_BOUNDS);
        // Samples 6 pixels before the cell's right edge: x 114 for column 0 and 234 for column 1.
        // This holds only while the list is not scrolled sideways.
        return pixels.At(column * kColumnWidth + kColumnWidth - 6, rect.CenterPoint().y);
    }

    // Members are destroyed in reverse order, so the list goes before its host and the cursor
    // keeper last.
    panetests::CursorKeeper m_cursor;
    CWnd m_host;
    CListCtrlStyled m_list;
};

// A colour counts only if its record also has LIS_BGCOLOR. The cell comes before the row and the
// row before the column, and the two LIS_NO_ bits take one source out. Row 1 is read too, to show
// that a row or cell style stays where it was set while a column style reaches other rows.
TEST_F(StyledListTest, CellsTakeTheFirstColourOfCellRowAndColumnThatApplies)
{
    const struct {
        const char* what;
        std::function<void(CListCtrlStyled&)> style;   // on row 0
        COLORREF first, second;                         // the backgrounds of its two cells
        COLORREF otherSecond;                           // row 1's second cell
    } cases[] = {
        {"nothing set", [](CListCtrlStyled&) {}, kWhite, kWhite, kWhite},
        {"row colour without the style bit",
         [](CListCtrlStyled& l) { l.SetItemBgColor(0, kRed); l.SetItemStyle(0, LIS_BOLD); }, kWhite, kWhite, kWhite},
        {"row colour", [](CListCtrlStyled& l) { l.SetItemBgColor(0, kRed); l.SetItemStyle(0, LIS_BGCOLOR); }, kRed, kRed, kWhite},
        {"column colour", [](CListCtrlStyled& l) { l.SetColumnStyle(1, LIS_BGCOLOR, 0, kBlue); }, kWhite, kBlue, kBlue},
        {"row before column",
         [](CListCtrlStyled& l) {
             // The column is set first here and the row still wins, and in the cell case further
             // down the cell is set first and wins as well, so precedence does not follow the
             // order of calls.
             l.SetColumnStyle(1, LIS_BGCOLOR, 0, kBlue);
             l.SetItemBgColor(0, kRed);
             l.SetItemStyle(0, LIS_BGCOLOR);
         },
         kRed, kRed, kBlue},
        {"a row without column styles",
         [](CListCtrlStyled& l) { l.SetColumnStyle(1, LIS_BGCOLOR, 0, kBlue); l.SetItemStyle(0, suite::LIS_NO_COLUMN_STYLE); },
         kWhite, kWhite, kBlue},
        {"a column without row styles",
         [](CListCtrlStyled& l) {
             // The bit on column 1 shuts out the row there only, so the first cell stays red.
             l.SetColumnStyle(1, LIS_BGCOLOR | suite::LIS_NO_ROW_STYLE, 0, kBlue);
             l.SetItemBgColor(0, kRed);
             l.SetItemStyle(0, LIS_BGCOLOR);
         },
         kRed, kBlue, kBlue},
        {"a cell without row styles",
         [](CListCtrlStyled& l) {
             // Without the row's colour this cell finds none in its column either and falls to
             // white.
             l.SetCellStyle(0, 1, suite::LIS_NO_ROW_STYLE, 0, 0);
             l.SetItemBgColor(0, kRed);
             l.SetItemStyle(0, LIS_BGCOLOR);
         },
         kRed, kWhite, kWhite},
        {"the cell before the row",
         [](CListCtrlStyled& l) {
             l.SetCellStyle(0, 1, LIS_BGCOLOR, 0, kBlue);
             l.SetItemBgColor(0, kRed);
             l.SetItemStyle(0, LIS_BGCOLOR | LIS_BOLD | LIS_ITALIC);
         },
         kRed, kBlue, kWhite},
    };
    for (const auto& c : cases) {
        CListCtrlStyled& list = m_list;
        // All cases share one list, so the styles of the last one are cleared first. The row's
        // colour itself may stay behind, as it has no effect without its style bit.
        list.SetItemStyle(0, 0);
        list.SetColumnStyle(0, 0, 0, 0);
        list.SetColumnStyle(1, 0, 0, 0);
        list.SetCellStyle(0, 1, 0, 0, 0);
        c.style(list);
        suitetests::WindowPixels pixels = PaintedPixels(m_list);
        EXPECT_EQ(c.first, CellBackground(pixels, 0, 0)) << c.what;
        EXPECT_EQ(c.second, CellBackground(pixels, 0, 1)) << c.what;
        EXPECT_EQ(c.otherSecond, CellBackground(pixels, 1, 1)) << c.what << ": another row";
    }
}

TEST_F(StyledListTest, AClickedRowIsDrawnInTheHighlightColoursAndTextColourWithoutOneIsBlack)
{
    m_list.SetItemBgColor(1, kRed);
    m_list.SetItemStyle(1, LIS_BGCOLOR | LIS_BOLD);
    m_list.SetItemStyle(2, LIS_TXTCOLOR);   // no text colour set: black
    CRect row;
    m_list.GetItemRect(1, &row, LVIR_BOUNDS);
    // Any x inside the row would do, as the list selects by full row. The point is turned into
    // screen coordinates for the click.
    CPoint at(60, row.CenterPoint().y);
    m_list.ClientToScreen(&at);
    windowtests::ClickAtScreen(at);
    windowtests::PumpUntil([&] { return m_list.GetItemState(1, LVIS_SELECTED) != 0; }, 2000);
    ASSERT_TRUE(m_list.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED);
    suitetests::WindowPixels pixels = PaintedPixels(m_list);
    // Both columns of the clicked row. More than half must be highlight, which leaves room for the
    // text.
    CRect area(0, row.top, 2 * kColumnWidth, row.bottom);
    EXPECT_GT(suitetests::CountPixels(pixels, area, ::GetSysColor(COLOR_HIGHLIGHT)), area.Width() * area.Height() / 2);
    EXPECT_EQ(0, suitetests::CountPixels(pixels, area, kRed)) << "the row's own background gives way";
    EXPECT_TRUE(m_list.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED) << "the selection stays after the paint";

    CRect third;
    m_list.GetItemRect(2, &third, LVIR_BOUNDS);
    // Counts pure black pixels near the left edge of row 2, where its text begins. A few are
    // enough, as smoothed glyph edges are not fully black.
    int dark = 0;
    for (int y = third.top; y < third.bottom; ++y)
        for (int x = 2; x < 40; ++x)
            dark += pixels.At(x, y) == RGB(0, 0, 0);
    EXPECT_GT(dark, 3) << "text in black";
}

TEST_F(StyledListTest, ItemDataLivesInTheRowRecordAndNewColumnsAddCells)
{
    LVITEMW lv{};
    lv.mask = LVIF_TEXT | LVIF_PARAM;
    lv.iItem = 3;
    lv.pszText = const_cast<LPWSTR>(L"With data");
    lv.lParam = 0x1234;
    ASSERT_EQ(3, m_list.InsertItem(&lv));
    EXPECT_EQ(0x1234u, m_list.GetItemData(3));
    // Sent straight to the control to see what it stores itself: a pointer to the row record. The
    // caller's value is kept in that record and comes back through GetItemData.
    LVITEMW raw{};
    raw.mask = LVIF_PARAM;
    raw.iItem = 3;
    m_list.SendMessage(LVM_GETITEMW, 0, (LPARAM)&raw);
    EXPECT_EQ((LPARAM)m_list.GetRowRecord(3), raw.lParam) << "the list item's data is the record";

    // Only the data is in the mask now, while iItem still names row 3.
    lv.mask = LVIF_PARAM;
    lv.lParam = 0x99;
    EXPECT_TRUE(m_list.SetItem(&lv));
    EXPECT_EQ(0x99u, m_list.GetItemData(3));

    // No record exists for a column that has not been inserted.
    EXPECT_EQ(nullptr, m_list.CellRecord(0, 2));
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 40;
    ASSERT_EQ(2, m_list.InsertColumn(2, &column));
    // Covers the three rows of the fixture and the one added above, all older than the column.
    for (int row = 0; row < 4; ++row)
        EXPECT_NE(nullptr, m_list.CellRecord(row, 2)) << "row " << row;
    EXPECT_TRUE(m_list.SetColumnStyle(2, LIS_BGCOLOR, 0, kBlue));
}

}  // namespace
