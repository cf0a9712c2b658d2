#include "suite/frame/MainFrame.h"
#include "suite/controls/MessageBox.h"
#include "suite/controls/YesNoMsgBoxDlg.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/CalcSizeDlg.h"
#include "suite/frame/FrameIds.h"
#include "suite/frame/KeyFilter.h"

namespace suite {

namespace {

std::atomic<bool> g_closing{false};

struct NavigationItem {
    const wchar_t* key;
    UINT command;
};
struct ModulePages {
    const wchar_t* folderKey;
    NavigationItem items[4];
};
// The navigation bar of each module type: its folder and its pages.
const ModulePages kModulePages[] = {
    {L"IDS_TAB_PAR_REG_CLEANER",
     {{L"IDS_TAB_CHL_REG_SCAN", ID_PAGE_REGISTRY_SCAN}, {L"IDS_TAB_CHL_REG_RECOVER", ID_PAGE_RECOVER},
      {L"IDS_TAB_CHL_REG_IGNORLIST", ID_PAGE_IGNORE_LIST}, {L"IDS_TAB_CHL_REG_DEFRAG", ID_PAGE_DEFRAG}}},
    {L"IDS_TAB_PAR_PRIV_GUARD",
     {{L"IDS_TAB_CHL_TRACK_CLEANER", ID_PAGE_PRIVACY_GUARD}, {L"IDS_TAB_CHL_SECURE_DELETE", ID_PAGE_SECURE_DELETE}}},
    {L"IDS_TAB_PAR_RAM_INT_OPTIM",
     {{L"IDS_TAB_CHL_RAM_OPTIM", ID_PAGE_RAM}, {L"IDS_TAB_CHL_INTERNET_OPTIM", ID_PAGE_INTERNET}}},
    {L"IDS_TAB_PAR_VIRTUAL_KEYBOARD", {{L"IDS_TAB_PAR_VIRTUAL_KEYBOARD", ID_PAGE_VIRTUAL_KEYBOARD}}},
    {L"IDS_TAB_CHL_SCHEDULAR", {{L"IDS_TAB_CHL_SCHEDULAR", ID_PAGE_SCHEDULER}}},
    {L"IDS_IF_TCPIP_LIST_Col1", {{L"IDS_IF_TCPIP_LIST_Col1", ID_PAGE_BLOCKED}}},
};

const ModulePages* PagesOf(int type)
{
    return type >= 0 && type < static_cast<int>(std::size(kModulePages)) ? &kModulePages[type] : nullptr;
}

std::wstring HostFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\'));
}

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_NCCALCSIZE, &CMainFrame::OnNcCalcSize)
    ON_MESSAGE(WM_NCPAINT, &CMainFrame::OnNcPaint)
    ON_MESSAGE(WM_NCACTIVATE, &CMainFrame::OnNcActivate)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CMainFrame::OnNcLButtonDown)
    ON_MESSAGE(WM_NCLBUTTONUP, &CMainFrame::OnNcLButtonUp)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, &CMainFrame::OnNcLButtonDblClk)
    ON_MESSAGE(WM_INITMENU, &CMainFrame::OnInitMenu)
    ON_MESSAGE(WM_SYSCOMMAND, &CMainFrame::OnSysCommand)
    ON_MESSAGE(WM_FRAME_CLOSE_DONE, &CMainFrame::OnCloseDone)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_sink(new SievelineComObjEvents(this)),
      m_strips{0x0401AA, 0x0200A6, 0x010099, 0x000099, 0x000092, 0x00008E, 0x00008C, 0x000086}
{
    m_firewallResultEvent.Reset(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
}

CMainFrame::~CMainFrame()
{
    // The object lets the sink go before the frame does.
    m_firewall.Disconnect();
    m_sink.Release();
    FreeCaptionBitmaps();
    m_firewallResultEvent.Close();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    if (cs.hMenu)
        ::DestroyMenu(cs.hMenu);
    cs.hMenu = nullptr;
    cs.style &= ~(WS_MAXIMIZE | WS_THICKFRAME | WS_MAXIMIZEBOX);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTW cs)
{
    if (Default() == -1)
        return -1;
    if (!m_view.CreateView(this)) {
        AddLogEntry(L"The frame's view could not be made");
        return -1;
    }
    UiContext().moduleType = TheArdentisApp().m_moduleType;
    if (!m_navigation.Create(this))
        AddLogEntry(L"The navigation bar could not be made");
    ModifyStyle(WS_THICKFRAME | WS_CAPTION | WS_MAXIMIZEBOX | WS_BORDER, 0);
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    RecalcFrameLayout();
    LoadCaptionBitmaps();
    SetIcon(::LoadIconW(TheArdentisApp().m_hOwnModule, MAKEINTRESOURCEW(IDR_ARDENTIS_FRAME)), TRUE);
    FillNavigationBar();
    // COM runs on this thread as its owner (the host, or the library's start)
    // set it up; the process's COM security is the host's to set.
    m_hostFolder = HostFolder();
    if (m_firewall.EstablishComConnection(m_sink, m_hostFolder))
        m_firewallResultShown = 1;
    m_keyHook = InstallMessageFilterHook();
    return 0;
}

void CMainFrame::EnableOutlookControl(BOOL enable)
{
    ::OutputDebugStringW(enable ? L"CMainFrame::EnableOutlookControl: TRUE!" : L"CMainFrame::EnableOutlookControl: FALSE!");
    if (m_navigation.m_hWnd)
        m_navigation.EnableWindow(enable);
}

void CMainFrame::FillNavigationBar()
{
    CArdentisDLLApp& app = TheArdentisApp();
    app.CreateFonts();
    // One folder, one item without a name, a sub-item per page; the bar opens
    // the first page at its first paint.
    if (const ModulePages* pages = PagesOf(app.m_moduleType); pages && m_navigation.m_hWnd) {
        m_navigation.AddFolder(app.GetString(pages->folderKey).c_str());
        m_navigation.AddFolderItem(L"");
        for (const NavigationItem& item : pages->items)
            if (item.key)
                m_navigation.AddSubItem(app.GetString(item.key).c_str(), item.command);
    }
    SetWindowText(L"Ardentis");
}

BOOL CMainFrame::OnCmdMsg(UINT id, UINT code, void* extra)
{
    // The view first: the navigation bar's commands open its pages.
    if (m_view.m_hWnd && m_view.OnCmdMsg(id, code, extra))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, extra);
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (IsSwallowedKey(*msg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

void CMainFrame::RecalcFrameLayout()
{
    const RECT wanted = TheArdentisApp().m_frameRect;
    const int width = wanted.right - wanted.left + FrameInsets::kLeft + FrameInsets::kRight;
    const int height = wanted.bottom - wanted.top + FrameInsets::kTop + FrameInsets::kBottom;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const int x = screenWidth / 2 - width / 2;
    int y = screenHeight / 2 - height / 2;
    if (screenWidth == 800 && screenHeight == 600)
        y -= 15;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveWindow(x, y, width, height, TRUE);
    SetWindowRgn(::CreateRoundRectRgn(0, 0, width + 1, height, 11, 11), TRUE);
}

void CMainFrame::OnSetFocus(CWnd*)
{
    if (m_view.m_hWnd)
        m_view.SetFocus();
}

void CMainFrame::LayOutClient(int cx, int cy)
{
    // The navigation bar down the left side, the view in the rest.
    const int barWidth = m_navigation.m_hWnd ? m_navigation.CalcFixedLayout(FALSE, FALSE).cx : 0;
    if (m_navigation.m_hWnd)
        m_navigation.MoveWindow(0, 0, barWidth, cy, TRUE);
    if (m_view.m_hWnd)
        m_view.MoveWindow(barWidth, 0, cx - barWidth, cy, TRUE);
}

void CMainFrame::OnSize(UINT type, int cx, int cy)
{
    Default();
    if (type != SIZE_MINIMIZED)
        LayOutClient(cx, cy);
    if (type == SIZE_MAXIMIZED)
        ManageDialogSize(this);
}

void CMainFrame::OnFirewallAnswer(LONG result, LONG kind)
{
    m_firewallResult = result;
    ::SetEvent(m_firewallResultEvent.Get());
    // Status answers are never shown; of the others, one per apply request.
    if (kind == kStatusAnswerKind || m_firewallResultShown.exchange(1))
        return;
    CMessageBox box(this);
    box.m_strMessage = TheArdentisApp().GetString(result ? L"IDS_APPLY_DONE_SUCCESSFULLY" : L"IDS_FAILED_TO_APPLY").c_str();
    box.DoModal();
}

void CMainFrame::OnClose()
{
    ::OutputDebugStringW(L"In CMainFrame::OnClose()");
    // Asked once; a close already under way does not ask again.
    if (g_closing)
        return;
    CYesNoMsgBoxDlg question(this);
    question.m_strMessage = L"Do you want to Close?";
    if (question.DoModal() == IDOK)
        CloseMainWindow();
    ::OutputDebugStringW(L"Out CMainFrame::OnClose()");
}

void CMainFrame::CloseMainWindow()
{
    if (g_closing.exchange(true))
        return;
    // The pages' work may run below this call (a walk that serves the
    // window's messages): the close only asks it to stop here, and looks at
    // it from the timer until it has ended, on this thread.
    m_view.AskPagesToStop();
    m_closeAskedAt = ::GetTickCount();
    SetTimer(kCloseStepTimer, kCloseStepMs, nullptr);
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != kCloseStepTimer)
        return;
    const bool overdue = ::GetTickCount() - m_closeAskedAt >= CChildView::kPageWaitMs;
    // A box a page shows (the frame disabled under it) is answered first.
    if (!overdue && (!m_view.AllPagesEnded() || !IsWindowEnabled()))
        return;
    KillTimer(kCloseStepTimer);
    if (overdue)
        AddLogEntry(L"Close: a page did not end its work in time");
    m_view.SendExit();
    // The window ends once this step has returned.
    PostMessage(WM_FRAME_CLOSE_DONE);
}

LRESULT CMainFrame::OnCloseDone(WPARAM, LPARAM)
{
    CArdentisDLLApp& app = TheArdentisApp();
    app.CloseScannerLink();
    if (app.m_parentWindow && ::IsWindow(app.m_parentWindow)) {
        ::EnableWindow(app.m_parentWindow, TRUE);
        ::SetForegroundWindow(app.m_parentWindow);
    }
    DestroyWindow();
    g_closing = false;
    return 0;
}

void CMainFrame::OnDestroy()
{
    if (m_keyHook)
        ::UnhookWindowsHookEx(m_keyHook);
    m_keyHook = nullptr;
    m_firewall.Disconnect();
    Default();
}

void CMainFrame::PostNcDestroy()
{
    CArdentisDLLApp& app = TheArdentisApp();
    const bool last = app.m_pMainWnd == this;
    CFrameWnd::PostNcDestroy();  // deletes this
    // The library ends with its last frame, after every window of it.
    if (last) {
        app.m_pMainWnd = nullptr;
        if (app.m_started)
            app.ExitInstance();
    }
}

} // namespace suite
