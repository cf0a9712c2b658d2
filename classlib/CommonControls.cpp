/*
 * Wraps the Windows common controls by filling the structure a message wants and sending it to the
 * control's window. Texts, item data and states live in the control and are asked for by message
 * each time, so the window must exist first. Creation registers the control library's classes
 * before making the window. List and tree item texts are read through one helper that enlarges its
 * buffer until the text fits, and messages the parent hands back for a list or header arrive in
 * OnChildNotify.
 */
#include "classlib/CommonControls.h"
#include <mutex>

IMPLEMENT_DYNAMIC(CCommonControl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CCommonControl)
IMPLEMENT_DYNAMIC(CSliderCtrl, CCommonControl)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CCommonControl)
IMPLEMENT_DYNAMIC(CListCtrl, CCommonControl)
IMPLEMENT_DYNAMIC(CTreeCtrl, CCommonControl)
IMPLEMENT_DYNAMIC(CTabCtrl, CCommonControl)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CCommonControl)

namespace {

// A text the control copies into a buffer of the size given to read(buffer,
// size), which returns the length copied: read again with a larger buffer
// until the text fits.
template <class Read>
CString ReadGrowing(Read read)
{
    for (int size = 256;; size *= 4) {
        CString text;
        int length = read(text.GetBufferSetLength(size), size);
        text.ReleaseBuffer(length);
        // A length of size - 1 may be an exact fit or a cut text, so it is read again: 300
        // characters give 255 at size 256, then 300 at 1024. A read that reports 0 gives an empty
        // string.
        if (length < size - 1)
            return text;
    }
}

// The parent's WM_DRAWITEM for an owner-drawn control: its virtual DrawItem.
template <class Control>
BOOL DrawOwnerDrawn(Control* control, UINT message, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}

} // namespace

void AfxInitCommonControls()
{
    static std::once_flag once;
    // call_once lets this run before each creation at little cost, also when two threads create
    // their first control together.
    std::call_once(once, [] {
        INITCOMMONCONTROLSEX init{sizeof(init), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&init);
    });
}

BOOL CCommonControl::CreateControl(LPCWSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD exStyle)
{
    // The window class must be registered before CreateEx names it. WS_CHILD is added, so callers
    // need not pass it.
    AfxInitCommonControls();
    return CreateEx(exStyle, className, nullptr, style | WS_CHILD, rect, parent, id);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    PBRANGE range{};
    SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range);
    lower = range.iLow;
    upper = range.iHigh;
}

// List view

int CListCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    LVITEMW item{};
    // A negative image leaves LVIF_IMAGE out, so iImage is ignored and not taken as an index.
    item.mask = LVIF_TEXT | (image >= 0 ? LVIF_IMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    return InsertItem(&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    return ReadGrowing([&](LPWSTR buffer, int size) {
        LVITEMW item{};
        item.iSubItem = subItem;
        item.cchTextMax = size;
        item.pszText = buffer;
        // This message returns the number of characters copied, which is what ReadGrowing compares
        // with the size.
        return (int)SendMessage(LVM_GETITEMTEXTW, index, (LPARAM)&item);
    });
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text)
{
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text);
    return (BOOL)SendMessage(LVM_SETITEMTEXTW, index, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed read also gives 0, so it cannot be told from a stored 0.
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = (LPARAM)data;
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMW item{};
    item.state = state;
    // Only the bits in mask change: state 0 with LVIS_SELECTED in the mask deselects. An index of
    // -1 applies this to every item.
    item.stateMask = mask;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, index, (LPARAM)&item);
}

int CListCtrl::InsertColumn(int column, LPCWSTR heading, int format, int width, int subItem)
{
    LVCOLUMNW info{};
    // A negative width or subItem keeps its bit out of the mask, so the control does not look at
    // that field.
    info.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    info.fmt = format;
    info.pszText = const_cast<LPWSTR>(heading);
    info.cx = width;
    info.iSubItem = subItem;
    return InsertColumn(column, &info);
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const
{
    // rect carries the request in and the answer out: left names the part of the item wanted and
    // is then overwritten.
    rect->left = (LONG)code;
    return (BOOL)SendMessage(LVM_GETITEMRECT, index, (LPARAM)rect);
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int area, CRect& rect) const
{
    // Here top carries the column and left the part wanted, until the control writes the rectangle
    // over them.
    rect.top = subItem;
    rect.left = area;
    return (BOOL)SendMessage(LVM_GETSUBITEMRECT, index, (LPARAM)&rect);
}

int CListCtrl::HitTest(CPoint pt, UINT* flags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    int index = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return index;
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Reflected handling is tried first; DrawItem runs only when that did not take the message.
    return ReflectChildNotify(message, wParam, lParam, result) || DrawOwnerDrawn(this, message, lParam, result);
}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result) || DrawOwnerDrawn(this, message, lParam, result);
}

// Tree view

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM handle) const
{
    return ReadGrowing([&](LPWSTR buffer, int size) {
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.cchTextMax = size;
        item.pszText = buffer;
        // GetItem reports only success, so the length is measured from the buffer; failure counts
        // as empty text.
        return GetItem(&item) ? lstrlenW(buffer) : 0;
    });
}

BOOL CTreeCtrl::SetItemText(HTREEITEM handle, LPCWSTR text)
{
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = handle;
    item.pszText = const_cast<LPWSTR>(text);
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const
{
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = handle;
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data)
{
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = handle;
    item.lParam = (LPARAM)data;
    return SetItem(&item);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM handle, UINT state, UINT mask)
{
    TVITEMW item{};
    item.mask = TVIF_STATE;
    item.hItem = handle;
    item.state = state;
    item.stateMask = mask;
    return SetItem(&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM handle) const
{
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = handle;
    return GetItem(&item) && item.cChildren != 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    // The item's handle goes in through the first bytes of the rectangle (left and top in a 64-bit
    // build), which the control replaces with coordinates. These are valid only on TRUE; an item
    // that is not visible gives FALSE.
    return (BOOL)SendMessage(TVM_GETITEMRECT, textOnly, (LPARAM)rect);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const
{
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

// Tabs

LONG CTabCtrl::InsertItem(int index, LPCWSTR text, int image)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    return InsertItem(index, &item);
}

// Tooltips

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    AfxInitCommonControls();
    // The tooltip is a popup owned by parent, or unowned without one. It places and sizes itself,
    // hence the default coordinates.
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
}

TTTOOLINFOW CToolTipCtrl::ToolInfo(CWnd* wnd, UINT_PTR toolId) const
{
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The control finds a tool by hwnd and uId together, so adding, updating and deleting must use
    // the same wnd and toolId. An id of 0 means the whole window, named by its handle and reported
    // to its parent, or to itself when it has none; other ids name an area inside wnd.
    // TTF_SUBCLASS lets the tooltip watch the mouse messages itself, with no relaying by the
    // program.
    if (toolId == 0) {
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = ::GetParent(wnd->m_hWnd) ? ::GetParent(wnd->m_hWnd) : wnd->m_hWnd;
        info.uId = (UINT_PTR)wnd->m_hWnd;
    } else {
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = wnd->m_hWnd;
        info.uId = toolId;
    }
    return info;
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCWSTR text, LPCRECT toolRect, UINT_PTR toolId)
{
    TTTOOLINFOW info = ToolInfo(wnd, toolId);
    // Without a text the control asks the tool's hwnd for one by notification when it needs it.
    info.lpszText = const_cast<LPWSTR>(text ? text : LPSTR_TEXTCALLBACKW);
    // A whole-window tool needs no rectangle. A tool with an id and no rectangle gets the client
    // area as it is now, which does not follow later resizing.
    if (toolRect)
        info.rect = *toolRect;
    else if (toolId != 0)
        wnd->GetClientRect(&info.rect);
    return (BOOL)SendMessage(TTM_ADDTOOLW, 0, (LPARAM)&info);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId)
{
    TTTOOLINFOW info = ToolInfo(wnd, toolId);
    SendMessage(TTM_DELTOOLW, 0, (LPARAM)&info);
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR toolId)
{
    TTTOOLINFOW info = ToolInfo(wnd, toolId);
    info.lpszText = const_cast<LPWSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTW, 0, (LPARAM)&info);
}

CString CToolTipCtrl::GetText(CWnd* wnd, UINT_PTR toolId) const
{
    TTTOOLINFOW info = ToolInfo(wnd, toolId);
    CString text;
    // The control copies up to 80 characters unless told the buffer's size (v6).
    const int size = 1024;
    info.lpszText = text.GetBufferSetLength(size);
    SendMessage(TTM_GETTEXTW, size, (LPARAM)&info);
    text.ReleaseBuffer();
    return text;
}
