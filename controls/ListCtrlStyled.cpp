/*
 * Draws list rows in their own colours and fonts by answering the list's custom draw
 * notifications. Each item's lParam holds a heap record made by InsertItem, and the looks sit in a
 * second record hung from it, which the setters fill and ResolveStyle reads while painting. Rows
 * have to be removed through DeleteItem or DeleteAllItems of this class, because those also free
 * the records. The font and selection state kept between paint stages belong to the one item being
 * drawn.
 */
#include "controls/ListCtrlStyled.h"

IMPLEMENT_DYNAMIC(CListCtrlStyled, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlStyled, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CListCtrlStyled::OnCustomDraw)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

LIST_STYLE_RECORD::~LIST_STYLE_RECORD()
{
    // Deleting pRowStyle runs this same destructor on it; the recursion stops there, since
    // RowStyle makes records without a row style of their own.
    DeleteOwnedFont();
    delete pRowStyle;
}

// A caller's font is only forgotten, not deleted. Clearing both fields makes a second call
// harmless.
void LIST_STYLE_RECORD::DeleteOwnedFont()
{
    if (bFontOwned)
        delete pFont;
    pFont = nullptr;
    bFontOwned = 0;
}

CListCtrlStyled::CListCtrlStyled()
    : m_crSelectedBackground(::GetSysColor(COLOR_HIGHLIGHT)), m_crSelectedText(::GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

// The cast relies on the item having been inserted by this class's InsertItem. A negative index,
// or one the list does not know, gives null.
LIST_STYLE_RECORD* CListCtrlStyled::GetRowRecord(int item) const
{
    LVITEMW lv{};
    lv.mask = LVIF_PARAM;
    lv.iItem = item;
    if (item < 0 || !CListCtrl::GetItem(&lv))
        return nullptr;
    return reinterpret_cast<LIST_STYLE_RECORD*>(lv.lParam);
}

int CListCtrlStyled::InsertItem(UINT mask, int item, LPCWSTR text, UINT state, UINT stateMask, int image,
                                LPARAM data)
{
    // The list's lParam is taken by the record, so the caller's data goes inside it; bHasUserData
    // tells a given 0 from no data at all.
    LIST_STYLE_RECORD* record = NewRowRecord();
    if (mask & LVIF_PARAM) {
        record->dwUserData = (DWORD_PTR)data;
        record->bHasUserData = 1;
    }
    LVITEMW lv{};
    lv.mask = mask | LVIF_PARAM;
    lv.iItem = item;
    lv.pszText = const_cast<LPWSTR>(text);
    lv.state = state;
    lv.stateMask = stateMask;
    lv.iImage = image;
    lv.lParam = (LPARAM)record;
    int index = CListCtrl::InsertItem(&lv);
    // No item holds the record after a failed insert, so it has to be freed here.
    if (index < 0)
        delete record;
    return index;
}

BOOL CListCtrlStyled::SetItem(int item, int subItem, UINT mask, LPCWSTR text, int image, UINT state,
                              UINT stateMask, LPARAM data)
{
    // The caller's data is diverted into the record and the mask bit removed; passing it on would
    // overwrite the record pointer in the item.
    if (mask & LVIF_PARAM) {
        LIST_STYLE_RECORD* record = GetRowRecord(item);
        if (record) {
            record->dwUserData = (DWORD_PTR)data;
            record->bHasUserData = 1;
        }
        mask &= ~LVIF_PARAM;
    }
    LVITEMW lv{};
    lv.mask = mask;
    lv.iItem = item;
    lv.iSubItem = subItem;
    lv.pszText = const_cast<LPWSTR>(text);
    lv.iImage = image;
    lv.state = state;
    lv.stateMask = stateMask;
    return CListCtrl::SetItem(&lv);
}

// 0 means no such row, no data given, or data that is itself 0.
DWORD_PTR CListCtrlStyled::GetItemData(int item) const
{
    LIST_STYLE_RECORD* record = GetRowRecord(item);
    return record ? record->dwUserData : 0;
}

LIST_STYLE_RECORD* CListCtrlStyled::RowStyle(int item)
{
    LIST_STYLE_RECORD* record = GetRowRecord(item);
    if (!record)
        return nullptr;
    if (!record->pRowStyle)
        record->pRowStyle = new LIST_STYLE_RECORD;
    return record->pRowStyle;
}

template <class Change>
BOOL CListCtrlStyled::ChangeRowStyle(int item, BOOL redraw, Change change)
{
    // The row style is made on first use, and change does not run when the item has no record.
    // Passing redraw as FALSE lets a caller make several changes and repaint once.
    LIST_STYLE_RECORD* style = RowStyle(item);
    if (!style)
        return FALSE;
    change(*style);
    if (redraw)
        SendMessage(LVM_UPDATE, item);
    return TRUE;
}

// After DeleteOwnedFont the ownership flag is 0, so the caller's font is never deleted here and
// must outlive its use by the row. A null font lets the next paint derive one from the style bits.
BOOL CListCtrlStyled::SetItemFont(int item, CFont* font, BOOL redraw)
{
    return ChangeRowStyle(item, redraw, [&](LIST_STYLE_RECORD& style) {
        style.DeleteOwnedFont();
        style.pFont = font;
    });
}

// The colour shows only while the row's flags contain LIS_BGCOLOR; text colour needs LIS_TXTCOLOR
// in the same way.
BOOL CListCtrlStyled::SetItemBkColor(int item, COLORREF colour, BOOL redraw)
{
    return ChangeRowStyle(item, redraw, [&](LIST_STYLE_RECORD& style) { style.crBackground = colour; });
}

BOOL CListCtrlStyled::SetItemTextColor(int item, COLORREF colour, BOOL redraw)
{
    return ChangeRowStyle(item, redraw, [&](LIST_STYLE_RECORD& style) { style.crText = colour; });
}

// Replaces all flags instead of adding to them: LIS_BOLD set after LIS_BGCOLOR turns the
// background off, while 0x21 keeps both.
BOOL CListCtrlStyled::SetItemStyle(int item, DWORD flags, BOOL redraw)
{
    return ChangeRowStyle(item, redraw, [&](LIST_STYLE_RECORD& style) {
        style.dwStyle = flags;
        // A derived font goes with the old style; a caller's font stays.
        if (style.bFontOwned)
            style.DeleteOwnedFont();
    });
}

BOOL CListCtrlStyled::DeleteItem(int item)
{
    // The record is fetched first because the pointer is out of reach once the item is gone, and
    // deleted only after the list has agreed, so a refused delete leaves the row intact.
    LIST_STYLE_RECORD* record = GetRowRecord(item);
    if (!CListCtrl::DeleteItem(item))
        return FALSE;
    delete record;
    return TRUE;
}

BOOL CListCtrlStyled::DeleteAllItems()
{
    // Going row by row frees each record. The count is read once, so a refused delete cannot make
    // the loop endless.
    for (int count = GetItemCount(); count > 0; --count)
        DeleteItem(0);
    return CListCtrl::DeleteAllItems();
}

void CListCtrlStyled::OnDestroy()
{
    // The records can be reached only through the window's items, so they are freed while the
    // window still exists.
    DeleteAllItems();
    Default();
}

CFont* CListCtrlStyled::NewStyleFont(DWORD flags) const
{
    // The base font is known only after a first item has been drawn; until then there is nothing
    // to derive from.
    if (!m_bHaveBaseFont)
        return nullptr;
    LOGFONTW logFont = m_baseLogFont;
    // All four attributes come from flags alone: a bold list font with just LIS_ITALIC turns out
    // italic at normal weight. Face and size stay the list's.
    logFont.lfWeight = (flags & LIS_BOLD) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (flags & LIS_ITALIC) ? TRUE : FALSE;
    logFont.lfUnderline = (flags & LIS_UNDERLINE) ? TRUE : FALSE;
    logFont.lfStrikeOut = (flags & LIS_STRIKEOUT) ? TRUE : FALSE;
    auto* font = new CFont;
    if (font->CreateFontIndirect(&logFont))
        return font;
    delete font;
    return nullptr;
}

// Selection colours win over the row's, and the row's over the list's. The subitem is ignored, so
// all cells of a row look alike. When there is no style, flags is 0, which keeps the colour
// choices from reading through a null pointer.
CFont* CListCtrlStyled::ResolveStyle(NMLVCUSTOMDRAW* draw, int)
{
    LIST_STYLE_RECORD* record = GetRowRecord((int)draw->nmcd.dwItemSpec);
    LIST_STYLE_RECORD* style = record ? record->pRowStyle : nullptr;
    DWORD flags = style ? style->dwStyle : 0;
    if (m_bItemSelected)
        draw->clrText = m_crSelectedText;
    else
        draw->clrText = (flags & LIS_TXTCOLOR) ? style->crText : (COLORREF)SendMessage(LVM_GETTEXTCOLOR);
    if (m_bItemSelected)
        draw->clrTextBk = m_crSelectedBackground;
    else
        draw->clrTextBk = (flags & LIS_BGCOLOR) ? style->crBackground : (COLORREF)SendMessage(LVM_GETTEXTBKCOLOR);
    if (!style)
        return nullptr;
    // A font already set wins over the style bits. A derived one is kept for later paints; if
    // making it fails, the next paint tries again.
    if (!style->pFont && (flags & LIS_FONTSTYLES)) {
        style->pFont = NewStyleFont(flags);
        style->bFontOwned = style->pFont ? 1 : 0;
    }
    return style->pFont;
}

void CListCtrlStyled::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    HDC dc = draw->nmcd.hdc;
    int item = (int)draw->nmcd.dwItemSpec;
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        m_hItemOldFont = nullptr;
        m_hSubItemOldFont = nullptr;
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT: {
        // Read before any row font is selected into the device context, so it is the list's own
        // font.
        if (!m_bHaveBaseFont) {
            HGDIOBJ current = ::GetCurrentObject(dc, OBJ_FONT);
            m_bHaveBaseFont = current && ::GetObjectW(current, sizeof(m_baseLogFont), &m_baseLogFont) > 0;
        }
        // The selection is taken off the item while it is painted, since the list would otherwise
        // put its own highlight over the colours chosen here. The item's postpaint stage puts it
        // back.
        m_bItemSelected = (GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        if (m_bItemSelected) {
            SetItemState(item, 0, LVIS_SELECTED);
            // A list view that goes by the state it passed in (Wine's) paints no highlight either.
            draw->nmcd.uItemState &= ~CDIS_SELECTED;
        }
        CFont* font = ResolveStyle(draw, 0);
        LRESULT answer = CDRF_NOTIFYSUBITEMDRAW;
        if (font)
            m_hItemOldFont = (HFONT)::SelectObject(dc, *font);
        // Postpaint is requested only when there is a selection or a font to restore.
        if (m_bItemSelected || font)
            answer |= CDRF_NOTIFYPOSTPAINT;
        if (font)
            answer |= CDRF_NEWFONT;
        *result = answer;
        return;
    }
    case CDDS_SUBITEM | CDDS_ITEMPREPAINT: {
        CFont* font = ResolveStyle(draw, draw->iSubItem);
        if (font) {
            m_hSubItemOldFont = (HFONT)::SelectObject(dc, *font);
            *result = CDRF_NOTIFYPOSTPAINT | CDRF_NEWFONT;
        } else {
            *result = CDRF_DODEFAULT;
        }
        return;
    }
    case CDDS_SUBITEM | CDDS_ITEMPOSTPAINT:
        // Clearing the handle keeps a later cell from restoring a font that was not its own.
        if (m_hSubItemOldFont)
            ::SelectObject(dc, m_hSubItemOldFont);
        m_hSubItemOldFont = nullptr;
        *result = CDRF_DODEFAULT;
        return;
    case CDDS_ITEMPOSTPAINT:
        if (m_hItemOldFont)
            ::SelectObject(dc, m_hItemOldFont);
        m_hItemOldFont = nullptr;
        if (m_bItemSelected)
            SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
        *result = CDRF_DODEFAULT;
        return;
    default:
        *result = CDRF_DODEFAULT;
        return;
    }
}
