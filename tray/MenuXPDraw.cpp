// How CMenuXP draws its items, step by step.
#include "tray/MenuXP.h"
#include "tray/TrayLog.h"

// Paints one row in layers: the background first, then the icon or the check mark in the left
// square, then the text, so the order of the calls must stay. Side bars and separators return
// early with their own drawing. The steps are virtual, so a derived class can replace one and keep
// the sequence.
void CMenuXP::DrawItem(LPDRAWITEMSTRUCT draw)
{
    TrayGuarded({L"CMenuXP::DrawItem"}, [&] {
        // WM_DRAWITEM also arrives for buttons, list boxes and other menus of the same window;
        // those are left untouched.
        const CMenuXPItem* item = draw->CtlType == ODT_MENU ? OwnItem(draw->itemData) : nullptr;
        if (!item)
            return;
        CDC* dc = CDC::FromHandle(draw->hDC);
        CRect rect(draw->rcItem);
        const BOOL selected = (draw->itemState & ODS_SELECTED) != 0;
        const BOOL disabled = (draw->itemState & ODS_GRAYED) != 0;
        const BOOL checked = (draw->itemState & ODS_CHECKED) != 0;
        if (item->m_bSideBar) {
            // The clip box replaces the item's top and bottom, so the bar fills the whole height
            // being painted and not just its own row.
            CRect clip;
            ::GetClipBox(draw->hDC, &clip);
            rect.top = clip.top;
            rect.bottom = clip.bottom;
            DrawSideBar(dc, rect, item->m_hIcon, item->m_strText);
            return;
        }
        if (item->m_bSeparator) {
            DrawBackGround(dc, rect, FALSE, FALSE);
            // BF_TOP draws only the upper edge of this rectangle, so its top is put at the middle
            // of the row: a row from 40 to 48 gets its line at 44.
            CRect line(rect.left, rect.top + rect.Height() / 2, rect.right, rect.bottom);
            ::DrawEdge(draw->hDC, &line, EDGE_ETCHED, BF_TOP);
            return;
        }
        DrawBackGround(dc, rect, selected, disabled);
        // The square is as wide as the row is high. In a row from (0, 0) to (200, 20) it ends at
        // 20, the icon gets 2 to 18, and the text runs from 22 to 184 when m_nSize is 16.
        const CRect square = item->m_bButtonOnly ? rect : CRect(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
        if (item->m_hIcon || checked)
            DrawButton(dc, square, selected, disabled, checked);
        CRect inner = square;
        inner.DeflateRect(2, 2);
        if (item->m_hIcon)
            DrawIcon(dc, inner, item->m_hIcon, selected, disabled);
        else if (checked)
            DrawCheckMark(dc, inner, selected);
        if (!item->m_bButtonOnly) {
            // FALSE asks for the default item's command ID, to match itemID, and not for its
            // position. The zero flags skip a disabled default item, which is therefore not drawn
            // in bold.
            const BOOL bold = ::GetMenuDefaultItem(m_hMenu, FALSE, 0) == draw->itemID;
            DrawText(dc, CRect(square.right + 2, rect.top, rect.right - item->m_nSize, rect.bottom), item->m_strText,
                     selected, disabled, bold);
        }
    });
}

// Selection alone decides the colour: a disabled item under the cursor gets the same bar as an
// enabled one.
void CMenuXP::DrawBackGround(CDC* dc, CRect rect, BOOL selected, BOOL)
{
    TrayGuarded({L"CMenuXP::DrawBackGround"}, [&] { FillRect(dc, rect, selected ? m_clrSelectedBar : m_clrBackGround); });
}

// The look of the tray's menu draws no button under an icon.
void CMenuXP::DrawButton(CDC*, CRect, BOOL, BOOL, BOOL) {}
void CMenuXP::DrawIconArea(CDC*, CRect, BOOL, BOOL, BOOL) {}

// The icon is scaled to rect whatever its own size, and selection does not change its look.
void CMenuXP::DrawIcon(CDC* dc, CRect rect, HICON icon, BOOL, BOOL disabled)
{
    TrayGuarded({L"CMenuXP::DrawIcon"}, [&] {
        if (disabled)
            DrawEmbossed(dc, icon, rect, FALSE);
        else
            ::DrawIconEx(dc->m_hDC, rect.left, rect.top, icon, rect.Width(), rect.Height(), 0, nullptr, DI_NORMAL);
    });
}

// Turns the icon into a mask and paints its shape twice: first in the highlight colour, one pixel
// down and right, then in the shadow colour at the true place. The second covers the first where
// they overlap and leaves a light rim, so the two blits cannot change places.
void CMenuXP::DrawEmbossed(CDC* dc, HICON icon, const CRect& rect, BOOL color)
{
    TrayGuarded({L"CMenuXP::DrawEmbossed"}, [&] {
        const int width = rect.Width(), height = rect.Height();
        HDC memory = ::CreateCompatibleDC(dc->m_hDC);
        // A one-bit bitmap reduces the icon to black and white. It is whitened before the icon is
        // drawn, so the transparent parts stay white and leave the menu's background alone.
        HBITMAP mask = color ? ::CreateCompatibleBitmap(dc->m_hDC, width, height) : ::CreateBitmap(width, height, 1, 1, nullptr);
        HGDIOBJ before = ::SelectObject(memory, mask);
        ::PatBlt(memory, 0, 0, width, height, WHITENESS);
        ::DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
        // When a one-bit bitmap is copied to a colour DC, its white pixels take the destination's
        // background colour; it has to be white for the raster operation to keep what lies under
        // them.
        const COLORREF background = ::SetBkColor(dc->m_hDC, RGB(255, 255, 255));
        // Brush where the mask is black, the destination kept where it is white.
        const DWORD brushWhereBlack = 0xB8074A;
        HBRUSH highlight = ::CreateSolidBrush(::GetSysColor(COLOR_3DHIGHLIGHT));
        // This brush goes back into the DC before the two new ones are deleted, since a GDI object
        // must not be deleted while it is selected.
        HGDIOBJ brushBefore = ::SelectObject(dc->m_hDC, highlight);
        ::BitBlt(dc->m_hDC, rect.left + 1, rect.top + 1, width, height, memory, 0, 0, brushWhereBlack);
        HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_3DSHADOW));
        ::SelectObject(dc->m_hDC, shadow);
        ::BitBlt(dc->m_hDC, rect.left, rect.top, width, height, memory, 0, 0, brushWhereBlack);
        ::SelectObject(dc->m_hDC, brushBefore);
        ::DeleteObject(highlight);
        ::DeleteObject(shadow);
        ::SetBkColor(dc->m_hDC, background);
        ::SelectObject(memory, before);
        ::DeleteObject(mask);
        ::DeleteDC(memory);
    });
}

// Lays the gradient down first and the text over it. Without a bitmap the text is still drawn, on
// whatever is there.
void CMenuXP::DrawSideBar(CDC* dc, CRect rect, HICON, const CString& text)
{
    TrayGuarded({L"CMenuXP::DrawSideBar"}, [&] {
        rect.right += 3;
        // Bottom-up rows: the start colour at the bottom, the end colour at the top.
        HBITMAP gradient = CreateGradientBMP(m_clrSideBarStart, m_clrSideBarEnd, rect.Width(), rect.Height(), 0, 256);
        if (gradient) {
            HDC memory = ::CreateCompatibleDC(dc->m_hDC);
            HGDIOBJ before = ::SelectObject(memory, gradient);
            ::BitBlt(dc->m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, before);
            ::DeleteDC(memory);
            ::DeleteObject(gradient);
        }
        // The angles are in tenths of a degree: 900 is a quarter turn counterclockwise, so the
        // text reads upwards and starts near the bottom of the bar.
        HFONT font = ::CreateFontW(16, 0, 900, 900, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
        HGDIOBJ fontBefore = ::SelectObject(dc->m_hDC, font);
        const int mode = ::SetBkMode(dc->m_hDC, TRANSPARENT);
        const COLORREF textColor = ::SetTextColor(dc->m_hDC, RGB(255, 255, 255));
        ::TextOutW(dc->m_hDC, rect.left + 2, rect.bottom - 4, text, text.GetLength());
        ::SetTextColor(dc->m_hDC, textColor);
        ::SetBkMode(dc->m_hDC, mode);
        ::SelectObject(dc->m_hDC, fontBefore);
        ::DeleteObject(font);
    });
}

void CMenuXP::DrawText(CDC* dc, CRect rect, const CString& text, BOOL selected, BOOL disabled, BOOL bold)
{
    TrayGuarded({L"CMenuXP::DrawText"}, [&] {
        // Declared outside the if because the font stays selected in the DC until the end of the
        // lambda.
        CFont boldFont;
        if (bold) {
            LOGFONTW description{};
            ::GetObjectW(m_fontMenu.m_hObject, sizeof(description), &description);
            description.lfWeight = FW_BOLD;
            boldFont.CreateFontIndirect(&description);
        }
        HGDIOBJ before = ::SelectObject(dc->m_hDC, bold ? boldFont.m_hObject : m_fontMenu.m_hObject);
        const int mode = ::SetBkMode(dc->m_hDC, TRANSPARENT);
        // The shadow goes first, so that the text proper covers it; on the selection bar it is
        // left out.
        if (disabled && !selected) {
            CRect shadow = rect;
            shadow.OffsetRect(1, 1);
            DrawMenuText(dc, shadow, text, m_clrSelectedText);
        }
        // Disabled wins over selected.
        DrawMenuText(dc, rect, text, disabled ? m_clrDisabledText : selected ? m_clrSelectedText : m_clrText);
        ::SetBkMode(dc->m_hDC, mode);
        ::SelectObject(dc->m_hDC, before);
    });
}

// Splits the text at its first tab: in "Open\tCtrl+O" the tab is at 4, so "Open" goes to the left
// edge and "Ctrl+O" to the right edge of the same rectangle. Without a tab the whole text goes
// left. DrawTextW underlines the letter after "&" by itself.
void CMenuXP::DrawMenuText(CDC* dc, CRect rect, const CString& text, COLORREF color)
{
    TrayGuarded({L"CMenuXP::DrawMenuText"}, [&] {
        const COLORREF before = ::SetTextColor(dc->m_hDC, color);
        const int tab = text.Find(L'\t');
        const CString left = tab < 0 ? text : text.Left(tab);
        const UINT format = DT_VCENTER | DT_SINGLELINE;
        ::DrawTextW(dc->m_hDC, left, left.GetLength(), &rect, format | DT_LEFT);
        if (tab > 0) {
            const CString right = text.Mid(tab + 1);
            ::DrawTextW(dc->m_hDC, right, right.GetLength(), &rect, format | DT_RIGHT);
        }
        ::SetTextColor(dc->m_hDC, before);
    });
}

void CMenuXP::DrawCheckMark(CDC* dc, CRect rect, BOOL selected)
{
    TrayGuarded({L"CMenuXP::DrawCheckMark"}, [&] {
        HBITMAP check = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(32760));  // OBM_CHECK
        // The bitmap's size is needed to centre it unscaled: a mark 13 pixels wide in a square of
        // 16 starts 1 pixel in.
        BITMAP size{};
        ::GetObjectW(check, sizeof(size), &size);
        HDC memory = ::CreateCompatibleDC(dc->m_hDC);
        HGDIOBJ before = ::SelectObject(memory, check);
        const COLORREF background =
            ::SetBkColor(dc->m_hDC, ::GetSysColor(selected ? COLOR_MENU : COLOR_3DLIGHT));
        ::BitBlt(dc->m_hDC, rect.left + (rect.Width() - size.bmWidth) / 2, rect.top + (rect.Height() - size.bmHeight) / 2,
                 size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
        ::SetBkColor(dc->m_hDC, background);
        ::SelectObject(memory, before);
        ::DeleteDC(memory);
        ::DeleteObject(check);
    });
}

// This member hides the Windows function of the same name inside the class, hence the :: on the
// inner call.
void CMenuXP::FillRect(CDC* dc, const CRect& rect, COLORREF color)
{
    TrayGuarded({L"CMenuXP::FillRect"}, [&] {
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(dc->m_hDC, &rect, brush);
        ::DeleteObject(brush);
    });
}
