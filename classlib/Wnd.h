// CWnd: a window of the class library. The object is attached to its HWND in
// the window handle map (FromHandle gives it back; a window of no object gives
// a temporary CWnd, see classlib/HandleMap.h). A window made by Create/CreateEx
// or taken over by SubclassWindow gets every message through WindowProc:
// OnWndMsg looks the message up in the class's message map
// (classlib/MessageMap.h) and what no entry takes goes to DefWindowProc, that
// is to the window procedure the window had before (the class's own for
// controls and dialogs).
#pragma once
#include "classlib/Dc.h"
#include "classlib/MessageMap.h"
#include "classlib/String.h"

class CDataExchange;
class CMenu;

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    // A window still attached is destroyed; its messages go to its old
    // procedure from here on.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }
    bool operator!=(const CWnd& other) const { return m_hWnd != other.m_hWnd; }

    // The special places of SetWindowPos.
    static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;

    // The handle map.
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);
    // Offers msg to the class library's windows from msg->hwnd up its
    // parents (a top-level window's parent is its owner) until stop,
    // which is not offered; TRUE when one took it.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    static void DeleteTempMap();
    // How many temporary window objects the map holds, of every thread.
    static size_t GetTempCount();
    BOOL Attach(HWND hwnd);
    HWND Detach();

    // Creation. A null class name gives the class library's own class
    // (arrow cursor, window-colour background, double clicks).
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                  int width, int height, HWND parent, HMENU menuOrId, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Subclassing: the window's messages come through this object; its
    // procedure until now serves as DefWindowProc.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    // The message being handled, passed on to DefWindowProc.
    LRESULT Default();
    static const MSG* GetCurrentMessage();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

    // Data exchange with the controls (see classlib/DataExchange.h): FALSE when
    // a value does not validate (the user was told, focus is on the control).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Styles and identity.
    DWORD GetStyle() const { return (DWORD)::GetWindowLongPtrW(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE); }
    // TRUE when the style changed; with flags, SetWindowPos(flags) follows
    // (SWP_FRAMECHANGED to redraw the frame).
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id) { return (int)::SetWindowLongPtrW(m_hWnd, GWLP_ID, id); }
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }

    // Relatives.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetWindow(UINT command) const { return FromHandle(::GetWindow(m_hWnd, command)); }
    CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void GetDlgItem(int id, HWND* hwnd) const { *hwnd = ::GetDlgItem(m_hWnd, id); }
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const
    {
        return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
    }
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const
    {
        return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
    }
    BOOL IsChild(const CWnd* wnd) const { return ::IsChild(m_hWnd, wnd->m_hWnd); }

    // Text.
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    int GetWindowText(LPWSTR buffer, int count) const { return ::GetWindowTextW(m_hWnd, buffer, count); }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int firstId, int lastId, int checkId) { ::CheckRadioButton(m_hWnd, firstId, lastId, checkId); }
    int GetCheckedRadioButton(int firstId, int lastId) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }

    // State.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* FindWindow(LPCWSTR className, LPCWSTR windowName) { return FromHandle(::FindWindowW(className, windowName)); }
    static CWnd* WindowFromPoint(POINT pt) { return FromHandle(::WindowFromPoint(pt)); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    static BOOL ReleaseCapture() { return ::ReleaseCapture(); }

    // Rectangles and coordinates.
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT pt) const { ::ClientToScreen(m_hWnd, pt); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT pt) const { ::ScreenToClient(m_hWnd, pt); }
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
    {
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
    }
    void MapWindowPoints(CWnd* to, LPRECT rect) const { MapWindowPoints(to, reinterpret_cast<LPPOINT>(rect), 2); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE)
    {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }

    // Painting.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE) { ::InvalidateRgn(m_hWnd, *region, erase); }
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region ? (HRGN)*region : nullptr, flags);
    }
    void SetRedraw(BOOL redraw = TRUE) { SendMessage(WM_SETREDRAW, redraw, 0); }
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) { return ::GetUpdateRect(m_hWnd, rect, erase); }
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
    int ReleaseDC(CDC* dc) { return ::ReleaseDC(m_hWnd, dc->m_hDC); }
    CDC* BeginPaint(LPPAINTSTRUCT paint) { return CDC::FromHandle(::BeginPaint(m_hWnd, paint)); }
    void EndPaint(LPPAINTSTRUCT paint) { ::EndPaint(m_hWnd, paint); }
    // The window takes the region over (it must not be deleted afterwards).
    int SetWindowRgn(HRGN region, BOOL redraw) { return ::SetWindowRgn(m_hWnd, region, redraw); }
    int GetWindowRgn(HRGN region) const { return ::GetWindowRgn(m_hWnd, region); }

    // Font, icon, menu.
    void SetFont(CFont* font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, (WPARAM)(font ? font->m_hObject : nullptr), redraw); }
    CFont* GetFont() const { return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)); }
    HICON SetIcon(HICON icon, BOOL big) { return (HICON)SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, (LPARAM)icon); }
    HICON GetIcon(BOOL big) const { return (HICON)SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL); }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);

    // Timers: WM_TIMER with the id (ON_WM_TIMER), or proc when given.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // Scrolling.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw); }
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, bar, info, redraw); }
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, bar, show); }
    // Moves the client area's pixels (of rect, null: all) by dx, dy, within clip; what is uncovered is invalidated.
    void ScrollWindow(int dx, int dy, LPCRECT rect = nullptr, LPCRECT clip = nullptr) { ::ScrollWindow(m_hWnd, dx, dy, rect, clip); }

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // TRUE when a handler took the message (its result in *result).
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // WM_COMMAND and WM_NOTIFY: offered to the child that sent them first.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
public:
    // A command (code 0 or a control notification) or its update request
    // (CN_UPDATE_COMMAND_UI, extra the CCmdUI) by this window's map; TRUE when
    // an entry took it. A frame offers it to its view first (classlib/FrameWnd.h).
    virtual BOOL OnCmdMsg(UINT id, UINT code, void* extra);
protected:
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A message the parent reflects to this child; TRUE when handled here.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Offers the message to the child (a permanent object) it came from.
    static BOOL ReflectLastMsg(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    // Called when the window is attached, before it gets its first message
    // here (by creation) or its next one (by subclassing).
    virtual void PreSubclassWindow();
    // Called after the window's last message, WM_NCDESTROY; the object may delete itself.
    virtual void PostNcDestroy();
    virtual void DoDataExchange(CDataExchange* dx);

    // The default handlers of the ON_WM_* entries: each passes the message on.
    int OnCreate(LPCREATESTRUCTW cs) { return (int)Default(); }
    void OnDestroy() { Default(); }
    void OnNcDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC* dc) { return (BOOL)Default(); }
    void OnSize(UINT type, int cx, int cy) { Default(); }
    void OnMove(int x, int y) { Default(); }
    void OnEnable(BOOL enable) { Default(); }
    void OnShowWindow(BOOL show, UINT status) { Default(); }
    void OnTimer(UINT_PTR id) { Default(); }
    void OnMouseMove(UINT flags, CPoint pt) { Default(); }
    void OnLButtonDown(UINT flags, CPoint pt) { Default(); }
    void OnLButtonUp(UINT flags, CPoint pt) { Default(); }
    void OnLButtonDblClk(UINT flags, CPoint pt) { Default(); }
    void OnRButtonDown(UINT flags, CPoint pt) { Default(); }
    void OnRButtonUp(UINT flags, CPoint pt) { Default(); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt) { return (BOOL)Default(); }
    void OnMouseLeave() { Default(); }
    LRESULT OnNcHitTest(CPoint pt) { return Default(); }
    void OnContextMenu(CWnd* wnd, CPoint pt) { Default(); }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) { return (BOOL)Default(); }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) { Default(); }
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) { Default(); }
    void OnChar(UINT ch, UINT repeat, UINT flags) { Default(); }
    UINT OnGetDlgCode() { return (UINT)Default(); }
    void OnSetFocus(CWnd* oldWnd) { Default(); }
    void OnKillFocus(CWnd* newWnd) { Default(); }
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { Default(); }
    // The child's own colours first (its reflected CtlColor), else the default.
    // A window whose map has ON_WM_CTLCOLOR gets its children's colour messages
    // before the children do; calling this base gives it what they chose.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT draw) { Default(); }
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure) { Default(); }

    WNDPROC m_pfnSuper = nullptr;   // the procedure the window had before

private:
    explicit CWnd(HWND special) : m_hWnd(special) {}
    const AFX_MSGMAP_ENTRY* FindEntry(UINT message, UINT code, UINT id) const;
    LRESULT Call(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam);
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK AfxCbtHook(int, WPARAM, LPARAM);
    friend void AfxHookWindowCreate(CWnd*);
};

// Deferred positioning: the moves of one layout are gathered and carried out
// together when the batch ends (BeginDeferWindowPos ... EndDeferWindowPos),
// so the windows are redrawn once. A failed move ends the batch without
// moving anything; End then answers FALSE.
class CDeferWindowPos {
public:
    explicit CDeferWindowPos(int expectedCount) : m_batch(::BeginDeferWindowPos(expectedCount)) {}
    ~CDeferWindowPos() { End(); }
    CDeferWindowPos(const CDeferWindowPos&) = delete;
    CDeferWindowPos& operator=(const CDeferWindowPos&) = delete;

    void Move(const CWnd* wnd, const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        if (m_batch)
            m_batch = ::DeferWindowPos(m_batch, wnd->m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx,
                                       cy, flags);
    }
    BOOL End()
    {
        HDWP batch = m_batch;
        m_batch = nullptr;
        return batch && ::EndDeferWindowPos(batch);
    }

private:
    HDWP m_batch;
};

// The window procedure of every window attached by creation or subclassing.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The next window the calling thread creates is attached to wnd (and
// subclassed) before its first message; AfxUnhookWindowCreate ends it when
// no window was made.
void AfxHookWindowCreate(CWnd* wnd);
void AfxUnhookWindowCreate();

// A window class of the class library's (window procedure DefWindowProc,
// subclassed at creation); the same parameters give the same name.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
