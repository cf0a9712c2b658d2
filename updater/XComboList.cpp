/*
 * Runs a list window made of a list box and a separate scroll bar control, and leaves decisions to
 * the parent list control. Keys, clicks and lost focus reach the parent as registered messages
 * through SendRegisteredMessage. OnCreate makes both children without a size; the first SetActive
 * lays them out and starts the timer, on which OnTimer moves the selection to the row under the
 * mouse. The list box scrolls its own rows, so the key and scroll handlers move the bar along with
 * it through MoveScroll.
 */
#include "updater/XComboList.h"
#include "updater/FreshlineLog.h"
#include "updater/XListCtrl.h"

// The system gives the same number for the same string, so sender and receiver agree by text; the
// number is known at run time, hence no compile-time constants.
const UINT CXComboList::WM_XCOMBOLIST_VK_RETURN = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_VK_RETURN");
const UINT CXComboList::WM_XCOMBOLIST_VK_ESCAPE = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_VK_ESCAPE");
const UINT CXComboList::WM_XCOMBOLIST_KEYDOWN = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_KEYDOWN");
const UINT CXComboList::WM_XCOMBOLIST_LBUTTONUP = ::RegisterWindowMessageW(L"WM_XCOMBOLIST_LBUTTONUP");

BEGIN_MESSAGE_MAP(CXComboList, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CXComboList::CXComboList(CXListCtrl* parent) : m_pParent(parent)
{
}

CXComboList::~CXComboList() = default;

LRESULT CXComboList::SendRegisteredMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return freshline::Guarded(L"CXComboList::SendRegisteredMessage", LRESULT(0), [&] {
        return m_pParent && m_pParent->m_hWnd ? m_pParent->SendMessage(message, wParam, lParam) : 0;
    });
}

int CXComboList::OnCreate(LPCREATESTRUCTW cs)
{
    return freshline::Guarded(L"CXComboList::OnCreate", -1, [&] {
        if (static_cast<int>(Default()) == -1) return -1;
        m_ListBox.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, CRect(0, 0, 0, 0), this, 0);
        m_wndSBVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1);
        const HFONT font = reinterpret_cast<HFONT>(m_pParent->SendMessage(WM_GETFONT));
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        m_ListBox.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        m_wndSBVert.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return 0;
    });
}

// Returns 0 before the list box exists, else 1. A later call still gives the list box the focus,
// but size, scroll range and timer are set up the first time alone, so rows added afterwards do
// not change the bar's range here.
int CXComboList::SetActive(int scrollBarWidth)
{
    return freshline::Guarded(L"CXComboList::SetActive", 0, [&] {
        if (!m_ListBox.m_hWnd) return 0;
        m_ListBox.SetFocus();
        if (!m_bFirstTime) return 1;
        m_bFirstTime = FALSE;
        CRect window, client;
        GetWindowRect(&window);
        GetClientRect(&client);
        const int row = m_ListBox.GetItemHeight(0) > 0 ? m_ListBox.GetItemHeight(0) : 16;
        client.top += 1;
        // Cuts the height to whole rows: a window of 105 with rows of 16 holds 6, so the list gets
        // 96 and the window shrinks to 100.
        client.bottom = client.top + (window.Height() / row) * row;
        client.left += 1;
        client.right -= scrollBarWidth;
        const int visible = client.Height() / row;
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.Width(), client.Height() + 4, SWP_NOMOVE | SWP_NOZORDER);
        ::SetWindowPos(m_ListBox.m_hWnd, HWND_TOP, client.left, client.top, client.Width(), client.Height(), 0);
        ::SetWindowPos(m_wndSBVert.m_hWnd, nullptr, client.right, client.top, scrollBarWidth, client.Height(),
                       SWP_NOZORDER);
        const int count = m_ListBox.GetCount();
        const int selection = m_ListBox.GetCurSel() < 0 ? 0 : m_ListBox.GetCurSel();
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = count == LB_ERR ? 1 : count;
        info.nPage = static_cast<UINT>(visible);
        info.nPos = selection;
        m_wndSBVert.SetScrollInfo(&info);
        m_ListBox.SetTopIndex(selection > 0 ? selection - 1 : 0);
        SetTimer(1, 80);
        return 1;
    });
}

void CXComboList::MoveScroll(int position)
{
    // Positions are clamped, so callers may pass selection - 1 at the first row or a page beyond
    // the last.
    int low = 0, high = 0;
    m_wndSBVert.GetScrollRange(&low, &high);
    m_wndSBVert.SetScrollPos(position < 0 ? 0 : (position > high ? high : position));
}

BOOL CXComboList::PreTranslateMessage(MSG* msg)
{
    return freshline::Guarded(L"CXComboList::PreTranslateMessage", FALSE, [&]() -> BOOL {
        if (msg->message == WM_LBUTTONUP) {
            SendRegisteredMessage(WM_XCOMBOLIST_LBUTTONUP, 0, 0);
            return FALSE;
        }
        if (msg->message != WM_KEYDOWN) return FALSE;
        const int selection = m_ListBox.GetCurSel();
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        m_wndSBVert.GetScrollInfo(&info, SIF_ALL);
        const int page = static_cast<int>(info.nPage);
        int position = -1;
        switch (msg->wParam) {
        case VK_RETURN: SendRegisteredMessage(WM_XCOMBOLIST_VK_RETURN, 0, 0); return TRUE;
        case VK_ESCAPE: SendRegisteredMessage(WM_XCOMBOLIST_VK_ESCAPE, 0, 0); return TRUE;
        // Paging keeps one row of overlap: with a page of 6 and selection 10, the bar goes to 5 or
        // 15.
        case VK_PRIOR: position = selection - page + 1; break;
        case VK_NEXT: position = page + selection - 1; break;
        case VK_END: position = info.nMax; break;
        case VK_HOME: position = 0; break;
        case VK_UP: position = selection - 1; break;
        case VK_DOWN: position = selection + 1; break;
        default:
            if (msg->wParam >= 'A' && msg->wParam <= 'Z') {
                const wchar_t prefix[2] = {static_cast<wchar_t>(msg->wParam), 0};
                // The search starts after the selection and wraps round, so pressing a letter
                // again steps through the entries that begin with it. TRUE below keeps the list
                // box from searching a second time.
                const int found = m_ListBox.FindString(selection, prefix);
                if (found != LB_ERR) {
                    m_ListBox.SetCurSel(found);
                    SendRegisteredMessage(WM_XCOMBOLIST_KEYDOWN, 0, 0);
                    MoveScroll(found);
                    return TRUE;
                }
            }
            return FALSE;
        }
        SendRegisteredMessage(WM_XCOMBOLIST_KEYDOWN, 0, 0);
        MoveScroll(position);
        return FALSE;  // the list box moves its own selection
    });
}

void CXComboList::OnTimer(UINT_PTR)
{
    freshline::Guarded(L"CXComboList::OnTimer", [&] {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        m_ListBox.ScreenToClient(&cursor);
        CRect inside;
        m_ListBox.GetClientRect(&inside);
        // Off the list the selection stays, so the keys can move it without the timer pulling it
        // back.
        if (!inside.PtInRect(cursor)) return;
        BOOL outside = TRUE;
        const UINT item = m_ListBox.ItemFromPoint(CPoint(cursor.x, cursor.y), outside);
        if (!outside && static_cast<int>(item) != m_ListBox.GetCurSel()) m_ListBox.SetCurSel(static_cast<int>(item));
    });
}

void CXComboList::OnKillFocus(CWnd* newFocus)
{
    Default();
    // Up to a count of 2 a loss of focus is ignored; above that it reaches the parent as Escape.
    // Nothing here lowers the count.
    if (++m_nCount > 2) SendRegisteredMessage(WM_XCOMBOLIST_VK_ESCAPE, 0, 0);
}

void CXComboList::OnLButtonDown(UINT flags, CPoint point)
{
    SendRegisteredMessage(WM_XCOMBOLIST_LBUTTONUP, 0, 0);
    Default();
}

void CXComboList::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    freshline::Guarded(L"CXComboList::OnVScroll", [&] {
        // The list box scrolls its own rows, but a scroll bar control does not move its thumb by
        // itself, so the new position is worked out below. A page of 6 down from 10 gives 16.
        m_ListBox.SendMessage(WM_VSCROLL, MAKEWPARAM(code, position), 0);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        m_wndSBVert.GetScrollInfo(&info, SIF_ALL);
        int now = m_wndSBVert.GetScrollPos();
        switch (code) {
        case SB_LINEUP: now -= 1; break;
        case SB_LINEDOWN: now += 1; break;
        case SB_PAGEUP: now -= static_cast<int>(info.nPage); break;
        case SB_PAGEDOWN: now += static_cast<int>(info.nPage); break;
        case SB_TOP: now = 0; break;
        case SB_BOTTOM: now = info.nMax; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: now = static_cast<int>(position); break;
        // SB_ENDSCROLL lands here and moves nothing.
        default: return;
        }
        MoveScroll(now);
    });
}

void CXComboList::OnDestroy()
{
    // Stopped before the list box goes, since OnTimer uses it.
    KillTimer(1);
    m_ListBox.DestroyWindow();
    Default();
}
