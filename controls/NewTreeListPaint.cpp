// The tree-list's painting: the tree view's lines, boxes and icons, the
// severity badges of the category rows, then every visible row's cells.
#include "controls/NewTreeListCtrl.h"
#include "foundation/logs/Guard.h"
#include <algorithm>

namespace {
const wchar_t kEllipsis[] = L" ...";
}

// Zero means there is no list or no such image, so callers add the result to a coordinate without
// checking it.
int CNewTreeListCtrl::ImageWidth(CImageList* list, int image) const
{
    IMAGEINFO info{};
    if (!list || !list->m_hImageList || !list->GetImageInfo(image, &info))
        return 0;
    return info.rcImage.right - info.rcImage.left;
}

// Paints in layers on one DC: cleared background first, then the tree's own drawing, then the
// cells of each visible row on top. Changing the order would hide an upper layer under a lower
// one.
void CNewTreeListCtrl::OnPaint()
{
    GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"OnPaint"}, [&] {
        CPaintDC dc(this);
        CRect clip;
        dc.GetClipBox(&clip);
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        // GetClipBox answers in logical coordinates and SelectClipRgn takes device ones. The two
        // agree here because the origin has not moved yet, so both steps stay above
        // SetViewportOrg.
        dc.SelectClipRgn(&region);
        // The tree view paints only its own width: the strip a scroll uncovers is cleared here.
        dc.FillSolidRect(&clip, ::GetSysColor(COLOR_WINDOW));
        // From here the tree and the rows are shifted alike by m_nOffset, so DrawRow can work with
        // unscrolled column positions.
        dc.SetViewportOrg(m_nOffset, 0);
        // With a DC in wParam the tree paints into it instead of beginning a paint of its own. The
        // custom-draw notifications arrive during this call, so badges are drawn before the row
        // texts.
        DefWindowProc(WM_PAINT, (WPARAM)dc.m_hDC, 0);

        LOGFONTW description{};
        CFont* windowFont = GetFont();
        // A window that was never given a font returns none, and then the stock GUI font supplies
        // the description that the normal and bold fonts are made from.
        if (!windowFont || !::GetObjectW(*windowFont, sizeof(description), &description))
            ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(description), &description);
        CFont normal, bold;
        normal.CreateFontIndirect(&description);
        description.lfWeight = FW_BOLD;
        bold.CreateFontIndirect(&description);
        CFont* previous = dc.SelectObject(&normal);

        int badgeWidth = ImageWidth(&m_badgeImages, 0);
        HTREEITEM item = GetFirstVisibleItem();
        // GetVisibleCount counts the rows that fit completely, so the <= adds one for a row cut
        // off at the bottom: with 10 full rows, up to 11 are drawn.
        for (UINT row = 0; item && row <= GetVisibleCount(); ++row, item = GetNextVisibleItem(item))
            DrawRow(dc, item, normal, bold, badgeWidth);
        // The local fonts are destroyed before dc is, and a font must not be deleted while it is
        // selected.
        dc.SelectObject(previous);
    });
}

// Expects the normal font to be selected and leaves it selected for the next row. An item without
// a record gets no cells.
void CNewTreeListCtrl::DrawRow(CDC& dc, HTREEITEM item, CFont& normal, CFont& bold, int badgeWidth)
{
    CTLItem* record = GetRecord(item);
    if (!record)
        return;
    CRect textRect, rowRect;
    GetItemRect(item, &textRect, TRUE);
    GetItemRect(item, &rowRect, FALSE);
    // With two or more columns a deeply indented row starts no further right than the first
    // column's width: text at 140 in a column of 120 gives 120.
    int left = m_nColumns < 2 ? textRect.left : std::min<int>(textRect.left, GetColumnWidth(0));
    int right = m_nColumnsWidth;

    BOOL selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
    if (selected) {
        CRect fill(left, rowRect.top, right, rowRect.bottom);
        // The highlight starts one badge width later on a row with children, leaving that strip as
        // the tree painted it.
        if (record->m_hasChildren)
            fill.left += badgeWidth;
        dc.FillSolidRect(&fill, ::GetSysColor(COLOR_HIGHLIGHT));
        dc.DrawFocusRect(&fill);
        dc.SetBkMode(OPAQUE);
        dc.SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc.SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    } else {
        dc.SetBkMode(TRANSPARENT);
        dc.SetBkColor(::GetSysColor(COLOR_WINDOW));
        dc.SetTextColor(record->m_textColor);
    }
    // The font has to be chosen before any text is drawn, because FitItemText measures with
    // whatever font the DC holds.
    if (record->m_bold)
        dc.SelectObject(&bold);

    DrawItemText(dc, record->GetSubstring(0), CRect(left + badgeWidth, rowRect.top, right, rowRect.bottom),
                 right - left - 2, GetColumnAlign(0), rowRect);
    int x = 0;
    for (int column = 1; column < m_nColumns; ++column) {
        // Each column starts at the sum of the widths before it: widths of 120, 60 and 80 put
        // column 1 at 120 and column 2 at 180.
        x += GetColumnWidth(column - 1);
        int width = GetColumnWidth(column);
        DrawItemText(dc, record->GetSubstring(column), CRect(x, rowRect.top, x + width, rowRect.bottom), width,
                     GetColumnAlign(column), rowRect);
    }

    dc.SelectObject(&normal);
    if (m_bShowCount && record->m_bold) {
        dc.SelectObject(&bold);
        CString count;
        count.Format(L"%lu", (unsigned long)record->m_itemData);
        // The count is black even on a highlighted row. The row's own colour is kept and put back
        // afterwards.
        const COLORREF text = dc.SetTextColor(RGB(0, 0, 0));
        DrawItemText(dc, count, CRect(left + badgeWidth + kCountLeft, rowRect.top, right, rowRect.bottom),
                     right - left - 2, GetColumnAlign(0), rowRect);
        dc.SetTextColor(text);
        dc.SelectObject(&normal);
    }
    if (!selected)
        dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
}

CString CNewTreeListCtrl::FitItemText(CDC& dc, const CString& text, int width)
{
    // Eight pixels of the width are held back, so a width of 100 leaves 92 for the text. Where no
    // character fits beside it, the result is the ellipsis alone, even if that is wider than the
    // room. Empty text comes back unchanged.
    int room = std::max(width - 8, 0);
    int fits = 0;
    SIZE extent{};
    ::GetTextExtentExPointW(dc, text, text.GetLength(), room, &fits, nullptr, &extent);
    if (fits >= text.GetLength())
        return text;
    // One character less than fits, and fewer still until the ellipsis fits too.
    CString shortened = text.Left(std::max(fits - 1, 0));
    while (!shortened.IsEmpty() && dc.GetTextExtent(shortened + kEllipsis).cx > room)
        shortened = shortened.Left(shortened.GetLength() - 1);
    return shortened + kEllipsis;
}

void CNewTreeListCtrl::DrawItemText(CDC& dc, CString text, CRect rect, int width, int alignment, const CRect& rowRect)
{
    GuardedVia(m_guardSink, {m_logSpace, m_logClass, L"DrawItemText"}, [&] {
        text = FitItemText(dc, text, width);
        // The right edge passed in is replaced by one worked out from width. A width of 100 gives
        // a box of 96 pixels for text already cut to 92.
        rect.right = rect.left + width - 4;
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX
                      | (alignment == 1 ? DT_RIGHT : alignment == 2 ? DT_CENTER : DT_LEFT);
        // Leaving here also skips the line under the row, so a row gets its line from a cell that
        // has text.
        if (text.IsEmpty() || rect.left >= rect.right)
            return;
        dc.DrawText(text, &rect, format);
        CRect client;
        GetClientRect(&client);
        CRect line(0, rowRect.top, std::max<int>(client.Width(), m_nColumnsWidth), rowRect.bottom);
        dc.DrawEdge(&line, BDR_SUNKENINNER, BF_BOTTOM);
    });
}

// The replies form a chain: the first asks for a notice per item, the second for one after each
// item is drawn, and that one draws the badge. Without either reply DrawBadge is never reached.
void CNewTreeListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    *result = CDRF_DODEFAULT;
    GuardedVia(m_guardSink, {m_logClass, L"OnCustomDraw"}, [&] {
        auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; break;
        case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYPOSTPAINT; break;
        case CDDS_ITEMPOSTPAINT: *result = DrawBadge(draw); break;
        default: break;
        }
    });
}

LRESULT CNewTreeListCtrl::DrawBadge(NMTVCUSTOMDRAW* draw)
{
    auto* record = reinterpret_cast<CTLItem*>(draw->nmcd.lItemlParam);
    if (!record)
        return CDRF_DODEFAULT;
    // The category row is looked up by the record's first text. When none is found, nothing is
    // drawn.
    HTREEITEM category = FindParentItem(record->GetSubstring(0));
    CTLItem* categoryRecord = GetRecord(category);
    if (!categoryRecord)
        return CDRF_NOTIFYITEMDRAW;
    CString level = categoryRecord->GetSubstring(8);
    // The first character is the image index, so a text starting with "3" picks image 3. An empty
    // text or an index outside the list draws no badge.
    int badge = level.IsEmpty() ? -1 : level[0] - L'0';
    if (badge < 0 || badge >= m_badgeImages.GetImageCount())
        return CDRF_DODEFAULT;

    CRect place;
    GetItemRect(category, &place, FALSE);
    int rowLeft = place.left;
    place.left += 19 + ImageWidth(GetImageList(TVSIL_STATE), 0);
    CSize size(ImageWidth(&m_badgeImages, badge) - rowLeft, place.Height());
    COLORREF background = m_badgeImages.GetBkColor();
    m_badgeImages.DrawEx(CDC::FromHandle(draw->nmcd.hdc), badge, place.TopLeft(), size, CLR_DEFAULT, CLR_DEFAULT,
                         ILD_NORMAL);
    m_badgeImages.SetBkColor(background);
    return CDRF_SKIPDEFAULT;
}
