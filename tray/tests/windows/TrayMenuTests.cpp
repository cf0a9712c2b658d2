// The tray's icon and its owner-drawn menu, made in the test's own process:
// the items, their texts and ids, the default item in bold, the icon's data;
// the menu measures, draws and deletes only its own records; the gradient.
#include "testsupport/TestSupport.h"
#include "tray/SystemTray.h"
#include "tray/TrayIds.h"
#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

namespace {

// Both sides of a text comparison pass through this, so a failed check prints readable text, with
// its quotes, and trailing spaces stay visible.
std::string Narrow(const CString& text) { return testing::PrintToString(std::wstring(text.GetString())); }

// A memory picture to draw menu items into.
class Canvas {
public:
    // The negative height makes the picture top-down, so row 0 is the top one and m_bits can be
    // indexed by y * width + x. At 32 bits a pixel the rows have no padding.
    Canvas(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(info.bmiHeader), width, -height, 1, 32, BI_RGB};
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        // This colour marks the pixels nobody has drawn on. The tests count it to tell an
        // untouched item from a painted one.
        Fill(RGB(1, 2, 3));
    }
    // The old bitmap goes back into the context first, since GDI does not delete a bitmap that is
    // still selected into one.
    ~Canvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    void Fill(COLORREF color)
    {
        // FillRect leaves out the right and bottom edges, so the full width and height cover the
        // picture exactly.
        RECT all{0, 0, m_width, m_height};
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(m_dc, &all, brush);
        ::DeleteObject(brush);
        ::GdiFlush();
    }
    // GDI may hold drawing calls back in a batch. The flush makes them reach the bitmap before its
    // memory is read directly.
    COLORREF Pixel(int x, int y) const
    {
        ::GdiFlush();
        // A pixel holds red in the high byte and blue in the low one, the reverse of a COLORREF.
        // The fill RGB(1, 2, 3) is stored as 0x00010203 and turned back here into RGB(1, 2, 3).
        const DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
    // Only exact matches count, so the blended edge pixels of smoothed text add nothing to the
    // number.
    int Count(COLORREF color) const
    {
        int count = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                count += Pixel(x, y) == color;
        return count;
    }

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};

// Reads by position, not by id, since separators share the id 0. The value is what the system
// would hand over as itemData in a measure or draw request; it stays 0 when the call fails.
ULONG_PTR ItemData(HMENU menu, int position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    ::GetMenuItemInfoW(menu, position, TRUE, &info);
    return info.dwItemData;
}

// Builds by hand what a WM_DRAWITEM message would carry, so that DrawItem can be tested without a
// menu on the screen.
DRAWITEMSTRUCT DrawRequest(HDC dc, UINT id, ULONG_PTR data, RECT rect, UINT state = 0)
{
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = data;
    return draw;
}

// A menu of the tray's kind with one command item and its record.
struct OneItemMenu {
    CMenuXP menu;
    OneItemMenu(UINT id, LPCWSTR text)
    {
        menu.CreatePopupMenu();
        // The menu takes over the record made here, so nothing in the test deletes it.
        menu.AppendODMenu(MF_STRING, new CMenuXPText(id, text));
    }
    ULONG_PTR Data() const { return ItemData(menu.m_hMenu, 0); }
};

} // namespace

// Checks the menu that Create builds against a table, then the keys, then the data the icon was
// registered with. The owner must be a real window, as the tray is created on it.
TEST(TrayIcon, MenuItemsTextsIdsAndTheBoldDefault)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CSystemTray tray;
    tray.Create(&owner, kTrayCallbackMessage, L"", ::LoadIconW(nullptr, IDI_APPLICATION));
    const HMENU menu = tray.Menu().m_hMenu;
    // The rows stand in menu order, which is not id order: 5003 comes before 5002. Separators
    // count as positions too, which matters for the mnemonics below.
    const struct {
        UINT id;
        LPCWSTR text;  // null: a separator
    } expected[] = {{5000, L"Kel Veltrix  "}, {5001, L"&Help"}, {0, nullptr},
                    {5003, L"About"},         {0, nullptr},      {5002, L"&Exit"}};
    // The test stops here on a wrong count, so the loop only asks for positions that exist.
    ASSERT_EQ(::GetMenuItemCount(menu), int(std::size(expected)));
    for (int position = 0; position < int(std::size(expected)); ++position) {
        SCOPED_TRACE(position);
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_DATA;
        ASSERT_TRUE(::GetMenuItemInfoW(menu, position, TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        // OwnItem turns the item's data back into the menu's record, or null for data it does not
        // know. The check for null must come before the record is read.
        const CMenuXPItem* item = tray.Menu().OwnItem(info.dwItemData);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_dwMagicNum, CMenuXPItem::kTag);
        EXPECT_EQ(info.wID, expected[position].id);
        EXPECT_EQ(item->m_bSeparator, expected[position].text == nullptr);
        if (expected[position].text) {
            EXPECT_EQ(Narrow(item->m_strText), Narrow(expected[position].text));
            EXPECT_NE(item->m_hIcon, nullptr) << "each command has its icon";
        }
    }
    // With FALSE the system answers with the default item's id and not its position.
    EXPECT_EQ(::GetMenuDefaultItem(menu, FALSE, 0), 5000u);
    // The mnemonics choose their items, though the system sees no texts.
    EXPECT_EQ(tray.Menu().MenuChar(L'h'), MAKELRESULT(1, MNC_EXECUTE));
    // The low word of the answer is the position counted from 0 with the separators: &Exit is the
    // sixth row, so 5. Case does not matter, and x, which follows no ampersand, gives 0.
    EXPECT_EQ(tray.Menu().MenuChar(L'E'), MAKELRESULT(5, MNC_EXECUTE));
    EXPECT_EQ(tray.Menu().MenuChar(L'x'), 0);

    const NOTIFYICONDATAW& icon = tray.IconData();
    EXPECT_EQ(icon.cbSize, DWORD(NOTIFYICONDATAW_V2_SIZE));
    EXPECT_EQ(icon.hWnd, tray.m_hWnd);
    EXPECT_EQ(icon.uID, 1u);
    EXPECT_EQ(icon.uFlags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    // The number is written out so that a change of kTrayCallbackMessage fails here.
    EXPECT_EQ(icon.uCallbackMessage, 0x800Fu);
    // The tip is the name without the two trailing spaces that the menu's text has.
    EXPECT_EQ(Narrow(icon.szTip), Narrow(L"Kel Veltrix"));
    EXPECT_TRUE(tray.Remove()) << "the icon was added";
}

// Calls MeasureItem directly with hand-made requests, whose width and height start at 0.
TEST(TrayMenu, MeasuresItsItemsTheDefaultWithTheNormalFont)
{
    CMenuXP menu;
    menu.CreatePopupMenu();
    menu.AppendODMenu(MF_STRING, new CMenuXPText(5000, L"Kel Veltrix  "));
    menu.AppendSeparator();
    menu.SetDefaultItem(0, TRUE);
    // Windows adds the width of a check mark to an owner-drawn item, so the menu takes it off
    // beforehand. With a check mark of 15 pixels the width must exceed 45 - 15 = 30.
    const int check = ::GetSystemMetrics(SM_CXMENUCHECK);
    MEASUREITEMSTRUCT command{ODT_MENU, 0, 5000, 0, 0, ItemData(menu.m_hMenu, 0)};
    menu.MeasureItem(&command);
    EXPECT_GE(command.itemHeight, 20u) << "at least the icon and its margin";
    EXPECT_GT(int(command.itemWidth), 2 * 16 + 12 + 1 - check) << "the text, two icon widths and the margins";
    // The same text not as the default item measures the same.
    menu.SetDefaultItem(UINT(-1), TRUE);
    // The default item was cleared just before, so this request differs from the first in that
    // alone.
    MEASUREITEMSTRUCT plain{ODT_MENU, 0, 5000, 0, 0, ItemData(menu.m_hMenu, 0)};
    menu.MeasureItem(&plain);
    EXPECT_EQ(plain.itemWidth, command.itemWidth);
    MEASUREITEMSTRUCT separator{ODT_MENU, 0, 0, 0, 0, ItemData(menu.m_hMenu, 1)};
    menu.MeasureItem(&separator);
    EXPECT_EQ(separator.itemHeight, UINT(::GetSystemMetrics(SM_CYMENUCHECK) / 2));
    // The width is unsigned, so taking the check mark off an empty width would wrap to a huge
    // number.
    EXPECT_EQ(separator.itemWidth, 0u) << "never a width below zero";
}

TEST(TrayMenu, TheDefaultItemIsDrawnBold)
{
    OneItemMenu one(5000, L"Kel Veltrix");
    const COLORREF text = ::GetSysColor(COLOR_MENUTEXT);
    // Draws the same item on a fresh canvas and counts the pixels in the text colour, so the two
    // numbers differ only by the default state.
    auto inked = [&](bool isDefault) {
        one.menu.SetDefaultItem(isDefault ? 0 : UINT(-1), TRUE);
        Canvas canvas(200, 24);
        DRAWITEMSTRUCT draw = DrawRequest(canvas.Dc(), 5000, one.Data(), {0, 0, 200, 24});
        one.menu.DrawItem(&draw);
        return canvas.Count(text);
    };
    const int plain = inked(false), bold = inked(true);
    EXPECT_GT(plain, 0);
    // Bold must give over a fifth more ink: with 100 plain pixels, at least 121 bold ones.
    EXPECT_GT(bold, plain + plain / 5) << "plain " << plain << ", bold " << bold;
}

TEST(TrayMenu, TextsAfterATabAndDisabledItems)
{
    const COLORREF text = ::GetSysColor(COLOR_MENUTEXT), gray = ::GetSysColor(COLOR_GRAYTEXT);
    // The two ink columns are expected separately, which needs a system whose menu text and gray
    // text colours differ; otherwise one pixel would count for both.
    const struct {
        const char* what;
        LPCWSTR text;
        UINT state;
        bool textInk, grayInk;
    } cases[] = {
        {"a plain item", L"About", 0, true, false},
        {"a tab first: nothing on either side", L"\tCtrl+A", 0, false, false},
        {"disabled: gray text", L"About", ODS_GRAYED, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OneItemMenu one(5003, c.text);
        Canvas canvas(200, 24);
        DRAWITEMSTRUCT draw = DrawRequest(canvas.Dc(), 5003, one.Data(), {0, 0, 200, 24}, c.state);
        one.menu.DrawItem(&draw);
        EXPECT_EQ(canvas.Count(text) > 0, c.textInk);
        EXPECT_EQ(canvas.Count(gray) > 0, c.grayInk);
        EXPECT_EQ(canvas.Count(RGB(1, 2, 3)), 0) << "the whole item is painted";
    }
}

// An item whose data is not one of the menu's records, even one that begins
// with the records' tag, is neither measured, drawn nor deleted.
TEST(TrayMenu, LeavesForeignItemsAlone)
{
    // The tag comes first and zeros follow, so a look at the tag alone would take this for a
    // record. It lives on the stack and must never be deleted by the menu.
    struct Foreign {
        DWORD tag = CMenuXPItem::kTag;
        DWORD rest[15] = {};
    } foreign;
    CMenuXP menu;
    menu.CreatePopupMenu();
    ASSERT_TRUE(::AppendMenuW(menu.m_hMenu, MF_OWNERDRAW, 7001, reinterpret_cast<LPCWSTR>(&foreign)));
    EXPECT_EQ(menu.OwnItem(ULONG_PTR(&foreign)), nullptr);
    // The sizes 123 and 45 are set beforehand, so any write by MeasureItem would show.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 7001, 123, 45, ULONG_PTR(&foreign)};
    menu.MeasureItem(&measure);
    EXPECT_EQ(measure.itemWidth, 123u);
    EXPECT_EQ(measure.itemHeight, 45u);
    Canvas canvas(100, 20);
    DRAWITEMSTRUCT draw = DrawRequest(canvas.Dc(), 7001, ULONG_PTR(&foreign), {0, 0, 100, 20});
    menu.DrawItem(&draw);
    EXPECT_EQ(canvas.Count(RGB(1, 2, 3)), 100 * 20) << "nothing drawn";
    menu.Clear();
    EXPECT_EQ(::GetMenuItemCount(menu.m_hMenu), 1) << "the foreign item stays";
    // Clear neither removed the item nor wrote to its data.
    EXPECT_EQ(foreign.tag, CMenuXPItem::kTag);
}

TEST(TrayMenu, GradientBitmaps)
{
    // Row 51 of 0 to 255 is a fifth of the way, so red falls from 200 to 160 and blue rises to 40.
    // By columns, four of them share 256 steps: column 1 is step 64, and 200 * 64 / 255 rounds to
    // 50.
    const struct {
        const char* what;
        int steps, direction;
        // Colour at (column, row from the bottom).
        struct Point {
            int x, y;
            COLORREF color;
        } points[3];
    } cases[] = {
        {"one step is the start colour alone", 1, 0,
         {{0, 0, RGB(200, 0, 0)}, {3, 255, RGB(200, 0, 0)}, {0, 128, RGB(200, 0, 0)}}},
        {"two steps by rows", 2, 0, {{0, 0, RGB(200, 0, 0)}, {0, 127, RGB(200, 0, 0)}, {0, 128, RGB(0, 0, 200)}}},
        {"256 steps by rows", 256, 0, {{0, 0, RGB(200, 0, 0)}, {0, 255, RGB(0, 0, 200)}, {2, 51, RGB(160, 0, 40)}}},
        {"256 steps by columns", 256, 2, {{0, 9, RGB(200, 0, 0)}, {1, 0, RGB(150, 0, 50)}, {3, 9, RGB(49, 0, 151)}}},
        {"more than 256 steps are 256", 1000, 0, {{0, 0, RGB(200, 0, 0)}, {0, 255, RGB(0, 0, 200)}, {0, 51, RGB(160, 0, 40)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = 4, height = 256;
        HBITMAP bitmap = CMenuXP::CreateGradientBMP(RGB(200, 0, 0), RGB(0, 0, 200), width, height, c.direction, c.steps);
        ASSERT_NE(bitmap, nullptr);
        DIBSECTION section{};
        // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section, whose pixels
        // can then be read through bmBits.
        ASSERT_EQ(::GetObjectW(bitmap, sizeof(section), &section), int(sizeof(section)));
        EXPECT_EQ(section.dsBmih.biBitCount, 32);
        EXPECT_GT(section.dsBmih.biHeight, 0) << "bottom-up";
        const auto* pixels = static_cast<const DWORD*>(section.dsBm.bmBits);
        for (const auto& p : c.points) {
            // In a bottom-up bitmap the first row in memory is the lowest one, so y needs no
            // turning round. The caller owns the bitmap and deletes it after the points are
            // checked.
            const DWORD pixel = pixels[p.y * width + p.x];
            const COLORREF got = RGB((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255);
            EXPECT_EQ(got, p.color) << "at " << p.x << "," << p.y;
        }
        ::DeleteObject(bitmap);
    }
}
