// The updater's controls in a window of the test's own: the cell list's
// cells (each row's own columns only), its progress, check boxes and header
// check, the header's painting and the gradient static's fallback bands,
// checked on the pixels they paint.
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/TestSupport.h"
#include "updater/GradientStatic.h"
#include "updater/XListCtrl.h"
#include <gtest/gtest.h>

using namespace windowtests;

namespace {

// The control's client area as painted, read back from its window DC.
class Painted {
public:
    // The repaint is forced and finished before the DC is taken, so the pixels show the control's
    // present state and not a paint still waiting in the queue. At reads the window itself, not a
    // copy, so a test that changes the control builds a new Painted before it reads again.
    explicit Painted(CWnd& control) : m_window(control.m_hWnd)
    {
        ::RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        m_dc = ::GetDC(m_window);
    }
    ~Painted() { ::ReleaseDC(m_window, m_dc); }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

private:
    HWND m_window;
    HDC m_dc;
};

// Each test gets a fresh report list with three columns of 200, 80 and 150 pixels. Their 430
// pixels fit in the 490 pixel wide list, so no cell is scrolled out of view, where GetPixel would
// give CLR_INVALID.
class CellList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHost(host, CRect(40, 40, 560, 340)));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER, CRect(10, 10, 500, 280), &host, 1007));
        list.InsertColumn(0, L"Downloads", LVCFMT_LEFT, 200);
        list.InsertColumn(1, L"Size", LVCFMT_LEFT, 80);
        list.InsertColumn(2, L"Progress", LVCFMT_LEFT, 150);
        PumpPending();
    }
    // Destroying the host takes the child list's window with it, before the two C++ objects go.
    void TearDown() override { host.DestroyWindow(); }

    CRect Cell(int row, int column)
    {
        CRect rect;
        list.GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        return rect;
    }

    CWnd host;
    CXListCtrl list;
};

TEST_F(CellList, ARowKeepsTheCellsItHadWhenInserted)
{
    // The order matters: the row goes in while there are three columns and the fourth comes after
    // it. Column 3 is then valid for the list but not for row 0, so a check against GetColumns()
    // alone would let these calls through.
    ASSERT_EQ(0, list.InsertItem(0, L"first"));
    list.InsertColumn(3, L"Later", LVCFMT_LEFT, 60);
    ASSERT_EQ(4, list.GetColumns());
    // The row has three cells; the fourth column is no cell of it.
    EXPECT_FALSE(list.SetBold(0, 3, TRUE));
    EXPECT_FALSE(list.SetProgress(0, 3));
    EXPECT_FALSE(list.SetCheckbox(0, 3, 1));
    EXPECT_EQ(-1, list.GetCheckbox(0, 3));
    EXPECT_EQ(nullptr, list.Cell(0, 3));
    EXPECT_TRUE(list.SetBold(0, 2, TRUE));
    ASSERT_EQ(1, list.InsertItem(1, L"second"));
    EXPECT_NE(nullptr, list.Cell(1, 3)) << "a row inserted after the column has its cell";
    // Out of range: rows and columns alike.
    EXPECT_EQ(-1, list.GetCheckbox(9, 0));
    EXPECT_EQ(-1, list.GetCheckbox(0, -1));
    EXPECT_EQ(-1, list.GetCurSel());
    Painted painted(list);  // painting the fourth column of row 0 reads nothing of it
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
}

TEST_F(CellList, TheFirstCellTakesTheRowsColoursAndTheOthersTheDefaults)
{
    list.InsertItem(0, L"blue", RGB(0, 0, 255), RGB(255, 255, 0));
    list.SetItemText(0, 1, L"x");
    Painted painted(list);
    const CRect first = Cell(0, 0), second = Cell(0, 1);
    // Three pixels inside the right edge lies well past the short text, so the sample is
    // background and not part of a letter.
    EXPECT_EQ(RGB(255, 255, 0), painted.At(first.right - 3, first.CenterPoint().y));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), painted.At(second.right - 3, second.CenterPoint().y));
}

TEST_F(CellList, AProgressCellShowsItsBarFromItsPercentage)
{
    list.InsertItem(0, L"package");
    ASSERT_TRUE(list.SetProgress(0, 2, TRUE));
    const CRect cell = Cell(0, 2);
    const int y = cell.CenterPoint().y;
    {
        Painted painted(list);
        EXPECT_EQ(RGB(244, 240, 231), painted.At(cell.left + 10, y)) << "0 %: the trough alone";
    }
    list.UpdateProgress(0, 2, 45);
    {
        Painted painted(list);
        // With the 150 pixel column, inner is 148 - 3 = 145 and 45 % of it is 65 in whole pixels.
        // The samples at 63 and 69 stand on either side of the bar's end and leave a few pixels
        // for rounding.
        const int barLeft = cell.left + 3, inner = (cell.right - 2) - barLeft;
        EXPECT_EQ(RGB(82, 218, 85), painted.At(barLeft + 2, y + 3));
        EXPECT_EQ(RGB(82, 218, 85), painted.At(barLeft + inner * 45 / 100 - 2, y + 3));
        EXPECT_EQ(RGB(244, 240, 231), painted.At(barLeft + inner * 45 / 100 + 4, y + 3));
    }
    list.DeleteProgress(0, 2);
    Painted painted(list);
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), painted.At(cell.left + 10, y));
}

TEST_F(CellList, TheHeaderCheckFollowsTheColumnsCheckBoxes)
{
    for (int row = 0; row < 3; ++row) list.InsertItem(row, L"row");
    // The header's box starts unchecked: 1 is its unchecked state and 2 its checked one.
    ASSERT_TRUE(list.SetHeaderCheckedState(1, 1));
    list.SetCheckbox(0, 1, 1);
    list.SetCheckbox(1, 1, 1);
    // Row 2 has had no SetCheckbox call yet, and that alone keeps the header at 1.
    EXPECT_EQ(1, list.GetHeaderCheckedState(1)) << "one row unchecked";
    list.SetCheckbox(2, 1, 1);
    EXPECT_EQ(2, list.GetHeaderCheckedState(1));
    EXPECT_EQ(3, list.CountCheckedItems(1));
    // A column the list doesn't have counts as zero checked items.
    EXPECT_EQ(0, list.CountCheckedItems(7));
    // A disabled row's check box ignores a click, and its selection stays.
    list.SetEnabled(1, FALSE);
    const CRect cell = Cell(1, 1);
    // The messages are sent straight to the list in client coordinates, so they are handled by the
    // time the calls return and no pumping is needed. Row 1 was checked above and nothing was
    // selected, so a click that took effect would show in either value below.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
    EXPECT_EQ(1, list.GetCheckbox(1, 1));
    EXPECT_EQ(-1, list.GetCurSel());
}

TEST_F(CellList, TheHeaderDrawsBoldCentredTitlesWithSeparatorsBetweenColumns)
{
    EXPECT_EQ(0, list.m_HeaderCtrl.ModifyProperty(7, 1)) << "an unknown property changes nothing";
    EXPECT_EQ(1, list.m_HeaderCtrl.ModifyProperty(1, 6));
    // This has to stop the test: with a null handle, Painted would repaint the desktop and read
    // the whole screen's DC.
    ASSERT_NE(nullptr, list.m_HeaderCtrl.m_hWnd) << "the list's header is the cell list's own";
    Painted painted(list.m_HeaderCtrl);
    CRect first, last;
    list.m_HeaderCtrl.GetItemRect(0, &first);
    list.m_HeaderCtrl.GetItemRect(2, &last);
    // The separator is a pair of pixels astride the boundary, as right is exclusive: for the 200
    // pixel first column, the shadow is at x 199 and the highlight at 200, already in the next
    // column.
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), painted.At(first.right - 1, first.CenterPoint().y));
    EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), painted.At(first.right, first.CenterPoint().y));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), painted.At(last.right, last.CenterPoint().y))
        << "no separator after the last column, and the frame ends with it";
    int black = 0;
    // Only pure black pixels count, so smoothed letter edges are left out; the low threshold keeps
    // the check independent of the exact font.
    for (int x = first.left; x < first.right; ++x)
        for (int y = first.top; y < first.bottom; ++y) black += painted.At(x, y) == RGB(0, 0, 0);
    EXPECT_GT(black, 20) << "the title is drawn in black";
}

TEST(GradientStatic, WithoutGradientFillIt255BandsAndStopsAStepShort)
{
    CWnd host;
    ASSERT_TRUE(CreateHost(host, CRect(40, 40, 600, 200)));
    HDC screen = ::GetDC(host.m_hWnd);
    HDC memory = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC because a new memory DC holds a monochrome bitmap, and
    // one compatible with that would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 510, 10);
    // The old bitmap is kept to be selected back, since a bitmap must not be deleted while a DC
    // holds it.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    // 510 pixels over 255 bands gives two pixels a band, with red equal to the band's index: x 2
    // is in band 1, x 508 in band 254, and 255 is never reached.
    CGradientStatic::DrawGradRect(CDC::FromHandle(memory), CRect(0, 0, 510, 10), RGB(0, 0, 0), RGB(255, 0, 0), FALSE);
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(memory, 0, 5));
    EXPECT_EQ(RGB(1, 0, 0), ::GetPixel(memory, 2, 5)) << "bands of two pixels";
    EXPECT_EQ(RGB(254, 0, 0), ::GetPixel(memory, 508, 5)) << "the last band is a step short of the end";
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(host.m_hWnd, screen);

    CGradientStatic gradient;
    ASSERT_TRUE(gradient.Create(L"Freshline", WS_CHILD | WS_VISIBLE, CRect(10, 10, 266, 40), &host));
    gradient.SetColor(RGB(0, 0, 255));
    gradient.SetGradientColor(RGB(255, 255, 255));
    // Two reversals must cancel out, leaving the start colour at the left.
    gradient.SetReverseGradient();
    gradient.SetReverseGradient();
    Painted painted(gradient);
    // Blue is 255 in both end colours, so red tells the ends apart: near 0 at the left and near
    // 255 at the right. The control is 256 pixels wide, which puts x 254 just inside its right
    // edge.
    const COLORREF left = painted.At(0, 2), right = painted.At(254, 2);
    EXPECT_GT(GetBValue(left), 200);
    EXPECT_LT(GetRValue(left), 30) << "the start colour at the left";
    EXPECT_GT(GetRValue(right), 200) << "the end colour at the right";
    host.DestroyWindow();
}

}  // namespace
