/*
 * Keeps the items, their heights, the scroll position and the selection of the list, and turns
 * mouse and keyboard input into notifications to the parent. The vector owns the items, and the
 * map finds the same objects by number. Changes of content, width or style update the total
 * height, from which ResetScrollBar sets the range. OnPaint lays the items out from the scroll
 * position and stores each one's rectangle in rcItem; hit tests and partial repaints rely on those
 * rectangles, so they reflect the last painting.
 */
#include "controls/HTMLListCtrl.h"
#include "controls/MemDC.h"
#include "resources/ControlKitIds.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(CHTMLListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CHTMLListCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kLineStep = 50;    // a line or page of the scroll bar
constexpr int kWheelStep = 40;   // a turn of the wheel, whatever its size
// The check box's square in an item, from the item's top left corner.
const CRect kCheckBoxArea(3, 9, 18, 24);

} // namespace

CHTMLListCtrl::CHTMLListCtrl()
{
    // Two images, empty and ticked; magenta becomes the transparent part. If the list or the
    // bitmap fails, the control still works, without these images.
    CBitmap strip;
    if (m_checkImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1) && strip.LoadBitmap(IDB_HTMLLIST_CHECKBOXES))
        m_checkImages.Add(&strip, RGB(255, 0, 255));
}

CHTMLListCtrl::~CHTMLListCtrl()
{
    DeleteAllItems();
}

void CHTMLListCtrl::UseListFont(HFONT font)
{
    if (!font)
        return;
    // The old font goes first so that its handle is not lost when the new one is attached. A font
    // set before Create also keeps Create from making its default one.
    m_font.DeleteObject();
    m_font.Attach(font);
}

void CHTMLListCtrl::UseCheckBoxStrip(HBITMAP strip)
{
    CBitmap images;
    images.Attach(strip);
    // The old images are dropped even for a null strip, which leaves the list without check box
    // images.
    m_checkImages.DeleteImageList();
    if (strip && m_checkImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4))
        m_checkImages.Add(&images, RGB(255, 0, 255));
}

BOOL CHTMLListCtrl::Create(CWnd* parent, const RECT& rect, UINT id, DWORD style)
{
    // CS_DBLCLKS is needed for OnLButtonDblClk: a window class without it gets no double click
    // messages.
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!m_font.m_hObject)
        m_font.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    if (!CreateEx(0, className, L"HTMLListCtrl", style, rect, parent, id))
        return FALSE;
    m_nControlID = id;
    // The client size (the rectangle less the border), as WM_SIZE keeps it.
    CRect client;
    GetClientRect(&client);
    m_nWndWidth = client.Width();
    m_nWndHeight = client.Height();
    SetScrollRange(SB_VERT, 0, 0);
    return TRUE;
}

HTMLLIST_ITEM* CHTMLListCtrl::Find(int id) const
{
    auto found = m_mapItems.find(id);
    return found == m_mapItems.end() ? nullptr : found->second;
}

const HTMLLIST_ITEM* CHTMLListCtrl::GetItem(int id) const
{
    return Find(id);
}

// The item's number is the count before it is added, which is also its index: the third item gets
// 2. A measured height depends on the client width, which is 0 until the window has been created.
int CHTMLListCtrl::InsertItem(LPCWSTR text, int image, int kind, int height)
{
    auto item = std::make_unique<HTMLLIST_ITEM>();
    item->nItemNo = m_nListItems;
    item->sItemText = text ? text : L"";
    item->nKind = kind;
    item->nImage = image;
    if (height == 0) {
        item->nHeight = CalcItemHeight(item->sItemText, kind, image, m_nWndWidth);
        item->bFixedHeight = 0;
    } else {
        item->nHeight = height;
        item->bFixedHeight = 1;
    }
    // The plain pointer stays valid when the vector grows, because only the owning pointers move,
    // not the items.
    m_mapItems[item->nItemNo] = item.get();
    m_nTotalHeight += item->nHeight;
    m_listItems.push_back(std::move(item));
    m_nListItems = (int)m_listItems.size();
    ResetScrollBar();
    return m_nListItems - 1;
}

void CHTMLListCtrl::DeleteAllItems()
{
    m_listItems.clear();
    m_mapItems.clear();
    m_nListItems = 0;
    m_nTotalHeight = 0;
    // No item is left to be selected or scrolled to.
    m_nSelItem = -1;
    ResetScrollBar();
    // The destructor comes here too, when there may be no window left to repaint.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CHTMLListCtrl::SetExtendedStyle(DWORD style)
{
    m_dwExtendedStyle = style;
    RecalcItems();
    ResetScrollBar();
    if (m_hWnd)
        Invalidate(FALSE);
}

// Numbers the items by position and rebuilds the map and the total height; items of fixed height
// keep theirs. The scroll range is not touched, so callers follow up with ResetScrollBar.
void CHTMLListCtrl::RecalcItems()
{
    m_mapItems.clear();
    m_nTotalHeight = 0;
    int number = 0;
    for (auto& item : m_listItems) {
        item->nItemNo = number++;
        if (!item->bFixedHeight)
            item->nHeight = CalcItemHeight(item->sItemText, item->nKind, item->nImage, m_nWndWidth);
        m_nTotalHeight += item->nHeight;
        m_mapItems[item->nItemNo] = item.get();
    }
    m_nListItems = number;
}

void CHTMLListCtrl::ResetScrollBar()
{
    if (!m_hWnd)
        return;
    SCROLLINFO info{sizeof(info)};
    // The position is left out, so the list stays where it was scrolled unless the new range
    // forces it back.
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = m_nTotalHeight;
    info.nPage = (UINT)std::max(m_nWndHeight, 0);
    SetScrollInfo(SB_VERT, &info, TRUE);
}

int CHTMLListCtrl::ScrollLimit() const
{
    SCROLLINFO info{sizeof(info)};
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, SB_VERT, &info))
        return 0;
    // The same limit that Windows applies to a bar with a page size: a total height of 500 in a
    // window of 200 gives 500 - 199 = 301. A list shorter than the window gives 0.
    return std::max(info.nMax - std::max((int)info.nPage - 1, 0), 0);
}

// Moves only the bar; the items follow at the next painting, so the caller has to invalidate the
// window.
void CHTMLListCtrl::ScrollTo(int pos)
{
    SetScrollPos(SB_VERT, std::clamp(pos, 0, ScrollLimit()), TRUE);
}

// Stores the state without telling the parent; only ticks made by the user send
// HTMLLIST_CHECKCHANGED.
void CHTMLListCtrl::SetItemCheck(int id, int checked)
{
    HTMLLIST_ITEM* item = Find(id);
    if (!item)
        return;
    item->nChecked = checked;
    InvalidateRect(&item->rcItem, FALSE);
}

int CHTMLListCtrl::GetItemCheck(int id) const
{
    HTMLLIST_ITEM* item = Find(id);
    return item ? item->nChecked : 0;
}

void CHTMLListCtrl::SetItemImage(int id, int image)
{
    HTMLLIST_ITEM* item = Find(id);
    if (!item)
        return;
    item->nImage = image;
    InvalidateRect(&item->rcItem, FALSE);
}

CRect CHTMLListCtrl::GetItemRect(int id) const
{
    HTMLLIST_ITEM* item = Find(id);
    return item ? item->rcItem : CRect(0, 0, 0, 0);
}

// Adds up heights instead of using rcItem, which is relative to the scroll position of the last
// painting. An unknown id changes nothing.
void CHTMLListCtrl::EnsureVisible(int id)
{
    int top = 0;
    for (auto& item : m_listItems) {
        if (item->nItemNo == id) {
            int pos = GetScrollPos(SB_VERT);
            int bottom = top + item->nHeight;
            if (top < pos)
                ScrollTo(top);
            else if (bottom > pos + m_nWndHeight)
                ScrollTo(pos + bottom - (pos + m_nWndHeight));
            Invalidate(FALSE);
            return;
        }
        top += item->nHeight;
    }
}

void CHTMLListCtrl::SendNotify(UINT code, int index)
{
    HTMLLIST_NOTIFY notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = m_nControlID;
    notify.hdr.code = code;
    notify.nItemNo = index;
    // With -1, or any index outside the list, the text stays empty and the data and check state 0.
    if (HTMLLIST_ITEM* item = index >= 0 && index < m_nListItems ? m_listItems[index].get() : nullptr) {
        notify.sItemText = item->sItemText;
        notify.lItemData = item->lItemData;
        notify.bChecked = item->nChecked;
    }
    ::SendMessageW(::GetParent(m_hWnd), WM_NOTIFY, m_nControlID, (LPARAM)&notify);
}

void CHTMLListCtrl::ToggleCheck(HTMLLIST_ITEM* item)
{
    item->nChecked = item->nChecked ? 0 : 1;
    InvalidateRect(&item->rcItem, FALSE);
}

// The parent is told last, so its handler already finds the new selection and scroll position.
void CHTMLListCtrl::MoveSelection(int index)
{
    m_nSelItem = index;
    EnsureVisible(index);
    Invalidate(FALSE);
    SendNotify(HTMLLIST_SELCHANGED, index);
}

void CHTMLListCtrl::OnPaint()
{
    CPaintDC paint(this);
    // Declared after paint and therefore destroyed before it, while the window's device context
    // still exists.
    CMemDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    // What no item covers stays the items' white.
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    CFont* oldFont = dc.SelectObject(&m_font);
    // Scrolling shifts everything up: at position 120 the first item, 50 high, spans -120 to -70.
    // Items outside the window get their rectangle as well, so GetItemRect works for them too.
    int y = -GetScrollPos(SB_VERT);
    for (int index = 0; index < m_nListItems; ++index) {
        HTMLLIST_ITEM* item = m_listItems[index].get();
        CRect rect(0, y, m_nWndWidth, y + item->nHeight);
        DrawItem(&dc, rect, item, index == m_nSelItem);
        item->rcItem = rect;
        y += item->nHeight;
    }
    dc.SelectObject(oldFont);
}

BOOL CHTMLListCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the erasing as done: OnPaint fills the whole client area itself, and erasing first
    // would flicker.
    return TRUE;
}

void CHTMLListCtrl::OnSize(UINT, int cx, int cy)
{
    Default();
    m_nWndWidth = cx;
    m_nWndHeight = cy;
    // A new width can wrap the texts differently, so the measured heights and then the scroll
    // range have to be renewed.
    RecalcItems();
    ResetScrollBar();
    Invalidate(FALSE);
}

void CHTMLListCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    int current = GetScrollPos(SB_VERT);
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        ScrollTo(current - kLineStep);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        ScrollTo(current + kLineStep);
        break;
    case SB_THUMBTRACK:
        // During the drag the bar is not redrawn by this call; the final position after the drag
        // redraws it.
        SetScrollPos(SB_VERT, (int)pos, FALSE);
        break;
    case SB_THUMBPOSITION:
        SetScrollPos(SB_VERT, (int)pos, TRUE);
        break;
    default:
        break;
    }
    Invalidate(TRUE);
    // Paints at once, so that the items follow the thumb while it is dragged.
    UpdateWindow();
    Default();
}

BOOL CHTMLListCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    int pos = GetScrollPos(SB_VERT);
    // A negative delta means the wheel was turned towards the user, which scrolls down: position
    // 100 becomes 140.
    ScrollTo(delta < 0 ? pos + kWheelStep : pos - kWheelStep);
    UpdateWindow();
    Invalidate(TRUE);
    return (BOOL)Default();
}

// The arrow keys stop at the first and last item; pressing on there still sends
// HTMLLIST_SELCHANGED. Space ticks the selected item just as a click on its box does.
void CHTMLListCtrl::OnKeyDown(UINT ch, UINT, UINT)
{
    // With no items there is nothing to move to.
    if (ch == VK_UP && m_nListItems > 0)
        MoveSelection(m_nSelItem == -1 ? 0 : std::max(m_nSelItem - 1, 0));
    else if (ch == VK_DOWN && m_nListItems > 0)
        MoveSelection(m_nSelItem == -1 ? m_nListItems - 1 : std::min(m_nSelItem + 1, m_nListItems - 1));
    else if (ch == VK_SPACE && (m_dwExtendedStyle & HTMLLIST_STYLE_CHECKBOX) && m_nSelItem >= 0 &&
             m_nSelItem < m_nListItems) {
        ToggleCheck(m_listItems[m_nSelItem].get());
        SendNotify(HTMLLIST_CHECKCHANGED, m_nSelItem);
    }
    Default();
}

// The parent gets HTMLLIST_LBUTTONDOWN first, then HTMLLIST_CHECKCHANGED if the box was hit, then
// HTMLLIST_SELCHANGED, with -1 for a click beside the items. A click on the box thus selects the
// item too.
void CHTMLListCtrl::OnLButtonDown(UINT, CPoint pt)
{
    SetFocus();
    SendNotify(HTMLLIST_LBUTTONDOWN, -1);
    m_nSelItem = -1;
    for (int index = 0; index < m_nListItems; ++index) {
        HTMLLIST_ITEM* item = m_listItems[index].get();
        if (!item->rcItem.PtInRect(pt))
            continue;
        if (m_dwExtendedStyle & HTMLLIST_STYLE_CHECKBOX) {
            CRect box = kCheckBoxArea;
            // For an item at top 100 the box covers x 3 to 18 and y 109 to 124, so a click at (10,
            // 115) ticks it.
            box.OffsetRect(item->rcItem.left, item->rcItem.top);
            if (box.PtInRect(pt)) {
                ToggleCheck(item);
                SendNotify(HTMLLIST_CHECKCHANGED, index);
            }
        }
        SendNotify(HTMLLIST_SELCHANGED, index);
        // Set after the send, so a handler should take the index from nItemNo.
        m_nSelItem = index;
        Invalidate(FALSE);
        Default();
        return;
    }
    SendNotify(HTMLLIST_SELCHANGED, -1);
    // The item that was selected is drawn unselected again.
    Invalidate(FALSE);
    Default();
}

void CHTMLListCtrl::OnRButtonDown(UINT, CPoint)
{
    SendNotify(HTMLLIST_RBUTTONDOWN, -1);
    Default();
}

void CHTMLListCtrl::OnLButtonDblClk(UINT, CPoint)
{
    SendNotify(HTMLLIST_LBUTTONDBLCLK, -1);
    Default();
}

void CHTMLListCtrl::OnSetFocus(CWnd*)
{
    m_bHasFocus = TRUE;
    // Only the selected item is repainted when the focus comes or goes.
    if (m_nSelItem >= 0 && m_nSelItem < m_nListItems)
        InvalidateRect(&m_listItems[m_nSelItem]->rcItem, TRUE);
}

void CHTMLListCtrl::OnKillFocus(CWnd*)
{
    m_bHasFocus = FALSE;
    if (m_nSelItem >= 0 && m_nSelItem < m_nListItems)
        InvalidateRect(&m_listItems[m_nSelItem]->rcItem, TRUE);
}

UINT CHTMLListCtrl::OnGetDlgCode()
{
    // Without this a dialog would use the arrow keys to move between its controls, and OnKeyDown
    // would not see them.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

BOOL CHTMLListCtrl::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // TRUE ends the handling, so the cursor just set is not replaced.
    return TRUE;
}

void CHTMLListCtrl::OnDestroy()
{
    Default();
    // Leaves the font empty, so a later Create makes a new default font.
    m_font.DeleteObject();
}
