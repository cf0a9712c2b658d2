// The list sorter on a real report list: row order per column type and
// direction, the rows' own item data kept, and the arrow drawn into the header.
#include "foundation/SortClass.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// The values double as column indexes, so SortedList must insert its columns in this same order.
enum { NameColumn, SizeColumn, DateColumn, RatioColumn };

struct Row {
    LPCWSTR name, size, date, ratio;
};

// Each row's item data is its index here plus 100.
const Row kRows[] = {
    {L"x10", L"10", L"1/5/2021", L"2.5"},
    {L"x9", L"9", L"12/25/2020", L"10.25"},
    {L"X2", L"200", L"1/5/2021 8:00:00 AM", L"-1"},
    {L"a1", L"-3", L"3/1/2019", L"0.75"},
};

// Member order matters: list is declared after parent, so the child window object is destroyed
// before the one that hosts it.
struct SortedList {
    CWnd parent;
    CListCtrl list;
    // nameWidth lets a test narrow the Name column until its text no longer fits beside the arrow.
    SortedList(int nameWidth = 120)
    {
        windowtests::CreateHost(parent, CRect(0, 0, 500, 300), L"Sorting");
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 480, 280), &parent, 1);
        list.InsertColumn(NameColumn, L"Name", LVCFMT_LEFT, nameWidth);
        list.InsertColumn(SizeColumn, L"Size", LVCFMT_LEFT, 80);
        list.InsertColumn(DateColumn, L"Date", LVCFMT_LEFT, 160);
        list.InsertColumn(RatioColumn, L"Ratio", LVCFMT_LEFT, 80);
        for (int i = 0; i < (int)std::size(kRows); ++i) {
            list.InsertItem(i, kRows[i].name);
            list.SetItemText(i, SizeColumn, kRows[i].size);
            list.SetItemText(i, DateColumn, kRows[i].date);
            list.SetItemText(i, RatioColumn, kRows[i].ratio);
            // The offset of 100 keeps valid data away from 0, so a row whose data was lost can't
            // pass for row 0.
            list.SetItemData(i, 100 + i);
        }
    }
    // Each name is followed by a space, the last one too, which is why the expected strings end in
    // a blank.
    CString Order()
    {
        CString order;
        for (int i = 0; i < list.GetItemCount(); ++i)
            order += list.GetItemText(i, NameColumn) + L" ";
        return order;
    }
    HWND Header() { return list.GetHeaderCtrl()->GetSafeHwnd(); }
    // The text is not asked for, only format, bitmap and width. The hbm handed back is the
    // header's own handle, not a copy, so callers must not delete it.
    HDITEMW Item(int column)
    {
        HDITEMW item = {};
        item.mask = HDI_FORMAT | HDI_BITMAP | HDI_WIDTH;
        ::SendMessageW(Header(), HDM_GETITEMW, column, (LPARAM)&item);
        return item;
    }
};

TEST(SortClassTest, SortsRowsByColumnTypeAndDirection)
{
    struct Case {
        int column;
        int type;
        BYTE ascending;
        LPCWSTR order;
    };
    // The kRows values tell the types apart. As integers -3, 9, 10, 200 give a1 x9 x10 X2; as text
    // x10 precedes x9 because '1' sorts before '9', and X2 falls between them only when case is
    // ignored. The two 1/5/2021 rows differ by the time alone, midnight before 8:00.
    const Case cases[] = {
        {SizeColumn, CSortClass::SortInteger, TRUE, L"a1 x9 x10 X2 "},
        {SizeColumn, CSortClass::SortInteger, FALSE, L"X2 x10 x9 a1 "},
        {NameColumn, CSortClass::SortText, TRUE, L"a1 x10 X2 x9 "},
        {NameColumn, CSortClass::SortText, FALSE, L"x9 X2 x10 a1 "},
        {DateColumn, CSortClass::SortDateTime, TRUE, L"a1 x9 x10 X2 "},
        {DateColumn, CSortClass::SortDateTime, FALSE, L"X2 x10 x9 a1 "},
        {RatioColumn, CSortClass::SortFloat, TRUE, L"X2 a1 x10 x9 "},
        {RatioColumn, CSortClass::SortFloat, FALSE, L"x9 x10 a1 X2 "},
    };
    for (const Case& c : cases) {
        SortedList rows;
        {
            // The inner block ends the sorter's life first, so order and item data are checked as
            // its destructor leaves them.
            CSortClass sorter(&rows.list, c.column);
            sorter.Sort(c.ascending, c.type);
        }
        EXPECT_EQ(CString(c.order), rows.Order()) << "column " << c.column << " ascending " << (int)c.ascending
                                                  << ": " << (LPCWSTR)rows.Order();
        // Every row got its own data back.
        for (int i = 0; i < rows.list.GetItemCount(); ++i) {
            const CString name = rows.list.GetItemText(i, NameColumn);
            const DWORD_PTR data = rows.list.GetItemData(i);
            // The subtraction is unsigned: data below 100 wraps to a huge number, so this one
            // check covers both ends of the range and guards the index below.
            ASSERT_LT(data - 100, std::size(kRows)) << (LPCWSTR)name;
            EXPECT_TRUE(name == kRows[data - 100].name) << (LPCWSTR)name << " has data " << data;
        }
    }
}

TEST(SortClassTest, CompareFollowsTheTypeTable)
{
    struct Case {
        LPCWSTR t1, t2;
        // The size of param picks the type and its sign the direction: "9" against "10" gives -1
        // for 1 and 1 for -1. Types outside the table, here 7 and 0, answer 0.
        LPARAM param;
        int expected;   // the sign of the answer, or 0
    };
    const Case cases[] = {
        {L"9", L"10", 1, -1},
        {L"9", L"10", -1, 1},
        {L"10", L"9", 2, -1},          // as text "10" comes first
        {L"abc", L"ABC", 2, 0},
        {L"1/5/2021", L"not a date", 3, 0},
        {L"not a date", L"1/5/2021", -3, 0},
        {L"1/5/2021", L"1/5/2021", 3, 1},   // equal dates are not equal
        {L"1/5/2021", L"1/5/2021", -3, -1},
        {L"1.5", L"1.5", 4, 1},
        {L"1.25", L"1.5", 4, -1},
        {L"1", L"2", 7, 0},
        {L"1", L"2", 0, 0},
    };
    for (const Case& c : cases) {
        CSortClass::CSortItem a(0, c.t1), b(0, c.t2);
        const int result = CSortClass::Compare((LPARAM)&a, (LPARAM)&b, c.param);
        // Reduces the result to -1, 0 or 1, since only its sign matters to a list sort.
        const int sign = (result > 0) - (result < 0);
        EXPECT_EQ(c.expected, sign) << (LPCWSTR)c.t1 << " vs " << (LPCWSTR)c.t2 << " type " << c.param
                                    << ": " << result;
    }
}

// The colour of one pixel of a header bitmap, as COLORREF.
COLORREF Pixel(HBITMAP bitmap, int x, int y)
{
    // x and y must lie inside the bitmap, as they index the copied pixels directly.
    BITMAP info = {};
    ::GetObjectW(bitmap, sizeof(info), &info);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for rows from the top down, so y counts from the upper edge. At 32
    // bits a pixel the rows need no padding, and y * width + x finds the pixel.
    bmi.bmiHeader.biHeight = -info.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bits((size_t)info.bmWidth * info.bmHeight);
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, bitmap, 0, info.bmHeight, bits.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    const DWORD bgr = bits[(size_t)y * info.bmWidth + x];
    // The DIB keeps red in bits 16 to 23, COLORREF in the lowest byte: 0x00FF0000 read here
    // becomes 0x000000FF.
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

TEST(SortClassTest, HeaderArrowPointsTheSortDirection)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    struct Case {
        BYTE ascending;
        // With the 80 wide Size column these are (60,4), (60,12) and (56,12). The arrow is centred
        // on x = 56 and spans rows 4 to 12, so a point 4 pixels off centre is inside it only at
        // the wide end.
        COLORREF topRight, bottomRight, bottomCentre;   // at (w-20,4), (w-20,12), (w-24,12)
    };
    const Case cases[] = {
        {TRUE, face, black, black},    // pointing up: the apex at the top centre
        {FALSE, white, face, black},   // pointing down: the top edge is white
    };
    for (const Case& c : cases) {
        SortedList rows;
        CSortClass(&rows.list, SizeColumn).Sort(c.ascending, CSortClass::SortInteger);
        const HDITEMW sorted = rows.Item(SizeColumn);
        // The bitmap flag replaces the string flag, so the header no longer draws the title itself
        // and the bitmap has to contain it.
        EXPECT_EQ(HDF_BITMAP, sorted.fmt & (HDF_BITMAP | HDF_STRING));
        ASSERT_NE(nullptr, sorted.hbm);
        BITMAP info = {};
        ::GetObjectW(sorted.hbm, sizeof(info), &info);
        RECT client = {};
        ::GetClientRect(rows.Header(), &client);
        EXPECT_EQ(sorted.cxy, info.bmWidth);
        EXPECT_EQ(client.bottom, info.bmHeight);
        const int w = sorted.cxy;
        // White in both directions: this is the apex of the upward arrow and the middle of the
        // downward arrow's top edge.
        EXPECT_EQ(white, Pixel(sorted.hbm, w - 24, 4));
        EXPECT_EQ(c.topRight, Pixel(sorted.hbm, w - 20, 4)) << (int)c.ascending;
        EXPECT_EQ(c.bottomRight, Pixel(sorted.hbm, w - 20, 12)) << (int)c.ascending;
        EXPECT_EQ(c.bottomCentre, Pixel(sorted.hbm, w - 24, 12)) << (int)c.ascending;
        EXPECT_EQ(face, Pixel(sorted.hbm, w - 4, 4));
    }
}

// Whether any pixel left of the arrow differs from the button face: the text.
bool HasText(HBITMAP bitmap, int width)
{
    // The rightmost 32 pixels belong to the arrow and are left out. For a width of 32 or less the
    // inner loop never runs and the answer is false.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    BITMAP info = {};
    ::GetObjectW(bitmap, sizeof(info), &info);
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < width - 32; ++x)
            if (Pixel(bitmap, x, y) != face)
                return true;
    return false;
}

TEST(SortClassTest, ColumnTextBesideTheArrowOnlyWhenWiderThan32)
{
    const struct {
        int width;
        bool text;
    } cases[] = {{120, true}, {32, false}, {20, false}};
    for (const auto& c : cases) {
        SortedList rows(c.width);
        CSortClass(&rows.list, NameColumn).Sort(TRUE, CSortClass::SortText);
        const HDITEMW sorted = rows.Item(NameColumn);
        ASSERT_NE(nullptr, sorted.hbm) << c.width;
        EXPECT_EQ(c.width, sorted.cxy);
        // At width 120 the columns 0 to 87 are searched for text; at 32 and 20 nothing remains
        // beside the arrow, so HasText is not called.
        EXPECT_EQ(c.text, c.width > 32 && HasText(sorted.hbm, c.width)) << c.width;
    }
}

TEST(SortClassTest, SortingAnotherColumnMovesTheArrow)
{
    SortedList rows;
    CSortClass(&rows.list, SizeColumn).Sort(TRUE, CSortClass::SortInteger);
    // A second, separate sorter object has to clear the arrow that the first one left in the
    // header.
    CSortClass(&rows.list, NameColumn).Sort(FALSE, CSortClass::SortText);
    EXPECT_EQ(CString(L"x9 X2 x10 a1 "), rows.Order());
    EXPECT_TRUE(rows.Item(NameColumn).fmt & HDF_BITMAP);
    for (int column : {SizeColumn, DateColumn, RatioColumn}) {
        const HDITEMW other = rows.Item(column);
        // Compares the whole format, not one bit: left alignment is 0, so plain HDF_STRING means
        // no bitmap flag remained.
        EXPECT_EQ(HDF_STRING, other.fmt) << column;
    }
}

TEST(SortClassTest, TheLastArrowGoesWithTheList)
{
    SortedList rows;
    CSortClass(&rows.list, SizeColumn).Sort(TRUE, CSortClass::SortInteger);
    CSortClass(&rows.list, SizeColumn).Sort(FALSE, CSortClass::SortInteger);
    // Taken after the second sort, which may have replaced the first bitmap, and before the window
    // goes, since the header can't be asked afterwards.
    HBITMAP arrow = rows.Item(SizeColumn).hbm;
    ASSERT_EQ(OBJ_BITMAP, ::GetObjectType(arrow));
    rows.list.DestroyWindow();
    // GetObjectType answers 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(0u, ::GetObjectType(arrow)) << "the header's last arrow bitmap is freed with it";
}

} // namespace
