// CPrivacyCleanerDlg's window: the five tabs, the caption buttons, help,
// tool tips, painting and layout.
#include "privacy/PrivacyCleanerDlg.h"
#include "classlib/DataExchange.h"
#include "controls/PageLook.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/TabDialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "privacy/BrowserPage.h"
#include "privacy/MessangerPage.h"
#include "privacy/PrivacyFonts.h"
#include "foundation/HelpFile.h"
#include "privacy/PrivacyPagePainting.h"
#include "privacy/SecureDeletePage.h"
#include "privacy/StartPage.h"
#include "privacy/WindowsPage.h"
#include "resources/PrivacyIds.h"

IMPLEMENT_DYNAMIC(CPrivacyCleanerDlg, CSkinnedDialog)

BEGIN_MESSAGE_MAP(CPrivacyCleanerDlg, CSkinnedDialog)
    ON_BN_CLICKED(1030, &CPrivacyCleanerDlg::OnBnClickedBtnClose)
    ON_BN_CLICKED(1021, &CPrivacyCleanerDlg::OnBnClickedButtonMinimize)
    ON_BN_CLICKED(1026, &CPrivacyCleanerDlg::OnBnClickedBtnHelp)
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr LPCWSTR kTitle = L"Privacy Cleaner - Kel Veltrix";
constexpr UINT kTabButtonMask = IDB_PRIVACY_TAB_MASK;
constexpr COLORREF kTabCaptionColor = RGB(9, 8, 8);

// What one tab needs: its button's caption, control number and pictures, its page's dialog
// template and its tool tip.
struct TabRow {
    LPCWSTR caption;
    UINT buttonId;
    UINT normal, pressed;
    UINT templateId;
    UINT toolTip;
};
// The row number is also the index into m_pTabButtons and the case in AddPagesToTabDialog that
// picks the page class. Moving a row here without moving its case would pair a button with the
// wrong page.
const TabRow kTabRows[5] = {
    {L"&Windows", 1117, IDB_PRIVACY_TAB_WINDOWS, IDB_PRIVACY_TAB_WINDOWS_PRESSED, IDD_PRIVACY_WINDOWS_PAGE,
     IDS_PRIVACY_TIP_WINDOWS},
    {L"&Start Menu", 1118, IDB_PRIVACY_TAB_START, IDB_PRIVACY_TAB_START_PRESSED, IDD_PRIVACY_START_PAGE,
     IDS_PRIVACY_TIP_START},
    {L"&Browsers", 1119, IDB_PRIVACY_TAB_BROWSERS, IDB_PRIVACY_TAB_BROWSERS_PRESSED, IDD_PRIVACY_BROWSER_PAGE,
     IDS_PRIVACY_TIP_BROWSERS},
    {L"&Messenger", 1120, IDB_PRIVACY_TAB_MESSENGER, IDB_PRIVACY_TAB_MESSENGER_PRESSED, IDD_PRIVACY_MESSENGER_PAGE,
     IDS_PRIVACY_TIP_MESSENGER},
    {L"Secure &Delete", 1121, IDB_PRIVACY_TAB_SECURE, IDB_PRIVACY_TAB_SECURE_PRESSED, IDD_PRIVACY_SECURE_DELETE_PAGE,
     IDS_PRIVACY_TIP_SECURE},
};

}

CPrivacyCleanerDlg::CPrivacyCleanerDlg(CWnd* parent)
    : CSkinnedDialog(IDD, parent, {1032, 1032, 1032, 1032, 1032, 1032, 1032, 1032, -1, -1})
{
}

// The dialog owns its tool tip, tab container, pages and tab buttons through raw pointers. They
// all start as null, and deleting null does nothing, so this also works when the window was never
// opened or its setup stopped half way.
CPrivacyCleanerDlg::~CPrivacyCleanerDlg()
{
    delete m_pToolTip;
    delete m_pTabDialog;
    delete m_pWindowsPage;
    delete m_pStartPage;
    delete m_pBrowserPage;
    delete m_pMessangerPage;
    delete m_pSecureDeletePage;
    for (CxSkinButton* button : m_pTabButtons)
        delete button;
}

// Ties the member objects to the template's controls. It first runs inside CDialog::OnInitDialog;
// until then these members have no window.
void CPrivacyCleanerDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1024, m_hiddenStatic);
    DDX_Control(dx, 1030, m_closeButton);
    DDX_Control(dx, 1089, m_title);
    DDX_Control(dx, 1026, m_helpButton);
    DDX_Control(dx, 1021, m_minimizeButton);
    DDX_Control(dx, 1039, m_bitmapStatic);
}

BOOL CPrivacyCleanerDlg::OnInitDialog()
{
    return Guarded({L"CPrivacyCleanerDlg::OnInitDialog()"}, FALSE, [&] {
        // Has to come first: it runs DoDataExchange, and the title and skin calls below need the
        // attached controls.
        CDialog::OnInitDialog();
        // Up to 96 DPI the window gets a fixed size of 652 by 530 pixels; above that it keeps the
        // size it was created with. SWP_NOMOVE makes the two zeros count for nothing.
        if (CCPUInfo().GetDpiValue() <= 96)
            SetWindowPos(nullptr, 0, 0, 652, 530, SWP_NOMOVE | SWP_NOZORDER);
        // Centred after the resize, so that the final size is what gets centred.
        CenterWindow();
        SetWindowText(kTitle);
        m_title.SetWindowText(kTitle);
        m_title.SetFont(SharedPrivacyFonts().size12Bold.get());
        m_title.SetTextColor(RGB(255, 255, 255));
        InsertToolTips();
        m_closeButton.SetSkin(IDB_PRIVACY_CLOSE, IDB_PRIVACY_CLOSE, IDB_PRIVACY_CLOSE_HOVER, 0, IDB_PRIVACY_CLOSE_HOVER,
                              0, 0, 0, 0);
        InitTabDialog();
        m_minimizeButton.SetSkin(IDB_PRIVACY_MINIMISE, IDB_PRIVACY_MINIMISE_PRESSED, IDB_PRIVACY_MINIMISE_PRESSED, 0,
                                 IDB_PRIVACY_MINIMISE_PRESSED, 0, 0, 0, 0);
        m_helpButton.SetSkin(IDB_PRIVACY_HELP, IDB_PRIVACY_HELP_PRESSED, IDB_PRIVACY_HELP_PRESSED, 0, 0,
                             IDB_PRIVACY_HELP_MASK, 0, 0, 0);
        // TRUE leaves the initial focus to Windows.
        return TRUE;
    });
}

// Creates the tool tip window before anything is attached, because AttachToolTip uses m_pToolTip
// without testing it.
void CPrivacyCleanerDlg::InsertToolTips()
{
    Guarded({L"CPrivacyCleanerDlg::InsertToolTips"}, [&] {
        m_pToolTip = new CToolTipCtrlEx;
        m_pToolTip->Create(this);
        AttachToolTip(&m_helpButton, IDS_PRIVACY_HELP_TIP);
        m_pToolTip->Activate(TRUE);
    });
}

// The text is cut at 260 characters, leaving room for the terminating null. The buffer starts
// zeroed, so a string that cannot be loaded gives an empty tip text.
void CPrivacyCleanerDlg::AttachToolTip(CWnd* control, UINT stringId)
{
    Guarded({L"CPrivacyCleanerDlg::AttachToolTip"}, [&] {
        wchar_t text[261] = {};
        ::LoadStringW(::GetModuleHandleW(nullptr), stringId, text, 261);
        m_pToolTip->AddTool(control, text);
    });
}

// Builds the tabs in a fixed order: the container's window, then the pages and buttons that are
// its children, then its position and settings, and InitTabs last. FALSE means that a window could
// not be created or an exception occurred.
BOOL CPrivacyCleanerDlg::InitTabDialog()
{
    return Guarded({L"CPrivacyCleanerDlg::InitTabDialog()"}, FALSE, [&] {
        // Stored in the member before Create is tried, so the destructor frees it even when
        // creation fails.
        m_pTabDialog = new CTabDialog(IDD_PRIVACY_TAB_CONTAINER, this);
        if (!m_pTabDialog->Create(IDD_PRIVACY_TAB_CONTAINER, this))
            return FALSE;
        if (!AddPagesToTabDialog())
            return FALSE;
        CRect client;
        GetClientRect(&client);
        // Above 84 DPI the container is only moved to (12, 66) and keeps its size. Otherwise it is
        // sized from the client area: 640 by 500 gives 620 by 350.
        if (CCPUInfo().GetDpiValue() > 84)
            m_pTabDialog->SetWindowPos(nullptr, 12, 66, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        else
            m_pTabDialog->SetWindowPos(nullptr, 12, 66, client.Width() - 20, client.Height() - 150,
                                       SWP_NOZORDER | SWP_SHOWWINDOW);
        // The layout and the help flags are set before InitTabs, so they are in place when it
        // runs.
        m_pTabDialog->m_nTabLayout = CTabDialog::kPrivacyCleanerLayout;
        m_pTabDialog->m_bRegistryCleanerHelp = FALSE;
        m_pTabDialog->m_bPrivacyCleanerHelp = TRUE;
        m_pTabDialog->InitTabs();
        return TRUE;
    });
}

// Creates a button and a page for each row and registers them with the container as a pair. The
// container's window must exist already, since it is the parent of both.
BOOL CPrivacyCleanerDlg::AddPagesToTabDialog()
{
    return Guarded({L"CPrivacyCleanerDlg::AddPagesToTabDialog()"}, FALSE, [&] {
        const PrivacyFonts& fonts = SharedPrivacyFonts();
        for (int row = 0; row < 5; ++row) {
            const TabRow& tab = kTabRows[row];
            auto* button = new CxSkinButton;
            // Kept in the array at once, so that a later failure in this row does not lose the
            // button.
            m_pTabButtons[row] = button;
            button->Create(tab.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE,
                           CRect(11, 3, 133, 18), m_pTabDialog, tab.buttonId);
            // Plain drawing: the button takes the size of its pictures.
            button->SetSkin(tab.normal, tab.pressed, tab.pressed, tab.pressed, tab.pressed, kTabButtonMask, 0);
            button->SetCaptionBelow(TRUE);
            button->SetFont(fonts.size17.get());
            button->SetTextColor(kTabCaptionColor);
            // The typed member serves the page accessors and the destructor, while page lets the
            // common code below treat all five alike.
            CDialog* page = nullptr;
            switch (row) {
            case 0: page = m_pWindowsPage = new CWindowsPage(m_pTabDialog); break;
            case 1: page = m_pStartPage = new CStartPage(m_pTabDialog); break;
            case 2: page = m_pBrowserPage = new CBrowserPage(m_pTabDialog); break;
            case 3: page = m_pMessangerPage = new CMessangerPage(m_pTabDialog); break;
            default: page = m_pSecureDeletePage = new CSecureDeletePage(m_pTabDialog); break;
            }
            // A failure ends the loop at this row. Earlier rows stay registered, and the
            // destructor frees what was made so far.
            if (!page->Create(tab.templateId, m_pTabDialog))
                return FALSE;
            m_pTabDialog->AddPage(page, button, tab.toolTip);
        }
        return TRUE;
    });
}

// Ends the modal loop with 1, the value of IDOK.
void CPrivacyCleanerDlg::OnBnClickedBtnClose()
{
    Guarded({L"CPrivacyCleanerDlg::OnBnClickedBtnClose()"}, [&] { EndDialog(1); });
}

void CPrivacyCleanerDlg::OnBnClickedButtonMinimize()
{
    Guarded({L"CPrivacyCleanerDlg::OnBnClickedButtonMinimize()"}, [&] { ShowWindow(SW_MINIMIZE); });
}

void CPrivacyCleanerDlg::OnBnClickedBtnHelp()
{
    Guarded({L" CPrivacyCleanerDlg::OnBnClickedBtnHelp"}, [&] {
        const bool windows2000 = CCPUInfo().GetOSVerTag() == CString(L"Windows 2000");
        // Windows 2000 always gets topic 4002. Elsewhere the topic is the one the tab container
        // holds at that moment, or 0 when there is no container. It is stored before the help
        // opens, so LastHelpContext reports it.
        m_nLastHelpContext = windows2000 ? 4002 : (m_pTabDialog ? m_pTabDialog->m_nHelpContextID : 0);
        OpenHelpTopic(m_hWnd, m_nLastHelpContext);
    });
}

BOOL CPrivacyCleanerDlg::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CPrivacyCleanerDlg::PreTranslateMessage"}, FALSE, [&] {
        // The shared key handling goes first and can call the help handler. When it reports the
        // message as handled, the || skips the base class and the message goes no further.
        return pagelook::HandleWindowKey(m_pToolTip, msg, [&] { OnBnClickedBtnHelp(); }) || CDialog::PreTranslateMessage(msg);
    });
}

HBRUSH CPrivacyCleanerDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return Guarded({L"CPrivacyCleanerDlg::OnCtlColor()"}, (HBRUSH) nullptr, [&] {
        // The base class runs for every control, and its brush stands for all but the title
        // (1089). The title gets the transparent brush instead, so that the painted background can
        // show behind its text.
        HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
        return wnd && wnd->GetDlgCtrlID() == 1089 ? TransparentControlBrush(*dc) : brush;
    });
}

// Draws the same gradient and caption band as OnPaint. Returning FALSE tells Windows that the
// background still counts as not erased, and the WM_PAINT that follows draws it again.
BOOL CPrivacyCleanerDlg::OnEraseBkgnd(CDC* dc)
{
    m_pDlgBitmaps->DoGradientFill(dc, 1);
    m_pDlgBitmaps->PaintCaptionBand(dc, IDB_PRIVACY_BAND, m_pTabDialog);
    return FALSE;
}

void CPrivacyCleanerDlg::OnPaint()
{
    // Constructing the CPaintDC also validates the window's invalid area; without it Windows would
    // keep sending WM_PAINT.
    CPaintDC dc(this);
    m_pDlgBitmaps->DoGradientFill(&dc, 1);
    m_pDlgBitmaps->PaintCaptionBand(&dc, IDB_PRIVACY_BAND, m_pTabDialog);
    AdjustControls(&dc);
}

// Runs on every paint, so the controls follow the client area's current size without a separate
// size handler.
void CPrivacyCleanerDlg::AdjustControls(CDC*)
{
    Guarded({L"CPrivacyCleanerDlg::AdjustControls()"}, [&] {
        m_pDlgBitmaps->OnSize();
        CRect client;
        GetClientRect(&client);
        // With SWP_NOSIZE the zero widths and heights below are ignored: the controls move but
        // keep their size.
        const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        CDeferWindowPos batch(6);
        batch.Move(&m_title, nullptr, client.left + 20, client.top + 5, 0, 0, keep);
        batch.Move(&m_bitmapStatic, nullptr, client.left + 20, client.top + 40, 0, 0, keep);
        // The three caption buttons are measured from the right edge, 20 pixels apart. In a client
        // area 640 wide, close is at 615, minimise at 595 and help at 575.
        batch.Move(&m_closeButton, nullptr, client.right - 25, client.top + 8, 0, 0, keep);
        batch.Move(&m_minimizeButton, nullptr, client.right - 45, client.top + 8, 0, 0, keep);
        batch.Move(&m_helpButton, nullptr, client.right - 65, client.top + 8, 0, 0, keep);
    });
}
