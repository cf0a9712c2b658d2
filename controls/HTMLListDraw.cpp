// The HTML list's drawing: an item, its height, and the HTML subset.
#include "controls/HTMLListCtrl.h"
#include "controls/HtmlMarkup.h"
#include <shlwapi.h>
#include <algorithm>
#include <cwctype>

namespace {

constexpr int kMaxPath = MAX_PATH;

// The 2013 lists' rules: the second column at 135, a colour only of six hex digits.
const HtmlMarkupRules kListRules = {135, false, false, false, nullptr};

} // namespace

// The result is the top offset of the last line, not the text's height. With DT_CALCRECT the size
// comes back in rect, so callers that measure read the rectangle.
int CHTMLListCtrl::DrawHTML(CDC* dc, LPCWSTR text, int length, LPRECT rect, UINT format)
{
    return DrawHtmlMarkup(dc, text, length, rect, format, kListRules);
}

// Takes the width of image 0 for the whole list, so the text of all items starts in one column. A
// 32-pixel image reserves 42. The result is 0, and no picture is drawn, when the style is off or
// the picture list is absent or empty.
int CHTMLListCtrl::ReservedPictureWidth() const
{
    if (!(m_dwExtendedStyle & HTMLLIST_STYLE_IMAGES) || !m_pImageList || !m_pImageList->m_hImageList)
        return 0;
    IMAGEINFO info{};
    if (!m_pImageList->GetImageInfo(0, &info))
        return 0;
    return info.rcImage.right - info.rcImage.left + 10;
}

// Wraps the text in the width left beside the margin and picture. With check boxes, width 300 and
// a 16-pixel picture, that is 300 - 24 - 26 = 250.
int CHTMLListCtrl::CalcItemHeight(const CString& text, int kind, int image, int width)
{
    int margin = 5 + ((m_dwExtendedStyle & HTMLLIST_STYLE_CHECKBOX) ? 19 : 0);
    int pictureWidth = 0;
    IMAGEINFO info{};
    // An index outside the picture list is no error: the text just gets the picture's room as
    // well.
    if ((m_dwExtendedStyle & HTMLLIST_STYLE_IMAGES) && m_pImageList && m_pImageList->m_hImageList &&
        m_pImageList->GetImageCount() > 0 && image >= 0 && image < m_pImageList->GetImageCount() &&
        m_pImageList->GetImageInfo(image, &info))
        pictureWidth = info.rcImage.right - info.rcImage.left + 10;
    int available = width - margin - pictureWidth;

    HDC screen = ::GetDC(m_hWnd);
    CDC dc;
    dc.Attach(screen);
    // The list's own font has to be selected before measuring, or the heights would be those of
    // the DC's default font.
    HGDIOBJ oldFont = m_font.m_hObject ? ::SelectObject(screen, m_font) : nullptr;
    int height = 0;
    // The bottom is only a starting value; DT_CALCRECT replaces it with the measured one.
    CRect rect(0, 0, available, m_nWndHeight);
    switch (kind) {
    case HTMLLIST_KIND_TEXT:
        dc.DrawText(text, &rect, DT_CALCRECT | DT_EXTERNALLEADING | DT_WORDBREAK);
        height = rect.Height();
        break;
    case HTMLLIST_KIND_HTML:
        DrawHTML(&dc, text, -1, &rect, DT_CALCRECT | DT_EXTERNALLEADING | DT_WORDBREAK);
        // For two lines of 16 pixels DrawHTML returns 16, while the rectangle is 32 high.
        height = rect.Height();
        break;
    case HTMLLIST_KIND_PATH:
        // One line. Without DT_VCENTER: Wine centres the measured line in the
        // given height, which Windows does not.
        dc.DrawText(text, &rect, DT_CALCRECT | DT_SINGLELINE);
        height = rect.Height();
        break;
    default:
        break;
    }
    if (oldFont)
        ::SelectObject(screen, oldFont);
    // The DC belongs to the window, so the wrapper must let go of it before ReleaseDC.
    dc.Detach();
    ::ReleaseDC(m_hWnd, screen);
    // Of the 12 extra pixels, DrawItem puts 7 above the text of items without a fixed height. An
    // unknown kind measures 0 and gives 12.
    return height + 12;
}

// Selects no font itself: the caller must have the list's font in the DC, or the text will not fit
// the height CalcItemHeight measured.
void CHTMLListCtrl::DrawItem(CDC* dc, CRect rect, HTMLLIST_ITEM* item, BOOL selected)
{
    CRect clip;
    dc->GetClipBox(&clip);
    // An item that only touches the clip box's edge has no pixel in it and is skipped.
    if (rect.bottom <= clip.top || rect.top >= clip.bottom)
        return;
    dc->FillSolidRect(&rect, selected ? m_clrSelectedItem : RGB(255, 255, 255));
    if (m_dwExtendedStyle & HTMLLIST_STYLE_GRIDLINES)
        dc->DrawEdge(&rect, BDR_SUNKENINNER, BF_LEFT | BF_BOTTOM | BF_FLAT);

    int x = rect.left;
    if ((m_dwExtendedStyle & HTMLLIST_STYLE_CHECKBOX) && item->nItemNo < 12) {
        m_checkImages.Draw(dc, item->nChecked ? 1 : 0, CPoint(rect.left + 3, rect.top + 9), ILD_TRANSPARENT);
        x = rect.left + 19;
    }
    int reserved = ReservedPictureWidth();
    if (reserved && item->nItemNo < 21) {
        // With check boxes, items 0 to 11 have the picture at left + 24 (19 + 5); items 12 to 20
        // have no box and use left + 21.
        int pictureX = item->nItemNo < 12 ? x + 5 : x + 21;
        m_pImageList->Draw(dc, item->nImage, CPoint(pictureX, rect.top + m_nPictureTop), ILD_TRANSPARENT);
    }

    CRect textRect = rect;
    // Applies even to items drawn without a picture, which keeps the column straight: 16-pixel
    // pictures reserve 26, so text starts at left + 47.
    textRect.left += reserved + 21;
    if (!item->bFixedHeight)
        textRect.top += 7;
    COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
    int oldMode = dc->SetBkMode(TRANSPARENT);
    switch (item->nKind) {
    case HTMLLIST_KIND_TEXT:
        dc->DrawText(item->sItemText, &textRect, DT_WORDBREAK);
        break;
    case HTMLLIST_KIND_HTML:
        DrawHTML(dc, item->sItemText, -1, &textRect, DT_WORDBREAK);
        break;
    case HTMLLIST_KIND_PATH: {
        // At most MAX_PATH - 1 characters: the buffer the compaction works in.
        WCHAR path[kMaxPath] = {};
        lstrcpynW(path, item->sItemText, kMaxPath);
        // Shortens the buffer in place, measuring with the DC's font. A negative width is raised
        // to 0 first, since as a UINT it would be huge. On failure the full text is drawn.
        LPCWSTR shown = ::PathCompactPathW(dc->m_hDC, path, (UINT)std::max((int)textRect.Width(), 0))
                            ? path
                            : (LPCWSTR)item->sItemText;
        dc->DrawText(shown, -1, &textRect, DT_SINGLELINE | DT_VCENTER);
        break;
    }
    default:
        break;
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    // Drawn last, so that neither the background nor the text covers it.
    if (selected && m_bHasFocus)
        dc->DrawFocusRect(&rect);
}
