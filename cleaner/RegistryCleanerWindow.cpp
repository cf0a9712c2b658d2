// CRegistryCleanerDlg's window: the caption line, the close and help buttons,
// the tab container, tool tips, painting and dragging.
#include "cleaner/RegistryCleanerDlg.h"
#include "classlib/DataExchange.h"
#include "controls/PageLook.h"
#include "controls/UIFontSet.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/TabDialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "controls/WindowPos.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/Constants.h"
#include "foundation/logs/Guard.h"
#include "foundation/HelpFile.h"
#include "foundation/state/ProgramState.h"
#include "resources/RegistryCleanerIds.h"

IMPLEMENT_DYNAMIC(CRegistryCleanerDlg, CSkinnedDialog)

BEGIN_MESSAGE_MAP(CRegistryCleanerDlg, CSkinnedDialog)
    ON_BN_CLICKED(3, &CRegistryCleanerDlg::OnBnClickedClose)
    ON_BN_CLICKED(1026, &CRegistryCleanerDlg::OnBnClickedBtnHelp)
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {
constexpr int kCaptionId = 1198;
constexpr int kCloseButtonId = 3;
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
constexpr COLORREF kCaptionBack = RGB(159, 183, 250);
constexpr int kWindows2000Topic = 4001;
}

CRegistryCleanerDlg::CRegistryCleanerDlg(CRegistryRun* run, CWnd* parent)
    : CSkinnedDialog(IDD, parent, {1194, 1194, 1194, 1194, 1194, 1194, 1194, 1194, -1, -1}),
      m_ownRun(run ? nullptr : std::make_unique<CRegistryRun>())
{
    // With no run given, m_ownRun holds a new one for the life of the window; otherwise it stays
    // null and the caller's run has to outlive the window, as m_pScanner points into it.
    m_pScanner = &(run ? *run : *m_ownRun).Scanner();
}

// The container goes before the pages made as its children. m_ownRun is destroyed only after this
// body, so its scanner still exists while the pages are deleted.
CRegistryCleanerDlg::~CRegistryCleanerDlg()
{
    delete m_pToolTip;
    delete m_pTabDialog;
    DeletePagesAndButtons();
}

void CRegistryCleanerDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kCloseButtonId, m_closeButton);
    DDX_Control(dx, 1021, m_placeholder);
    DDX_Control(dx, kCaptionId, m_caption);
    DDX_Control(dx, 1026, m_helpButton);
    DDX_Control(dx, 1039, m_logo);
}

BOOL CRegistryCleanerDlg::OnInitDialog()
{
    return Guarded({L"CRegistryCleanerDlg::OnInitDialog()"}, FALSE, [&] {
        // Runs first because it attaches the control members through DoDataExchange; the skin,
        // font and caption calls below need their windows.
        CDialog::OnInitDialog();
        // Up to 96 dpi the window gets a fixed size; above that the size it was created with
        // stays. Centering comes after, as it depends on the size.
        if (CCPUInfo().GetDpiValue() <= 96)
            SetWindowPos(nullptr, 0, 0, 652, 530, SWP_NOMOVE | SWP_NOZORDER);
        CenterWindow();
        SetWindowText(CSTR_TITLE_REGISTRY_CLEANER);
        InsertToolTips();
        m_closeButton.SetSkin(IDB_CLEANER_CLOSE, IDB_CLEANER_CLOSE, IDB_CLEANER_CLOSE_HOVER, 0, IDB_CLEANER_CLOSE_HOVER,
                              0, 1, 0, 0);
        CString caption;
        m_pDlgBitmaps->LoadStringFromTable(nullptr, g_nLanguageBase, IDS_REGISTRY_CLEANER_CAPTION, caption);
        m_caption.SetWindowText(caption + L" - Kel Veltrix");
        m_caption.SetFont(SharedUIFonts().m_pSize12BoldFont);
        m_caption.SetTextColor(kCaptionText);
        m_caption.SetBkColor(kCaptionBack);
        m_helpButton.SetSkin(IDB_CLEANER_HELP, IDB_CLEANER_HELP_PRESSED, IDB_CLEANER_HELP_PRESSED, 0, 0,
                             IDB_CLEANER_HELP_MASK, 0, 0, 0);
        InitTabDialog();
        return TRUE;
    });
}

// Builds the tab area: container, pages, position, then InitTabs. On a second call the old
// container is deleted here and its pages in AddPagesToTabDialog. After a failed Create
// m_pTabDialog still holds the object, which the next call or the destructor deletes.
BOOL CRegistryCleanerDlg::InitTabDialog()
{
    return Guarded({L"CRegistryCleanerDlg::InitTabDialog()"}, FALSE, [&] {
        const int dpi = CCPUInfo().GetDpiValue();
        delete m_pTabDialog;
        m_pTabDialog = new CTabDialog(IDD_REGISTRY_CLEANER_TABS, this);
        if (!m_pTabDialog->Create(IDD_REGISTRY_CLEANER_TABS, this))
            return FALSE;
        if (!AddPagesToTabDialog())
            return FALSE;
        CRect client;
        GetClientRect(&client);
        // The usual 96 dpi takes the first branch, which moves the container and keeps its size.
        // The other one sizes it too: a client area of 640 by 500 gives 620 by 350 at (12, 146).
        if (dpi > 84)
            m_pTabDialog->SetWindowPos(nullptr, client.left + 12, client.top + 101, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        else
            m_pTabDialog->SetWindowPos(nullptr, client.left + 12, client.top + 146, client.right - 20,
                                       client.bottom - 150, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_pTabDialog->m_nTabLayout = CTabDialog::kRegistryCleanerLayout;
        m_pTabDialog->m_bRegistryCleanerHelp = TRUE;
        m_pTabDialog->m_bPrivacyCleanerHelp = FALSE;
        m_pTabDialog->InitTabs();
        return TRUE;
    });
}

void CRegistryCleanerDlg::InsertToolTips()
{
    Guarded({L"CRegistryCleanerDlg::InsertToolTips"}, [&] {
        delete m_pToolTip;
        m_pToolTip = new CToolTipCtrlEx;
        m_pToolTip->Create(this);
        AttachToolTip(&m_helpButton, IDS_REGISTRY_CLEANER_HELP_TIP);
        m_pToolTip->Activate(TRUE);
    });
}

void CRegistryCleanerDlg::AttachToolTip(CWnd* control, UINT stringId)
{
    Guarded({L"CRegistryCleanerDlg::AttachToolTip"}, [&] {
        // Room for 260 characters and the closing null; LoadStringW cuts a longer text. A missing
        // string leaves the text empty.
        wchar_t text[261] = {};
        ::LoadStringW(::GetModuleHandleW(nullptr), stringId, text, 261);
        m_pToolTip->AddTool(control, text);
    });
}

// Windows 2000 gets one fixed topic whatever the tab. Elsewhere the topic is the one the container
// holds, or 0 before there is a container.
int CRegistryCleanerDlg::CurrentHelpTopic()
{
    if (CCPUInfo().GetOSVerTag() == CString(L"Windows 2000"))
        return kWindows2000Topic;
    return m_pTabDialog ? m_pTabDialog->m_nHelpContextID : 0;
}

void CRegistryCleanerDlg::OnBnClickedBtnHelp()
{
    Guarded({L" CRegistryCleanerDlg::OnBnClickedBtnHelp"}, [&] {
        m_nLastHelpTopic = CurrentHelpTopic();
        OpenHelpTopic(m_hWnd, m_nLastHelpTopic);
    });
}

BOOL CRegistryCleanerDlg::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CRegistryCleanerDlg::PreTranslateMessage"}, FALSE, [&] {
        // HandleWindowKey sees the message first; when it returns true the dialog does not get it.
        // It calls the help button's own handler, so help opened by key is recorded in
        // m_nLastHelpTopic too.
        return pagelook::HandleWindowKey(m_pToolTip, msg, [&] { OnBnClickedBtnHelp(); }) || CDialog::PreTranslateMessage(msg);
    });
}

HBRUSH CRegistryCleanerDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CRegistryCleanerDlg::OnCtlColor "}, (HBRUSH) nullptr, [&] {
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        if (wnd && wnd->GetDlgCtrlID() == kCaptionId) {
            // Transparent text and the null brush leave the painted background visible behind the
            // caption; the base class's brush would fill the control's area.
            dc->SetBkMode(TRANSPARENT);
            return (HBRUSH)::GetStockObject(NULL_BRUSH);
        }
        return brush;
    });
}

BOOL CRegistryCleanerDlg::OnEraseBkgnd(CDC* dc)
{
    return Guarded({L"CRegistryCleanerDlg::OnEraseBkgnd"}, FALSE, [&] {
        m_pDlgBitmaps->DoGradientFill(dc, 1);
        m_pDlgBitmaps->PaintCaptionBand(dc, IDB_CLEANER_BAND, m_pTabDialog);
        // FALSE tells Windows that the background still needs erasing; OnPaint draws the same
        // gradient and band again.
        return FALSE;
    });
}

void CRegistryCleanerDlg::OnPaint()
{
    Guarded({L"CRegistryCleanerDlg::OnPaint"}, [&] {
        CPaintDC dc(this);
        m_pDlgBitmaps->DoGradientFill(&dc, 1);
        m_pDlgBitmaps->PaintCaptionBand(&dc, IDB_CLEANER_BAND, m_pTabDialog);
        AdjustControls();
    });
}

void CRegistryCleanerDlg::AdjustControls()
{
    m_pDlgBitmaps->OnSize();
    CWindowPos::AdjustForOS(&m_caption);
    CRect client, close;
    GetClientRect(&client);
    // Only the width is used from this screen rectangle. With a client width of 640 and a button
    // 20 wide, the button lands at x = 613.
    m_closeButton.GetWindowRect(&close);
    const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    m_closeButton.SetWindowPos(nullptr, client.right - close.Width() - 7, client.top + 5, 0, 0, keep);
    m_logo.SetWindowPos(nullptr, client.left + 20, client.top + 40, 0, 0, keep);
}

// Reporting the client area as the caption lets the user drag the window by any spot without a
// control; a maximized window gives HTNOWHERE and cannot be dragged this way.
LRESULT CRegistryCleanerDlg::OnNcHitTest(CPoint)
{
    return Guarded({L"CRegistryCleanerDlg::OnNcHitTest"}, (LRESULT)HTNOWHERE,
                   [&]() -> LRESULT { return IsZoomed() ? HTNOWHERE : HTCAPTION; });
}

void CRegistryCleanerDlg::OnBnClickedClose()
{
    OnCancel();
}

// A disabled close button also blocks closing by WM_CLOSE, as from Alt+F4. The handle is tested
// first, since IsWindowEnabled needs a window.
void CRegistryCleanerDlg::OnClose()
{
    if (m_closeButton.m_hWnd && m_closeButton.IsWindowEnabled())
        OnCancel();
}
