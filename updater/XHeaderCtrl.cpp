/*
 * Paints a list's column header in place of the common control's own drawing. OnPaint gives a
 * device context to DrawCtrl, which walks the columns in display order and hands each to DrawItem;
 * that draws image, bitmap and title in turn, each in the room the one before has left. Colours
 * and image size are cached members: ReadColours refreshes the colours at construction and on a
 * system colour change, OnSetImageList the size when an image list is set. The painting methods
 * catch and log exceptions, so a failed paint does not leave the window procedure by a throw.
 */
#include "updater/XHeaderCtrl.h"
#include "controls/MemDC.h"
#include "updater/FreshlineLog.h"

IMPLEMENT_DYNAMIC(CXHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CXHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CXHeaderCtrl::OnSysColorChange)
    ON_MESSAGE(HDM_SETIMAGELIST, &CXHeaderCtrl::OnSetImageList)
    ON_MESSAGE(HDM_LAYOUT, &CXHeaderCtrl::OnLayout)
END_MESSAGE_MAP()

namespace {
void LogException(LPCWSTR method) { freshline::AddLogEntry(L"Exception caught in CXHeaderCtrl::%s", method); }
}  // namespace

CXHeaderCtrl::CXHeaderCtrl()
{
    ReadColours();
}

void CXHeaderCtrl::ReadColours()
{
    m_cr3DHighLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_cr3DShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_cr3DFace = ::GetSysColor(COLOR_BTNFACE);
    m_crText = ::GetSysColor(COLOR_BTNTEXT);
}

int CXHeaderCtrl::ModifyProperty(WPARAM type, LPARAM value)
{
    // The known types fall out of the switch into the repaint; an unknown one returns before it.
    // Type 2 packs two sizes into one value: 0x00080010 gives 16 in the first and 8 in the second.
    switch (type) {
    case 1: m_nSpace = static_cast<int>(value); break;
    case 2: m_sizeExtra[0] = LOWORD(value); m_sizeExtra[1] = HIWORD(value); break;
    case 3: m_bBorder = static_cast<BOOL>(value); break;
    case 4: m_bKept = static_cast<BOOL>(value); break;
    default: return 0;
    }
    Invalidate();
    return 1;
}

void CXHeaderCtrl::OnPaint()
{
    try {
        CPaintDC paint(this);
        if (m_bDoubleBuffer) {
            CMemDC memory(&paint);
            DrawCtrl(&memory);
        } else {
            DrawCtrl(&paint);
        }
    } catch (...) {
        LogException(L"OnPaint");
    }
}

void CXHeaderCtrl::DrawCtrl(CDC* dc)
{
    try {
        CRect clip;
        // Nothing has been created or selected yet, so this return needs no clean-up. Later
        // returns would have to restore the font and pen and delete both pens.
        if (dc->GetClipBox(&clip) == ERROR || clip.IsRectEmpty()) return;
        dc->FillSolidRect(&clip, m_cr3DFace);
        HGDIOBJ oldFont = ::SelectObject(*dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        dc->SetBkColor(m_cr3DFace);
        dc->SetTextColor(m_crText);
        HPEN shadow = ::CreatePen(PS_SOLID, 1, m_cr3DShadow);
        HPEN light = ::CreatePen(PS_SOLID, 1, m_cr3DHighLight);
        HGDIOBJ oldPen = ::SelectObject(*dc, shadow);
        const int count = GetItemCount();
        int total = 0;
        for (int position = 0; position < count; ++position) {
            // The position is the place on screen, the index the column's own number; they differ
            // once columns have been dragged. Walking by position makes the last-column test below
            // mean the rightmost column.
            const int index = OrderToIndex(position);
            wchar_t title[80] = {};
            HDITEMW item{};
            item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
            item.pszText = title;
            item.cchTextMax = 80;
            GetItem(index, &item);
            CRect rect;
            GetItemRect(index, &rect);
            if (item.fmt & HDF_OWNERDRAW) {
                DRAWITEMSTRUCT draw{};
                draw.CtlType = ODT_HEADER;
                draw.CtlID = GetDlgCtrlID();
                draw.itemID = index;
                draw.itemAction = ODA_DRAWENTIRE;
                draw.hwndItem = m_hWnd;
                draw.hDC = *dc;
                draw.rcItem = rect;
                DrawItem(&draw);
            } else {
                CRect content = rect;
                content.DeflateRect(m_nSpace, 0);
                DrawItem(dc, content, &item);
            }
            // A dark line on the column's last pixel and a light one on the pixel after it look
            // etched. The rightmost column gets none, as the frame closes it.
            if (position < count - 1) {
                ::SelectObject(*dc, shadow);
                dc->MoveTo(rect.right - 1, rect.top + 2);
                dc->LineTo(rect.right - 1, rect.bottom - 2);
                ::SelectObject(*dc, light);
                dc->MoveTo(rect.right, rect.top + 2);
                dc->LineTo(rect.right, rect.bottom - 2);
            }
            total += item.cxy;
        }
        // Columns 100, 50 and 80 wide give a frame from 0 to 230; the header beyond that stays
        // plain. The frame is drawn last so that no column covers it.
        if (total > 0) {
            CRect frame;
            GetClientRect(&frame);
            frame.right = frame.left + total;
            dc->Draw3dRect(&frame, m_cr3DHighLight, m_cr3DShadow);
        }
        ::SelectObject(*dc, oldPen);
        ::SelectObject(*dc, oldFont);
        ::DeleteObject(shadow);
        ::DeleteObject(light);
    } catch (...) {
        LogException(L"DrawCtrl");
    }
}

// The rectangle is a copy that shrinks as parts are drawn. With content from 6 to 94, spacing 6, a
// 16-pixel image and a 10-pixel bitmap, the left edge moves to 28 and the right edge to 78, and
// the title is centred between those two.
void CXHeaderCtrl::DrawItem(CDC* dc, CRect rect, LPHDITEMW item)
{
    try {
        BITMAP info{};
        CBitmap* bitmap = nullptr;
        if ((item->fmt & HDF_BITMAP) && item->hbm) {
            bitmap = CBitmap::FromHandle(item->hbm);
            ::GetObjectW(item->hbm, sizeof info, &info);
        }
        const int image = DrawImage(dc, rect, item, FALSE);
        if (image) rect.left += m_nSpace + image;
        const int picture = DrawBitmap(dc, rect, item, bitmap, &info, TRUE);
        if (picture) rect.right -= m_nSpace + picture;
        DrawText(dc, rect, item);
    } catch (...) {
        LogException(L"DrawItem");
    }
}

int CXHeaderCtrl::DrawImage(CDC* dc, CRect rect, LPHDITEMW item, BOOL right)
{
    try {
        HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessage(HDM_GETIMAGELIST));
        if (item->iImage == 0 || !images || rect.Width() <= 0) return 0;
        const int x = right ? rect.right - m_sizeImage.cx : rect.left;
        const int y = rect.top + (rect.Height() - m_sizeImage.cy) / 2;
        // A column narrower than the image cuts it off at the right instead of squeezing it.
        const int width = rect.Width() < m_sizeImage.cx ? rect.Width() : m_sizeImage.cx;
        // CLR_DEFAULT makes the image list draw on its own background colour. That colour belongs
        // to the list and not to this call, so it is set for one drawing and put back.
        const COLORREF old = ImageList_SetBkColor(images, dc->GetBkColor());
        ImageList_DrawEx(images, item->iImage, *dc, x, y, width, m_sizeImage.cy, CLR_DEFAULT, CLR_DEFAULT,
                         ILD_NORMAL);
        ImageList_SetBkColor(images, old);
        return m_sizeImage.cx;
    } catch (...) {
        LogException(L"DrawImage");
        return 0;
    }
}

int CXHeaderCtrl::DrawBitmap(CDC* dc, CRect rect, LPHDITEMW, CBitmap* bitmap, BITMAP* info, BOOL right)
{
    try {
        // A bitmap is drawn whole or not at all, unlike an image. The 0 returned here tells
        // DrawItem to keep the room for the title.
        if (!bitmap || rect.Width() <= 0 || rect.Width() < info->bmWidth) return 0;
        CDC memory;
        memory.CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, static_cast<HBITMAP>(*bitmap));
        const int x = right ? rect.right - info->bmWidth : rect.left;
        const int y = rect.top + (rect.Height() - info->bmHeight) / 2;
        const BOOL copied = ::BitBlt(*dc, x, y, info->bmWidth, info->bmHeight, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        return copied ? info->bmWidth : 0;
    } catch (...) {
        LogException(L"DrawBitmap");
        return 0;
    }
}

int CXHeaderCtrl::DrawText(CDC* dc, CRect rect, LPHDITEMW item)
{
    try {
        if (rect.Width() <= 0 || !(item->mask & HDI_TEXT) || !(item->fmt & HDF_STRING) || !item->pszText) return 0;
        LOGFONTW font{};
        ::GetObjectW(::GetCurrentObject(*dc, OBJ_FONT), sizeof font, &font);
        // Only the weight changes, so face and size follow the font DrawCtrl selected.
        font.lfWeight = FW_BOLD;
        HFONT bold = ::CreateFontIndirectW(&font);
        HGDIOBJ old = ::SelectObject(*dc, bold);
        const COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
        SIZE size{};
        ::GetTextExtentPoint32W(*dc, item->pszText, lstrlenW(item->pszText), &size);
        ::DrawTextW(*dc, item->pszText, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        dc->SetTextColor(oldColour);
        ::SelectObject(*dc, old);
        ::DeleteObject(bold);
        // The measured width is that of the full title, which can exceed the column when the
        // ellipsis cuts it; the result is capped to the room there was.
        const int used = size.cx < rect.Width() ? size.cx : rect.Width();
        return used > 0 ? used : 0;
    } catch (...) {
        LogException(L"DrawText");
        return 0;
    }
}

LRESULT CXHeaderCtrl::OnSysColorChange(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = DefWindowProc(WM_SYSCOLORCHANGE, wParam, lParam);
    ReadColours();
    return result;
}

LRESULT CXHeaderCtrl::OnSetImageList(WPARAM wParam, LPARAM lParam)
{
    try {
        HIMAGELIST images = reinterpret_cast<HIMAGELIST>(lParam);
        IMAGEINFO info{};
        // Images of one list share one size, so the first is measured for all. Without a list the
        // old size stays, which does no harm because DrawImage stops when there is no list.
        if (images && ImageList_GetImageInfo(images, 0, &info)) {
            m_sizeImage.cx = info.rcImage.right - info.rcImage.left;
            m_sizeImage.cy = info.rcImage.bottom - info.rcImage.top;
        }
    } catch (...) {
        LogException(L"OnSetImageList");
    }
    return DefWindowProc(HDM_SETIMAGELIST, wParam, lParam);
}

LRESULT CXHeaderCtrl::OnLayout(WPARAM wParam, LPARAM lParam)
{
    try {
        HDLAYOUT* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        // The rectangle is widened before the default handling, which computes the header's place
        // from it. With a border 1 pixel wide the header becomes 2 pixels wider.
        if (m_bBorder && layout && layout->prc) layout->prc->right += ::GetSystemMetrics(SM_CXBORDER) * 2;
        return DefWindowProc(HDM_LAYOUT, wParam, lParam);
    } catch (...) {
        LogException(L"OnLayout");
        return 0;
    }
}
