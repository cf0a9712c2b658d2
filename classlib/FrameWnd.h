// A frame window: a top-level window loaded by resource id (its icon, and its
// title when the string table holds one), holding a view (the child of id
// AFX_IDW_PANE_FIRST) and control bars docked on its top or bottom edge. A
// command that reaches the frame is offered to the view first, then to the
// frame's own map (OnCmdMsg). When the thread idles, each control bar asks the
// frame, through the same routing, whether each of its controls' commands is
// enabled or checked (CCmdUI, ON_UPDATE_COMMAND_UI).
//
// A frame lives on the heap: it deletes itself after its window is destroyed.
#pragma once
#include "classlib/Wnd.h"

#define AFX_IDW_PANE_FIRST 0xE900
// Sent to a frame (and by it to its bars) when the thread idles: bring the
// controls' states up to date.
#define WM_IDLEUPDATECMDUI 0x0363

// The state of one command's user interface (a control of a bar), set by the
// ON_UPDATE_COMMAND_UI handler that takes it.
class CCmdUI {
public:
    UINT m_nID = 0;
    HWND m_hControl = nullptr;   // the control showing the command, if any
    BOOL m_bHandled = FALSE;     // a handler took it

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL enable = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetText(LPCWSTR text);
    // Routes the request through target's OnCmdMsg; TRUE when a handler took it.
    BOOL DoUpdate(CWnd* target);
};

// A strip docked on the top (CBRS_TOP) or bottom (CBRS_BOTTOM) edge of its
// frame, as high as given, holding controls whose ids are commands.
#define CBRS_TOP 0x1000
#define CBRS_BOTTOM 0x2000

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    BOOL Create(CWnd* frame, DWORD dockStyle, UINT id, int height);
    DWORD DockStyle() const { return m_dockStyle; }
    int Height() const { return m_height; }
    // Asks target for the state of each control's command.
    virtual void OnUpdateCmdUI(CWnd* target);

private:
    DWORD m_dockStyle = CBRS_TOP;
    int m_height = 0;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    // Creates the frame from resourceId (icon and title of that id, both
    // optional) with style, owned by parent (may be null), at the system's
    // default place and size.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr);
    // The view: the child of id AFX_IDW_PANE_FIRST that is a class library window.
    CWnd* GetActiveView() const;
    // Places the bars on their edges in creation order and the view in the rest.
    virtual void RecalcLayout();
    BOOL OnCmdMsg(UINT id, UINT code, void* extra) override;

protected:
    void PostNcDestroy() override;
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    void OnNcDestroy();
    DECLARE_MESSAGE_MAP()
};
