/*
 * Creates windows for CWnd objects, routes their messages to handlers and wraps common window
 * operations. WindowProc offers each message to OnWndMsg and falls back to DefWindowProc. OnWndMsg
 * hands commands and notifications to OnCommand and OnNotify and looks up the rest with FindEntry;
 * Call then unpacks the parameters as the entry's signature asks. Messages about a child control
 * are, as a rule, offered to the child's own object first (reflection), which works just for
 * children that have a permanent object.
 */
#include "classlib/Wnd.h"
#include "classlib/DataExchange.h"
#include "classlib/Exception.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"
#include <windowsx.h>

IMPLEMENT_DYNAMIC(CWnd, CObject)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// The root of the map chain: it has no base map and no handlers, so the walk in FindEntry ends
// here.
const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, AfxSig::end, {}}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

// Creation

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // WS_CHILD is always added, so Windows needs a parent for the creation to succeed.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param)
{
    // The rectangle's edges become a size: {10, 20, 110, 70} gives 100 by 50 at (10, 20). The id
    // travels in the menu parameter, which Windows reads as the control id for a child window and
    // as a menu handle otherwise.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, (HMENU)(UINT_PTR)id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, LPVOID param)
{
    // An object holds one window at a time. This refusal leaves the object as it was, without the
    // PostNcDestroy call made below.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    // An override may change any field of cs before the window is made. When it refuses,
    // PostNcDestroy still runs, so an override of that method which deletes the object does so
    // here too, and the caller must not touch the object afterwards.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                                  cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    // A window that fails in WM_NCCREATE/WM_CREATE is already destroyed and detached.
    return hwnd != nullptr;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Without a class name the window gets a generic class with double clicks, the arrow cursor
    // and the window background. A system colour is passed as a brush by adding 1, because 0 would
    // mean no brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1));
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The handle and the kind of object are read before the call, because destroying the window
    // sends messages that can clear m_hWnd. After it, no member of a permanent object is touched.
    HWND hwnd = m_hWnd;
    bool permanent = FromHandlePermanent(hwnd) == this;
    BOOL destroyed = ::DestroyWindow(hwnd);
    // A permanent object lets go at WM_NCDESTROY; a temporary one forgets the window now.
    if (!permanent)
        m_hWnd = nullptr;
    return destroyed;
}

BOOL CWnd::PreTranslateMessage(MSG* msg) { return FALSE; }

void CWnd::DoDataExchange(CDataExchange* dx) {}

// saveAndValidate is TRUE to read the controls into the members and FALSE to fill the controls. A
// CUserException thrown in DoDataExchange means the exchange was given up: it is deleted here and
// becomes FALSE. Other exceptions pass to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
}

// Dispatch

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Walks from the most derived map to the base maps and takes the first match, so a derived handler
// hides a base one. Within a map the order of entries decides.
const AFX_MSGMAP_ENTRY* CWnd::FindEntry(UINT message, UINT code, UINT id) const
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig::end; ++entry) {
            // A registered message gets its number at run time, so the entry points to the
            // variable holding it. The test against 0 keeps a variable not yet filled from
            // matching WM_NULL.
            if (entry->pnRegistered) {
                if (*entry->pnRegistered == message && message != 0)
                    return entry;
                continue;
            }
            // The id range includes both ends: an entry for 100 to 103 matches command 102 but not
            // 104. Plain messages are looked up with code 0 and id 0, so their entries must hold a
            // range that includes 0.
            if (entry->nMessage == message && entry->nCode == code && id >= entry->nID && id <= entry->nLastID)
                return entry;
        }
    }
    return nullptr;
}

namespace {

// Relies on the WM_CTLCOLOR messages having consecutive numbers, from 0x0132 to 0x0138.
bool IsCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

// The child a message is about, for reflection; null when there is none.
HWND ChildOf(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return (HWND)lParam;
    case WM_NOTIFY: return reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        return draw->CtlType == ODT_MENU ? nullptr : draw->hwndItem;
    }
    // This structure carries no window handle, so the control is found by its id. Menus have no
    // child window and give null.
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        return measure->CtlType == ODT_MENU ? nullptr : ::GetDlgItem(parent, measure->CtlID);
    }
    default: return IsCtlColor(message) ? (HWND)lParam : nullptr;
    }
}

} // namespace

// Calls the handler of entry with the message cracked for its signature.
LRESULT CWnd::Call(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam)
{
    const AfxHandler& fn = entry.pfn;
    // Worked out for every message but meaningful just for signatures that take a point. The
    // macros keep the sign: a low word of 0xFFF6 is -10, as happens on a monitor left of the
    // primary one.
    CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (entry.nSig) {
    case AfxSig::l_wl: return (this->*fn.l_wl)(wParam, lParam);
    case AfxSig::v_v: (this->*fn.v_v)(); return 0;
    case AfxSig::b_v: return (this->*fn.b_v)();
    case AfxSig::u_v: return (this->*fn.u_v)();
    case AfxSig::b_D: return (this->*fn.b_D)(CDC::FromHandle((HDC)wParam));
    case AfxSig::i_CS: return (this->*fn.i_CS)(reinterpret_cast<LPCREATESTRUCTW>(lParam));
    case AfxSig::v_uii: (this->*fn.v_uii)((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam)); return 0;
    case AfxSig::v_ii: (this->*fn.v_ii)((short)LOWORD(lParam), (short)HIWORD(lParam)); return 0;
    case AfxSig::v_b: (this->*fn.v_b)((BOOL)wParam); return 0;
    case AfxSig::v_bu: (this->*fn.v_bu)((BOOL)wParam, (UINT)lParam); return 0;
    case AfxSig::v_up: (this->*fn.v_up)((UINT_PTR)wParam); return 0;
    case AfxSig::v_uPt: (this->*fn.v_uPt)((UINT)wParam, pt); return 0;
    // The wheel message packs the key state in the low word and the signed rotation in the high
    // word, so one notch towards the user arrives as -120.
    case AfxSig::b_usPt:
        return (this->*fn.b_usPt)(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt);
    case AfxSig::l_Pt: return (this->*fn.l_Pt)(pt);
    case AfxSig::v_WPt: (this->*fn.v_WPt)(FromHandle((HWND)wParam), pt); return 0;
    case AfxSig::b_Wuu: return (this->*fn.b_Wuu)(FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
    case AfxSig::v_uuu: (this->*fn.v_uuu)((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); return 0;
    case AfxSig::v_W: (this->*fn.v_W)(FromHandle((HWND)wParam)); return 0;
    case AfxSig::v_uuS:
        (this->*fn.v_uuS)(LOWORD(wParam), (short)HIWORD(wParam), reinterpret_cast<CScrollBar*>(FromHandle((HWND)lParam)));
        return 0;
    // The difference is the CTLCOLOR_ number: WM_CTLCOLORSTATIC, 0x0138 - 0x0132, gives 6, which
    // is CTLCOLOR_STATIC. CWnd::OnCtlColor adds the base back.
    case AfxSig::hbr_DWu:
        return (LRESULT)(this->*fn.hbr_DWu)(CDC::FromHandle((HDC)wParam), FromHandle((HWND)lParam),
                                             message - WM_CTLCOLORMSGBOX);
    case AfxSig::hbr_Du:
        return (LRESULT)(this->*fn.hbr_Du)(CDC::FromHandle((HDC)wParam), message - WM_CTLCOLORMSGBOX);
    case AfxSig::v_iDIS: (this->*fn.v_iDIS)((int)wParam, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
    case AfxSig::v_iMIS: (this->*fn.v_iMIS)((int)wParam, reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return TRUE;
    case AfxSig::v_DIS: (this->*fn.v_DIS)(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
    case AfxSig::v_MIS: (this->*fn.v_MIS)(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return TRUE;
    // Handlers of these kinds take a notification header or a CCmdUI and are called directly by
    // OnCmdMsg, OnNotify and ReflectChildNotify, so no call is made here.
    case AfxSig::v_NMl:
    case AfxSig::b_NMl:
    case AfxSig::v_CU:
    case AfxSig::end: break;
    }
    return 0;
}

// TRUE means the message was handled and *result holds the answer; FALSE makes WindowProc run the
// default processing.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // Starts at 0, so a handler that does not write its result answers 0.
        LRESULT notifyResult = 0;
        if (!OnNotify(wParam, lParam, &notifyResult))
            return FALSE;
        *result = notifyResult;
        return TRUE;
    }
    // All the colour messages share one map entry, WM_CTLCOLOR; the real message still goes to
    // Call, which derives the control type from it.
    const AFX_MSGMAP_ENTRY* entry = FindEntry(IsCtlColor(message) ? WM_CTLCOLOR : message, 0, 0);
    // A colour handler of this window's own asks the child through its base
    // (CWnd::OnCtlColor), so it may change what the child chose.
    bool ownColours = entry && IsCtlColor(message);
    // WM_CTLCOLORDLG names the dialog itself: nothing to reflect.
    HWND child = ChildOf(m_hWnd, message, wParam, lParam);
    // The child comes before this window's own handler: once it takes the message, the entry found
    // above is not called.
    if (!ownColours && child && child != m_hWnd && ReflectLastMsg(child, message, wParam, lParam, result))
        return TRUE;
    if (!entry)
        return FALSE;
    *result = Call(*entry, message, wParam, lParam);
    return TRUE;
}

HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    LRESULT brush = 0;
    // A dialog's own colour message names the dialog itself; reflecting that would send it back to
    // this same window. If no child gives a brush, the default processing chooses one.
    if (wnd && wnd->m_hWnd != m_hWnd &&
        ReflectLastMsg(wnd->m_hWnd, WM_CTLCOLORMSGBOX + ctlColor, (WPARAM)dc->m_hDC, (LPARAM)wnd->m_hWnd, &brush))
        return (HBRUSH)brush;
    return (HBRUSH)Default();
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    LRESULT ignored = 0;
    // lParam is the control's handle, and 0 for a menu or an accelerator, which have no child to
    // ask.
    if (lParam && ReflectLastMsg((HWND)lParam, WM_COMMAND, wParam, lParam, &ignored))
        return TRUE;
    // The id is in the low word and the notification code in the high word: 0x03000065 is
    // EN_CHANGE (0x0300) from control 101.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr);
}

BOOL CWnd::OnCmdMsg(UINT id, UINT code, void* extra)
{
    const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_COMMAND, code, id);
    if (!entry)
        return FALSE;
    // An update handler needs the CCmdUI, so extra must point to one whenever code selects such an
    // entry. Other handlers get a rebuilt wParam and an lParam of 0. Their return value is
    // dropped: finding an entry is enough for TRUE.
    if (entry->nSig == AfxSig::v_CU)
        (this->*entry->pfn.v_CU)(static_cast<CCmdUI*>(extra));
    else
        Call(*entry, WM_COMMAND, MAKEWPARAM(id, code), 0);
    return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (ReflectLastMsg(header->hwndFrom, WM_NOTIFY, wParam, lParam, result))
        return TRUE;
    const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_NOTIFY, header->code, (UINT)header->idFrom);
    if (!entry)
        return FALSE;
    (this->*entry->pfn.v_NMl)(header, result);
    return TRUE;
}

BOOL CWnd::ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Looks up without creating anything, so a control that has no permanent object is simply not
    // asked and the parent handles the message.
    CWnd* wnd = FromHandlePermanent(child);
    return wnd && wnd->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // WM_REFLECT_BASE keeps reflected messages apart from those the control receives itself,
        // as both live in the same map. The id is 0 because the control needs no id to know
        // itself.
        const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (!entry)
            return FALSE;
        LRESULT handled = Call(*entry, message, wParam, lParam);
        // A handler returning BOOL decides whether the message ends here: FALSE lets the parent
        // handle it as well. Any other signature takes the message.
        return entry->nSig == AfxSig::b_v ? (BOOL)handled : TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_REFLECT_BASE + WM_NOTIFY, header->code, 0);
        if (!entry)
            return FALSE;
        // As with commands, the BOOL form can return FALSE to pass the notification on to the
        // parent, while the void form always ends it.
        if (entry->nSig == AfxSig::b_NMl)
            return (this->*entry->pfn.b_NMl)(header, result);
        (this->*entry->pfn.v_NMl)(header, result);
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindEntry(WM_REFLECT_BASE + (IsCtlColor(message) ? WM_CTLCOLOR : message), 0, 0);
    if (!entry)
        return FALSE;
    LRESULT value = Call(*entry, message, wParam, lParam);
    // A reflected CtlColor that gives no brush leaves the colours to the parent.
    if (IsCtlColor(message) && !value)
        return FALSE;
    *result = value;
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    // The next sibling is read from child after the message was sent, so a receiver must not
    // destroy its window during the walk.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        ::SendMessageW(child, message, wParam, lParam);
        // Windows without children are skipped here, which spares looking up an object for each of
        // them.
        if (deep && ::GetTopWindow(child))
            FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, deep);
    }
}

// Operations

namespace {

BOOL ModifyLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags)
{
    DWORD style = (DWORD)::GetWindowLongPtrW(hwnd, index);
    // Bits are removed first and then added, so a bit named in both ends up set: style 5 with
    // remove 1 and add 3 gives 7.
    DWORD changed = (style & ~remove) | add;
    // FALSE means the style already was as asked, and then flags has no effect either.
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(hwnd, index, (LONG_PTR)changed);
    // Windows caches frame data, so a change of border or caption shows after SWP_FRAMECHANGED in
    // flags. The zeros for place and size are ignored because of the fixed flags.
    if (flags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ModifyLong(m_hWnd, GWL_STYLE, remove, add, flags); }

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) { return ModifyLong(m_hWnd, GWL_EXSTYLE, remove, add, flags); }

void CWnd::GetWindowText(CString& text) const
{
    // The reported length can exceed the real one, so ReleaseBuffer then cuts the string at the
    // terminator. The extra 1 in the call is room for that terminator.
    int length = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, text.GetBufferSetLength(length), length + 1);
    text.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    // Emptied first, so a missing control gives an empty text and 0 instead of the caller's old
    // text.
    text.Empty();
    if (item)
        FromHandle(item)->GetWindowText(text);
    return text.GetLength();
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    // Both ends are included, and the group's ids must lie in this range. The result 0 means that
    // none is checked.
    for (int id = firstId; id <= lastId; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
            return id;
    return 0;
}

// A RECT is laid out as two points, hence the count of 2, which also lets Windows keep left and
// right in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT rect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2); }

void CWnd::ScreenToClient(LPRECT rect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2); }

// Centres over the owner (or parent), else over the work area.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    // A child is centred over its parent, any other window over its owner, which may be null.
    HWND over = alternateOwner ? alternateOwner->m_hWnd
                               : (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect area, rect;
    GetWindowRect(&rect);
    // A child is placed in its parent's client coordinates and other windows in screen
    // coordinates, so area must be taken in the matching system. Of rect, just the size is used.
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(over, &area);
    } else if (over) {
        ::GetWindowRect(over, &area);
    } else {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    // An area from 0 to 800 and a width of 300 give x = 250. A window of width 1000 gets -100 and
    // sticks out equally on both sides.
    int x = area.left + (area.Width() - rect.Width()) / 2;
    int y = area.top + (area.Height() - rect.Height()) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    // Windows rejects the structure without its size, so callers need not set cbSize or fMask;
    // both are overwritten.
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

// Null removes the menu bar. Windows does not destroy the menu that was replaced, so it stays with
// whoever owns it.
BOOL CWnd::SetMenu(CMenu* menu) { return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr); }
