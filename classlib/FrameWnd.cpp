/*
 * Lays out a frame window and routes commands through it. Each child that is a control bar takes a
 * strip of the client area, and the active view gets what is left. On idle, each bar sends a
 * CCmdUI for its controls through the frame's OnCmdMsg, which tries the view before the frame, and
 * the handler that takes it sets the control's state.
 */
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"
#include <vector>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

void CCmdUI::Enable(BOOL enable)
{
    if (m_hControl)
        ::EnableWindow(m_hControl, enable);
}

void CCmdUI::SetCheck(int check)
{
    if (m_hControl)
        ::SendMessageW(m_hControl, BM_SETCHECK, check, 0);
}

void CCmdUI::SetText(LPCWSTR text)
{
    if (m_hControl)
        ::SetWindowTextW(m_hControl, text);
}

BOOL CCmdUI::DoUpdate(CWnd* target)
{
    // The object itself travels as the extra argument, which is how a handler reaches Enable,
    // SetCheck and SetText. A null target leaves m_bHandled FALSE.
    m_bHandled = target && target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    return m_bHandled;
}

BOOL CControlBar::Create(CWnd* frame, DWORD dockStyle, UINT id, int height)
{
    // A style without the CBRS_BOTTOM bit docks at the top, so RecalcLayout has just two cases.
    m_dockStyle = dockStyle & CBRS_BOTTOM ? CBRS_BOTTOM : CBRS_TOP;
    m_height = height;
    return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, height), frame,
                    id);
}

void CControlBar::OnUpdateCmdUI(CWnd* target)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CCmdUI state;
        state.m_nID = (UINT)::GetDlgCtrlID(child);
        state.m_hControl = child;
        // A control with id 0 has no command to ask about.
        if (state.m_nID)
            state.DoUpdate(target);
    }
}

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_NCDESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    HINSTANCE resources = AfxGetResourceHandle();
    HICON icon = ::LoadIconW(resources, MAKEINTRESOURCEW(resourceId));
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                            (HBRUSH)(COLOR_WINDOW + 1), icon);
    CString title;
    LPCWSTR text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself. That text
    // need not end in a null, so the title is built from the length.
    const int length = ::LoadStringW(resources, resourceId, reinterpret_cast<LPWSTR>(&text), 0);
    if (length > 0)
        title = CString(text, length);
    return CreateEx(0, className, title, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    parent ? parent->m_hWnd : nullptr, nullptr);
}

CWnd* CFrameWnd::GetActiveView() const
{
    HWND view = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    return view ? FromHandlePermanent(view) : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, UINT code, void* extra)
{
    CWnd* view = GetActiveView();
    if (view && view->OnCmdMsg(id, code, extra))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, extra);
}

void CFrameWnd::RecalcLayout()
{
    CRect rest;
    GetClientRect(&rest);
    // Each bar shrinks rest for those after it: in a client area 300 high, a top bar of 30 and a
    // bottom bar of 20 leave the view 30 to 280.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
        if (!bar)
            continue;
        const int height = bar->Height();
        if (bar->DockStyle() == CBRS_BOTTOM) {
            ::MoveWindow(child, rest.left, rest.bottom - height, rest.Width(), height, TRUE);
            rest.bottom -= height;
        } else {
            ::MoveWindow(child, rest.left, rest.top, rest.Width(), height, TRUE);
            rest.top += height;
        }
    }
    if (CWnd* view = GetActiveView())
        view->MoveWindow(&rest);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    Default();
    // A minimized frame has no useful client area, so the children keep their places.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (auto* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child)))
            bar->OnUpdateCmdUI(this);
    }
    return 0;
}

void CFrameWnd::OnNcDestroy()
{
    CWinApp* app = AfxGetApp();
    // PostNcDestroy deletes this object, so the application must not keep pointing at it.
    if (app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    Default();
}

void CFrameWnd::PostNcDestroy() { delete this; }
