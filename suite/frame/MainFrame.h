// CMainFrame: the module window the export opens. It has a non-client area of
// its own (the red caption band with its close and maximise buttons, red
// strips down the sides and along the bottom, rounded corners), the child
// view with the module's pages in its client area, asks before closing and
// runs the close handshake with the scanner on a thread of its own. It holds
// the firewall object's connection for the blocked-computers page.
#pragma once
#include "classlib/Afx.h"
#include "classlib/ComPtr.h"
#include "foundation/handles/KernelHandle.h"
#include "suite/controls/Outlook2Ctrl.h"
#include "suite/frame/ChildView.h"
#include "suite/frame/FirewallLink.h"
#include <atomic>
#include <string>

namespace suite {

// The insets of the client area in the window.
struct FrameInsets {
    static constexpr int kTop = 27, kLeft = 6, kRight = 6, kBottom = 8;
};

// The private message that ends the close on the frame's own thread, after the
// handshake: the parent is enabled again and the frame destroyed.
inline constexpr UINT WM_FRAME_CLOSE_DONE = WM_APP + 0x301;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT id, UINT code, void* extra) override;

    // The firewall link and its state, for the blocked-computers page.
    CFirewallLink& Firewall() { return m_firewall; }
    // The firewall's last result, the event set at each answer, and the flag
    // that an answer was shown: set once connected, cleared by the blocked
    // computers page before each apply request.
    std::atomic<LONG> m_firewallResult{0};
    KernelHandle m_firewallResultEvent;
    std::atomic<int> m_firewallResultShown{0};
    // An answer of the firewall object (its sink calls this on the frame's thread).
    void OnFirewallAnswer(LONG result, LONG kind);

    // The caption's hit rectangles in client coordinates.
    CRect CloseRect() const { return m_closeRect; }
    CRect MaximiseRect() const { return m_maximiseRect; }
    CRect CaptionRect() const { return m_captionRect; }
    CChildView& View() { return m_view; }

    // Enables or disables the navigation bar (a page disables it while a long
    // operation runs).
    void EnableOutlookControl(BOOL enable);

    void RecalcFrameLayout();
    void FillNavigationBar();
    // The close handshake, on the window's thread: the pages are asked to
    // stop, their end is awaited from a timer (bounded), the scanner is told
    // to exit and the window ends; a second call while one runs returns at once.
    void CloseMainWindow();
    void ToggleMaximise();

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(LPCREATESTRUCTW cs);
    void OnSetFocus(CWnd* oldWnd);
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnNcCalcSize(WPARAM, LPARAM);
    LRESULT OnNcPaint(WPARAM, LPARAM);
    LRESULT OnNcActivate(WPARAM, LPARAM);
    LRESULT OnNcHitTest(CPoint pt);
    LRESULT OnNcLButtonDown(WPARAM, LPARAM);
    LRESULT OnNcLButtonUp(WPARAM, LPARAM);
    LRESULT OnNcLButtonDblClk(WPARAM, LPARAM);
    LRESULT OnInitMenu(WPARAM, LPARAM);
    LRESULT OnSysCommand(WPARAM, LPARAM);
    LRESULT OnCloseDone(WPARAM, LPARAM);
    void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void LoadCaptionBitmaps();
    void FreeCaptionBitmaps();
    void DrawBorder(HDC dc, const CRect& window);
    void DrawCaption();
    void ShowButtonState(bool close);
    CPoint ScreenToFrameClient(LPARAM lParam) const;
    void OnTimer(UINT_PTR id);
    static constexpr UINT_PTR kCloseStepTimer = 0x3C1;
    static constexpr UINT kCloseStepMs = 50;
    DWORD m_closeAskedAt = 0;

    void LayOutClient(int cx, int cy);

    CChildView m_view;
    COutlook2Ctrl m_navigation;
    CFirewallLink m_firewall;
    CComPtr<SievelineComObjEvents> m_sink;
    COLORREF m_strips[8];
    HBITMAP m_captionLeft = nullptr, m_captionMiddle = nullptr, m_captionRight = nullptr;
    HBITMAP m_close = nullptr, m_closePressed = nullptr, m_maximise = nullptr;
    HBITMAP m_cornerLeft = nullptr, m_cornerRight = nullptr;
    bool m_closeShownPressed = false;
    int m_captionWidth = 0, m_captionHeight = 0;
    CRect m_closeRect, m_maximiseRect, m_captionRect;
    std::wstring m_hostFolder;
    HHOOK m_keyHook = nullptr;
};

} // namespace suite
