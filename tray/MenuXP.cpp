/*
 * Keeps the records behind an owner-drawn menu and answers the system's questions about them.
 * Append stores a record in m_items and gives its address to the menu as item data; MeasureItem
 * and MenuChar get that address back and pass it through OwnItem before using it. Menu and list
 * have to stay in step, so Clear takes the entries out of the menu before it frees their records.
 * The gradient functions stand apart and use none of this state.
 */
#include "tray/MenuXP.h"
#include "tray/TrayLog.h"
#include <algorithm>

// The record owns its icon, so an icon given to CMenuXPText must not be destroyed by the caller as
// well.
CMenuXPItem::~CMenuXPItem()
{
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

CMenuXPText::CMenuXPText(UINT id, LPCWSTR text, HICON icon)
{
    m_dwID = id;
    m_strText = text;
    m_hIcon = icon;
}

CMenuXPSeparator::CMenuXPSeparator() { m_bSeparator = true; }

// Colours are read once, so a later change of the system colours does not reach an existing menu.
// m_clrIconArea copies m_clrBackGround, which therefore has to be declared before it in the class.
CMenuXP::CMenuXP()
    : m_clrBackGround(::GetSysColor(COLOR_MENU)), m_clrSelectedBar(::GetSysColor(COLOR_HIGHLIGHT)),
      m_clrText(::GetSysColor(COLOR_MENUTEXT)), m_clrSelectedText(::GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_clrDisabledText(::GetSysColor(COLOR_GRAYTEXT)), m_clrIconArea(m_clrBackGround)
{
    TrayGuarded({L"CMenuXP::CMenuXP"}, [&] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        m_fontMenu.CreateFontIndirect(&metrics.lfMenuFont);
    });
}

CMenuXP::~CMenuXP()
{
    TrayGuarded({L"CMenuXP::~CMenuXP"}, [&] {
        // The menu goes before the records, so no entry is left pointing at freed memory.
        DestroyMenu();
        Clear();
    });
}

BOOL CMenuXP::Append(UINT flags, std::unique_ptr<CMenuXPItem> item)
{
    // The id and address are read before the move, which empties item. The record lives on the
    // heap, so its address stays valid when m_items grows. If AppendMenuW fails, the record simply
    // stays in the list until Clear.
    const UINT id = item->m_dwID;
    const ULONG_PTR data = reinterpret_cast<ULONG_PTR>(item.get());
    m_items.push_back(std::move(item));
    return ::AppendMenuW(m_hMenu, flags, id, reinterpret_cast<LPCWSTR>(data));
}

BOOL CMenuXP::AppendODMenu(UINT flags, CMenuXPItem* item, ACCEL*)
{
    // Ownership is taken at once, so the record is freed even if something fails before it reaches
    // the list. The caller must not delete it, and it must not be null.
    std::unique_ptr<CMenuXPItem> owned(item);
    return TrayGuarded({L"CMenuXP::AppendODMenu"}, FALSE, [&] {
        flags |= MF_OWNERDRAW;
        if (m_bBreak)
            flags |= MF_MENUBREAK;
        if (m_bBreakBar)
            flags |= MF_MENUBARBREAK;
        // A requested break applies to a single entry and is used up by it.
        m_bBreak = m_bBreakBar = false;
        return Append(flags, std::move(owned));
    });
}

BOOL CMenuXP::AppendSeparator()
{
    return TrayGuarded({L"CMenuXP::AppendSeparator"}, FALSE, [&] {
        // A separator drops a pending break without applying it.
        m_bBreak = m_bBreakBar = false;
        return Append(MF_SEPARATOR | MF_OWNERDRAW, std::make_unique<CMenuXPSeparator>());
    });
}

void CMenuXP::Clear()
{
    TrayGuarded({L"CMenuXP::Clear"}, [&] {
        // Items still in the menu keep no pointer to a deleted record.
        if (m_hMenu)
            for (int position = ::GetMenuItemCount(m_hMenu) - 1; position >= 0; --position) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof(info);
                info.fMask = MIIM_DATA;
                // Deleting an entry moves the later ones down a position, which is why the loop
                // runs from the end. Entries whose data is not in m_items are left alone.
                if (::GetMenuItemInfoW(m_hMenu, position, TRUE, &info) && OwnItem(info.dwItemData))
                    ::DeleteMenu(m_hMenu, position, MF_BYPOSITION);
            }
        m_items.clear();
    });
}

// Compares addresses first and reads the record only after a match, so data belonging to a foreign
// menu entry is never dereferenced.
const CMenuXPItem* CMenuXP::OwnItem(ULONG_PTR data) const
{
    for (const auto& item : m_items)
        if (reinterpret_cast<ULONG_PTR>(item.get()) == data)
            return item->m_dwMagicNum == CMenuXPItem::kTag ? item.get() : nullptr;
    return nullptr;
}

void CMenuXP::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    TrayGuarded({L"CMenuXP::MeasureItem"}, [&] {
        const CMenuXPItem* item = measure->CtlType == ODT_MENU ? OwnItem(measure->itemData) : nullptr;
        if (!item)
            return;
        int width = 0, height = 0;
        if (item->m_bSideBar) {
            width = item->m_nSize;
        } else if (item->m_bSeparator) {
            height = ::GetSystemMetrics(SM_CYMENUCHECK) / 2;
        } else {
            HDC screen = ::GetDC(nullptr);
            // The text has to be measured in the menu font, since the screen DC starts with
            // another one. The DC is shared, so its font is put back before release.
            HGDIOBJ before = ::SelectObject(screen, m_fontMenu.m_hObject);
            CRect text(0, 0, 0, 0);
            ::DrawTextW(screen, item->m_strText, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_CALCRECT);
            ::SelectObject(screen, before);
            ::ReleaseDC(nullptr, screen);
            // With an icon size of 16 and a text 50 wide and 15 high, the height is max(15, 20) =
            // 20 and the width 50 + 32 + 12 = 94. With a check mark 15 wide, 94 + 1 - 15 = 80 is
            // reported.
            height = std::max<int>(text.Height(), item->m_nSize + 4);
            width = item->m_bButtonOnly ? height : text.Width() + 2 * item->m_nSize + 12;
        }
        // The system adds the check-mark width itself; a width below it is 0.
        measure->itemWidth = UINT(std::max(0, width + 1 - ::GetSystemMetrics(SM_CXMENUCHECK)));
        measure->itemHeight = UINT(height);
    });
}

// The system cannot find the underlined letter of an owner-drawn entry by itself, so it is looked
// up here. The first match wins and its position is returned with MNC_EXECUTE; 0 leaves the key
// unhandled.
LRESULT CMenuXP::MenuChar(wchar_t key) const
{
    const int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        const CMenuXPItem* item = ::GetMenuItemInfoW(m_hMenu, position, TRUE, &info) ? OwnItem(info.dwItemData) : nullptr;
        if (!item || item->m_bSeparator)
            continue;
        const int mark = item->m_strText.Find(L'&');
        // An ampersand at the very end has no letter after it. CharUpperW treats a value with an
        // empty high part as a single character, so both sides compare without regard to case.
        if (mark >= 0 && mark + 1 < item->m_strText.GetLength() &&
            ::CharUpperW(LPWSTR(ULONG_PTR(item->m_strText[mark + 1]))) == ::CharUpperW(LPWSTR(ULONG_PTR(key))))
            return MAKELRESULT(position, MNC_EXECUTE);
    }
    return 0;
}

// Index 0 gives start and index steps - 1 gives end; a single step gives start and avoids a
// division by zero.
COLORREF CMenuXP::GradientStep(COLORREF start, COLORREF end, int index, int steps)
{
    if (steps <= 1)
        return start;
    auto channel = [&](int from, int to) {
        const int numerator = (to - from) * index, denominator = steps - 1;
        // Rounds to the nearest value. Integer division cuts towards zero, so falling channels are
        // rounded on the positive number and negated: from 0 to 10 at index 2 of 4 steps gives 7,
        // from 10 to 0 gives 10 - 7 = 3.
        const int rounded = numerator >= 0 ? (2 * numerator + denominator) / (2 * denominator)
                                           : -((-2 * numerator + denominator) / (2 * denominator));
        return BYTE(from + rounded);
    };
    return RGB(channel(GetRValue(start), GetRValue(end)), channel(GetGValue(start), GetGValue(end)),
               channel(GetBValue(start), GetBValue(end)));
}

// Returns a bitmap the caller has to delete, or null when a size or the step count is not
// positive. Direction 0 runs from bottom to top, 2 from left to right, and the others diagonally.
HBITMAP CMenuXP::CreateGradientBMP(COLORREF start, COLORREF end, int width, int height, int direction, int steps)
{
    return TrayGuarded({L"CMenuXP::CreateGradientBMP"}, HBITMAP(nullptr), [&]() -> HBITMAP {
        if (width <= 0 || height <= 0 || steps <= 0)
            return nullptr;
        // A colour channel has 256 values, so more steps could not be told apart.
        steps = std::min(steps, 256);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;  // bottom-up
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            return nullptr;
        auto* pixels = static_cast<DWORD*>(bits);
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                int index = 0;
                if (direction == 0) {
                    index = steps * row / height;
                } else if (direction == 2) {
                    index = steps * column / width;
                } else {
                    // Each axis contributes half the steps. With 8 steps on a 4 by 4 bitmap, row 3
                    // and column 1 give 3 + 1 = 4 in direction 1, and 3 + (3 - 1) = 5 when
                    // mirrored.
                    const int first = (steps / 2) * row / height;
                    const int across = (steps / 2) * column / std::max(width, 1);
                    index = first + (direction == 1 ? across : steps / 2 - 1 - across);
                }
                // With a single step the halves are 0 and the mirrored diagonal yields -1, which
                // is brought back to 0 here.
                index = std::clamp(index, 0, steps - 1);
                const COLORREF color = GradientStep(start, end, index, steps);
                // A 32-bit bitmap keeps blue in the lowest byte while COLORREF keeps red there, so
                // the channels are repacked. Rows of 32-bit pixels need no padding, hence the
                // plain row * width + column.
                pixels[row * width + column] = (DWORD(GetRValue(color)) << 16) | (DWORD(GetGValue(color)) << 8) |
                                               GetBValue(color);
            }
        return bitmap;
    });
}
