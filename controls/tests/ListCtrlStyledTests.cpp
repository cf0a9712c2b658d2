// The styled list: rows drawn in their own colours and fonts through the
// list's custom draw, the caller's item data kept in the row records, and
// the records and derived fonts freed with the rows.
#include "ListTestSupport.h"
#include "controls/ListCtrlStyled.h"
#include <gtest/gtest.h>

namespace {

using listtests::CountPixels;
using listtests::PaintedPixels;

// CountPixels compares colours with ==, so a test can only look for colours that reach the screen
// unblended.
const COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kCyan = RGB(0, 255, 255);
const COLORREF kGreyText = RGB(75, 75, 75), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
// Wide letters put many pixels into each row, which gives the ink thresholds and the bold-to-plain
// ratios room.
const LPCWSTR kRowText = L"WWWWWWWWWW";

class StyledListTest : public ::testing::Test {
protected:
    // The host comes first because it is the list's parent. A failed ASSERT here also keeps the
    // test body from running on a half-built list.
    void SetUp() override
    {
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(0, 0, 320, 240), L"Styled list"));
        // LVS_SHOWSELALWAYS keeps a selected row drawn as selected while the list lacks the focus,
        // which no test here gives it.
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS,
                                  CRect(0, 0, 300, 220), &m_host, 100));
        // Without antialiasing a glyph pixel has exactly the text colour. Smoothed edges would be
        // blends that neither the exact counts nor the ink comparisons expect.
        ASSERT_TRUE(m_font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY,
                                      0, L"Arial"));
        m_list.SetFont(&m_font);
        // Fixed colours make the results independent of the system's window colours. Rows without
        // a colour flag are expected to show this white and black.
        m_list.SetBkColor(kWhite);
        m_list.SetTextBkColor(kWhite);
        m_list.SetTextColor(kBlack);
        ASSERT_EQ(0, m_list.InsertColumn(0, L"Name", LVCFMT_LEFT, 200));
        ASSERT_EQ(1, m_list.InsertColumn(1, L"Size", LVCFMT_LEFT, 90, 1));
    }
    int AddRow(int index, LPCWSTR text = kRowText)
    {
        // Only LVIF_TEXT is in the mask, so the zeros for state, image and item data are not
        // applied.
        int row = m_list.InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0);
        m_list.SetItemText(row, 1, L"WWW");
        return row;
    }
    // Row's pixels in column 0, left of any text end.
    CRect RowArea(int row)
    {
        // LVIR_BOUNDS spans both columns, 200 + 90 wide. Cutting the right edge at 200, the width
        // given to column 0 in SetUp, keeps the second column's text out of the counts.
        CRect rect;
        m_list.GetItemRect(row, &rect, LVIR_BOUNDS);
        rect.right = 200;
        return rect;
    }
    // The dark pixels that draw the row's text (anything but its background).
    int Ink(const listtests::WindowPixels& pixels, int row, COLORREF background)
    {
        // Each pixel that is not exactly the background counts as ink, so this works only for a
        // row on one solid colour, with that colour passed in.
        return CountPixels(pixels, RowArea(row), background, false);
    }

    CWnd m_host;
    CListCtrlStyled m_list;
    CFont m_font;
};

TEST_F(StyledListTest, RowsShowTheirColoursOnlyWithTheirFlags)
{
    // The first three fields are set on the row, the last two are what must appear. The second
    // case sets red text but only LIS_BGCOLOR, so it expects cyan with black text and not one red
    // pixel.
    struct Case {
        COLORREF background, text;
        DWORD style;
        COLORREF shownBackground, shownText;
    } cases[] = {
        {kYellow, kRed, LIS_BGCOLOR | LIS_TXTCOLOR, kYellow, kRed},
        {kCyan, kRed, LIS_BGCOLOR, kCyan, kBlack},        // a text colour without 0x10 is not used
        {kYellow, kGreyText, LIS_TXTCOLOR, kWhite, kGreyText},
        {kWhite, kGreyText, 0x40 | 0x80, kWhite, kBlack}, // accepted, no effect
    };
    int row = 0;
    for (const Case& c : cases) {
        AddRow(row);
        m_list.SetItemBkColor(row, c.background, FALSE);
        m_list.SetItemTextColor(row, c.text, FALSE);
        m_list.SetItemStyle(row, c.style, TRUE);
        ++row;
    }
    AddRow(row);   // no style at all: the list's colours
    auto pixels = PaintedPixels(m_list);
    // After the first loop row is 4, so this covers the four cases in rows 0 to 3, and the
    // unstyled row 4 is checked below.
    for (int index = 0; index < row; ++index) {
        const Case& c = cases[index];
        CRect area = RowArea(index);
        SCOPED_TRACE(testing::Message() << "row " << index);
        EXPECT_GT(CountPixels(pixels, area, c.shownBackground), area.Width() * area.Height() / 2);
        EXPECT_GT(CountPixels(pixels, area, c.shownText), 10);
        // Where the row's own text colour should be ignored, finding the shown colour is not
        // enough: the ignored one must be absent altogether.
        if (c.shownText != c.text) {
            EXPECT_EQ(0, CountPixels(pixels, area, c.text));
        }
    }
    CRect plain = RowArea(row);
    EXPECT_GT(CountPixels(pixels, plain, kWhite), plain.Width() * plain.Height() / 2);
    EXPECT_GT(CountPixels(pixels, plain, kBlack), 10);
}

TEST_F(StyledListTest, ASelectedRowShowsTheSystemHighlightAndStaysSelected)
{
    // The whole row highlighted: its white pixels are its text.
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    AddRow(0);
    AddRow(1);
    for (int row : {0, 1}) {
        m_list.SetItemBkColor(row, kYellow, FALSE);
        m_list.SetItemTextColor(row, kRed, FALSE);
        m_list.SetItemStyle(row, LIS_BGCOLOR | LIS_TXTCOLOR | LIS_BOLD, TRUE);
    }
    // Row 0 has the same colours and bold style but stays unselected, which makes it the reference
    // for the text count below.
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    auto pixels = PaintedPixels(m_list);
    CRect area = RowArea(1);
    EXPECT_EQ(0, CountPixels(pixels, area, kYellow));
    EXPECT_EQ(0, CountPixels(pixels, area, kRed));
    EXPECT_GT(CountPixels(pixels, area, ::GetSysColor(COLOR_HIGHLIGHT)), area.Width() * area.Height() / 2);
    EXPECT_GT(CountPixels(pixels, area, ::GetSysColor(COLOR_HIGHLIGHTTEXT)), 10);
    EXPECT_EQ((UINT)LVIS_SELECTED, m_list.GetItemState(1, LVIS_SELECTED));
    // Drawing must not leak the selection into the neighbouring row either.
    EXPECT_EQ(0u, m_list.GetItemState(0, LVIS_SELECTED));
    // Its own bold font: as many text pixels as the unselected bold row.
    int selectedText = CountPixels(pixels, RowArea(1), ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    int boldText = CountPixels(pixels, RowArea(0), kRed);
    // With 1000 bold pixels the selected row may have 900 to 1100. The font test below expects
    // bold to exceed plain by a quarter, so plain text would have under 800 and fail.
    EXPECT_NEAR(boldText, selectedText, boldText / 10);
}

// Counts the paints the list gets.
class PaintCountingList : public CListCtrlStyled {
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Counted on arrival, so paints forced by RedrawWindow and paints from the message loop
        // both add up.
        if (message == WM_PAINT)
            ++paints;
        return CListCtrlStyled::WindowProc(message, wParam, lParam);
    }
};

TEST_F(StyledListTest, TheSelectionsRoundTripDuringDrawingAsksForNoFurtherPaint)
{
    PaintCountingList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 100), &m_host, 101));
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 200);
    list.InsertItem(0, L"first");
    list.InsertItem(1, L"second");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    PaintedPixels(list);
    // PaintedPixels has already caused paints of its own; only those that come after it matter
    // here.
    list.paints = 0;
    // The condition is never true, so messages are pumped for the whole wait. If drawing
    // invalidated the list, each paint would bring the next and the count would climb far past the
    // one that is tolerated.
    windowtests::PumpUntil([] { return false; }, 500);
    EXPECT_LE(list.paints, 1);
    EXPECT_EQ((UINT)LVIS_SELECTED, list.GetItemState(1, LVIS_SELECTED));
}

TEST_F(StyledListTest, FontStyleBitsDeriveFontsThatACallersFontReplaces)
{
    for (int row = 0; row < 3; ++row)
        AddRow(row);
    m_list.SetItemStyle(1, LIS_BOLD, TRUE);
    // The paint comes before the record's font is read; the other tests that read a derived font
    // keep the same order.
    auto pixels = PaintedPixels(m_list);
    int plainInk = Ink(pixels, 0, kWhite), boldInk = Ink(pixels, 1, kWhite);
    // Integer arithmetic: a plain count of 400 requires more than 500 bold pixels.
    EXPECT_GT(boldInk, plainInk * 5 / 4) << "plain " << plainInk << ", bold " << boldInk;

    // This pointer is used again after SetItemFont and SetItemStyle, so both must change the row's
    // style record in place.
    LIST_STYLE_RECORD* style = m_list.GetRowRecord(1)->pRowStyle;
    ASSERT_NE(nullptr, style);
    ASSERT_NE(nullptr, style->pFont);
    EXPECT_EQ(1, style->bFontOwned);
    LOGFONTW derived{}, base{};
    style->pFont->GetLogFont(&derived);
    m_font.GetLogFont(&base);
    EXPECT_EQ(FW_BOLD, derived.lfWeight);
    EXPECT_EQ(base.lfHeight, derived.lfHeight);
    EXPECT_STREQ(base.lfFaceName, derived.lfFaceName);
    // The raw handle is kept because the CFont around it does not outlive the replacement.
    // GetObjectType later returns 0 if the handle is no longer a GDI object.
    HGDIOBJ derivedHandle = style->pFont->m_hObject;

    // The caller's font replaces the derived one, which is deleted.
    CFont big;
    ASSERT_TRUE(big.CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                               L"Arial"));
    m_list.SetItemFont(1, &big, TRUE);
    EXPECT_EQ(&big, style->pFont);
    EXPECT_EQ(0, style->bFontOwned);
    EXPECT_EQ(0u, ::GetObjectType(derivedHandle));
    pixels = PaintedPixels(m_list);
    EXPECT_GT(Ink(pixels, 1, kWhite), plainInk * 3 / 2);
    // A new style keeps the caller's font.
    m_list.SetItemStyle(1, LIS_ITALIC, TRUE);
    EXPECT_EQ(&big, style->pFont);
    // Underline and strike-out on a row of its own: more ink than plain.
    m_list.SetItemStyle(2, LIS_UNDERLINE | LIS_STRIKEOUT, TRUE);
    pixels = PaintedPixels(m_list);
    LOGFONTW lines{};
    m_list.GetRowRecord(2)->pRowStyle->pFont->GetLogFont(&lines);
    // The normal weight shows that the line flags do not bring bold with them.
    EXPECT_TRUE(lines.lfUnderline && lines.lfStrikeOut && lines.lfWeight == FW_NORMAL);
    EXPECT_GT(Ink(pixels, 2, kWhite), plainInk);
    // The rows must go before big does: it is a local, destroyed at the end of this body, while
    // the list is a fixture member that lives longer and whose row 1 still points to it.
    m_list.DeleteAllItems();
}

TEST_F(StyledListTest, TheCallersItemDataLivesInTheRowRecord)
{
    ASSERT_EQ(0, m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, L"with data", 0, 0, 0, 1234));
    // 777 is passed without LVIF_PARAM, so it must be ignored: the row reports 0 and no user data.
    ASSERT_EQ(1, m_list.InsertItem(LVIF_TEXT, 1, L"without", 0, 0, 0, 777));
    auto controlData = [&](int row) {
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        // The qualified call reads the lParam the control itself stores, which is the record's
        // address and not the caller's value.
        m_list.CListCtrl::GetItem(&item);
        return item.lParam;
    };
    for (int row : {0, 1})
        EXPECT_EQ((LPARAM)m_list.GetRowRecord(row), controlData(row)) << row;
    EXPECT_EQ(1234u, m_list.GetItemData(0));
    EXPECT_EQ(1, m_list.GetRowRecord(0)->bHasUserData);
    EXPECT_EQ(0u, m_list.GetItemData(1));
    EXPECT_EQ(0, m_list.GetRowRecord(1)->bHasUserData);

    // Kept to show that setting item data writes 99 into the existing record and leaves the
    // control's lParam pointing to it.
    LIST_STYLE_RECORD* record = m_list.GetRowRecord(1);
    EXPECT_TRUE(m_list.SetItem(1, 0, LVIF_PARAM | LVIF_TEXT, L"renamed", 0, 0, 0, 99));
    EXPECT_EQ(99u, m_list.GetItemData(1));
    EXPECT_EQ((LPARAM)record, controlData(1));
    EXPECT_EQ(CString(L"renamed"), m_list.GetItemText(1, 0));
}

TEST_F(StyledListTest, DeletingRowsFreesTheirFontsAndTheListFillsAgain)
{
    for (int row = 0; row < 4; ++row) {
        AddRow(row);
        m_list.SetItemStyle(row, LIS_BOLD, TRUE);
    }
    PaintedPixels(m_list);
    std::vector<HGDIOBJ> fonts;
    for (int row = 0; row < 4; ++row) {
        ASSERT_NE(nullptr, m_list.GetRowRecord(row)->pRowStyle->pFont);
        // Handles are copied out because the records holding the fonts disappear with their rows.
        fonts.push_back(m_list.GetRowRecord(row)->pRowStyle->pFont->m_hObject);
    }
    EXPECT_TRUE(m_list.DeleteItem(3));
    EXPECT_EQ(0u, ::GetObjectType(fonts[3]));
    // Row 0 has the same bold style as the deleted row 3, so its living font proves that rows do
    // not share one.
    EXPECT_EQ(OBJ_FONT, ::GetObjectType(fonts[0]));
    EXPECT_TRUE(m_list.DeleteAllItems());
    EXPECT_EQ(0, m_list.GetItemCount());
    for (HGDIOBJ font : fonts)
        EXPECT_EQ(0u, ::GetObjectType(font));

    AddRow(0);
    m_list.SetItemBkColor(0, kYellow, FALSE);
    m_list.SetItemStyle(0, LIS_BGCOLOR, TRUE);
    auto pixels = PaintedPixels(m_list);
    CRect area = RowArea(0);
    EXPECT_GT(CountPixels(pixels, area, kYellow), area.Width() * area.Height() / 2);
    // Destroying the list frees what is left.
    HGDIOBJ kept = nullptr;
    m_list.SetItemStyle(0, LIS_BOLD | LIS_BGCOLOR, TRUE);
    PaintedPixels(m_list);
    // Read before DestroyWindow, since the record cannot be reached through the list afterwards.
    kept = m_list.GetRowRecord(0)->pRowStyle->pFont->m_hObject;
    m_list.DestroyWindow();
    EXPECT_EQ(0u, ::GetObjectType(kept));
}

} // namespace
