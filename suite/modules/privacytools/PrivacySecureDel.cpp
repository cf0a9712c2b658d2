/*
 * Runs the secure delete page, where the person unlocks the drive list, ticks drives and starts a
 * wipe. Start gathers the ticked drives and hands them to a CSecureDeleteRun, which works through
 * three members of the page: the stop flag, the status line that keeps the latest status text, and
 * the box that waits for the wipe's end. That status text is shared: the waiting box is opened
 * with it and the closing message shows it. The stop flag is raised from outside through
 * SetStopFlag and cleared when the next run begins.
 */
#include "suite/modules/privacytools/PrivacySecureDel.h"
#include "suite/modules/privacytools/PrivacyToolsIds.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "classlib/DataExchange.h"

namespace suite {

SUITE_MODULE_PAGE(ID_PAGE_SECURE_DELETE, CPrivacySecureDel);

namespace {

// OnCtlColor draws these texts without a background of their own. A text control that is not
// listed here gets the white background instead.
constexpr UINT kTransparentTexts[] = {IDC_PAGE_TITLE_STATIC, IDC_SECURE_DELETE_HEADING, IDC_SECURE_DELETE_INFO,
                                      IDC_SECURE_DELETE_INFO2, IDC_SECURE_DELETE_ENABLE_LABEL,
                                      IDC_SECURE_DELETE_LIST_LABEL};
} // namespace

BEGIN_MESSAGE_MAP(CPrivacySecureDel, CModulePage)
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_SECURE_DELETE_START, &CPrivacySecureDel::OnBnClickedStart)
    ON_BN_CLICKED(IDC_SECURE_DELETE_ENABLE, &CPrivacySecureDel::OnBnClickedEnable)
END_MESSAGE_MAP()

CPrivacySecureDel::~CPrivacySecureDel()
{
    // The window is destroyed while the page and its control members still exist; in a base class
    // destructor they would already be gone.
    if (m_hWnd)
        DestroyWindow();
}

void CPrivacySecureDel::SetStopFlag(bool stop)
{
    // Passing false does nothing: a request that has been made stays until ShredderDetectedData
    // clears it for a new run.
    if (stop)
        m_stop.Request();
}

BOOL CPrivacySecureDel::CreatePage(CWnd* view) { return Create(ID_PAGE_SECURE_DELETE, view); }

void CPrivacySecureDel::DoDataExchange(CDataExchange* dx)
{
    CModulePage::DoDataExchange(dx);
    DDX_Control(dx, IDC_PAGE_TITLE_STATIC, m_title);
    DDX_Control(dx, IDC_SECURE_DELETE_HEADING, m_heading);
    DDX_Control(dx, IDC_SECURE_DELETE_INFO, m_info);
    DDX_Control(dx, IDC_SECURE_DELETE_INFO2, m_info2);
    DDX_Control(dx, IDC_SECURE_DELETE_ENABLE, m_enable);
    DDX_Control(dx, IDC_SECURE_DELETE_ENABLE_LABEL, m_enableLabel);
    DDX_Control(dx, IDC_SECURE_DELETE_LIST_LABEL, m_listLabel);
    DDX_Control(dx, IDC_SECURE_DELETE_DRIVES, m_drives);
    DDX_Control(dx, IDC_SECURE_DELETE_START, m_start);
}

BOOL CPrivacySecureDel::OnInitDialog()
{
    CModulePage::OnInitDialog();
    SuiteGuarded({L"CPrivacySecureDel::OnInitDialog"}, [&] {
        m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
        const SuiteUiContext& context = UiContext();
        m_start.SetSkin(context.resourceLibrary, 542, 543, 543, 548, 547, 680);
        const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
        m_start.SetTextColors(context.Colour(SuiteColour::InnerUiButtonTextAdt), over, over);
        m_title.SetTextColor(context.Colour(SuiteColour::TitleColor));
        m_heading.SetTextColor(context.Colour(SuiteColour::HeaderText));
        for (CColorStatic* text : {&m_info, &m_info2, &m_enableLabel, &m_listLabel})
            text->SetTextColor(context.Colour(SuiteColour::SubHeaderText));
        m_drives.InitList(false);
        m_drives.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
        // The list and the Start button begin locked; OnBnClickedEnable unlocks both together when
        // the box is ticked.
        m_drives.EnableWindow(FALSE);
        m_start.EnableWindow(FALSE);
    });
    return TRUE;
}

void CPrivacySecureDel::RefreshStrings()
{
    SuiteGuarded({L"CPrivacySecureDel::RefreshStrings"}, [&] {
        const CArdentisDLLApp& app = TheArdentisApp();
        // Sent only when the font exists, because WM_SETFONT with a null handle would switch the
        // controls to the system font.
        if (HFONT font = UiContext().boldDialogFont) {
            m_title.SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
            m_start.SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
        }
        const struct {
            UINT id;
            const wchar_t* key;
        } texts[] = {{IDC_PAGE_TITLE_STATIC, L"IDS_SECURE_DELETE"},
                     {IDC_SECURE_DELETE_INFO, L"IDS_SECURE_DELETE_INFO"},
                     {IDC_SECURE_DELETE_INFO2, L"IDS_SECURE_DELETE_INFO2"},
                     {IDC_SECURE_DELETE_ENABLE_LABEL, L"IDS_SECURE_DELETE_ENABLE"},
                     {IDC_SECURE_DELETE_LIST_LABEL, L"IDS_SECURE_DELETE_DRIVE_LIST"},
                     {IDC_SECURE_DELETE_HEADING, L"IDS_SECURE_DELETE_TITLE"},
                     {IDC_SECURE_DELETE_START, L"IDS_BTN_START_EN"}};
        for (const auto& text : texts)
            ::SetDlgItemTextW(m_hWnd, text.id, app.GetString(text.key).c_str());
    });
}

HBRUSH CPrivacySecureDel::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The base runs first so that the colours and mode set below on the same device context have
    // the last word. Its brush is not used.
    HBRUSH brush = CModulePage::OnCtlColor(dc, wnd, ctlColor);
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    for (UINT transparent : kTransparentTexts)
        if (id == static_cast<int>(transparent)) {
            ::SetBkMode(dc->m_hDC, TRANSPARENT);
            // With a null brush nothing is filled behind the text, so what the parent has painted
            // there shows through.
            return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        }
    (void)brush;
    ::SetBkColor(dc->m_hDC, RGB(255, 255, 255));
    return static_cast<HBRUSH>(m_whiteBrush.m_hObject);
}

void CPrivacySecureDel::OnBnClickedEnable()
{
    const BOOL enabled = m_enable.GetCheck() == BST_CHECKED;
    m_drives.EnableWindow(enabled);
    m_start.EnableWindow(enabled);
}

std::vector<std::wstring> CPrivacySecureDel::CheckedDrives() const
{
    std::vector<std::wstring> drives;
    // The item data of a row holds its drive letter as a character, so a ticked row with 'D' gives
    // "D:". The list ends at 26 names, one for each possible letter.
    for (int row = 0; row < m_drives.GetItemCount() && drives.size() < 26; ++row)
        if (m_drives.GetCheck(row))
            drives.push_back(std::wstring(1, static_cast<wchar_t>(m_drives.GetItemData(row))) + L":");
    return drives;
}

void CPrivacySecureDel::OnBnClickedStart()
{
    SuiteGuarded({L"CPrivacySecureDel::OnBnClickedStart"}, [&] {
        // #32770 is the window class of standard dialogs. The search covers top-level windows of
        // other processes too, so a dialog with this title from another running copy also blocks
        // the start.
        if (::FindWindowW(L"#32770", kWipeInProgressTitle)) {
            CMessageBox box(this);
            box.m_strMessage = kWipeInProgressTitle;
            box.DoModal();
            return;
        }
        const std::vector<std::wstring> names = CheckedDrives();
        if (names.empty()) {
            CMessageBox box(this);
            box.m_strMessage = TheArdentisApp().GetString(L"IDS_SHRED_DRIVE_MSG").c_str();
            box.DoModal();
            return;
        }
        // Waiting for a wipe can run a modal box that dispatches messages, so the button is locked
        // against a second start. Afterwards it follows the Enable box as it stands then, not as
        // it stood at the click.
        m_start.EnableWindow(FALSE);
        ShredderDetectedData(names);
        m_start.EnableWindow(m_enable.GetCheck() == BST_CHECKED);
    });
}

void CPrivacySecureDel::ShredderDetectedData(const std::vector<std::wstring>& names)
{
    // Leftovers of the last run are removed first: an old stop request would reach the new run,
    // and an old text could appear as its result.
    m_stop.Clear();
    m_statusLine.m_text.clear();
    CSecureDeleteRun run(m_stop, m_statusLine, m_wipeBox);
    const SecureDeleteOutcome outcome = run.Run(names, m_enable.GetCheck() == BST_CHECKED);
    // A stopped run ends without a message; the other ends show the last status text the run
    // reported.
    if (outcome.end != SecureDeleteOutcome::End::Stopped)
        ShowSystemBox(m_statusLine.m_text);
}

void CPrivacySecureDel::CStatusLine::ShowRunText(RunLine line, const CString& text)
{
    // Other kinds of line are dropped, and each status replaces the one before, so the final
    // status is what remains for the closing message.
    if (line == RunLine::Status)
        m_text = text.GetString();
}

void CPrivacySecureDel::CWipeBox::WaitForEnd(const std::function<bool()>& ended)
{
    // The box waits for the wipe's end over the disabled frame; without it, the run waits alone.
    CWipeProgressDlg box(m_page.m_statusLine.m_text, ended, CWnd::FromHandle(m_page.FrameWindow()));
    // DoModal gives -1 when the box could not be created. Polling the same condition then keeps
    // the run from going on before the wipe has ended.
    if (box.DoModal() == -1)
        PollingWipeWaiter().WaitForEnd(ended);
}

void CPrivacySecureDel::ShowSystemBox(const std::wstring& text) const
{
    ::MessageBoxW(FrameWindow(), text.c_str(), TheArdentisApp().GetString(L"IDS_SECURE_DELETE").c_str(), MB_OK);
}

HWND CPrivacySecureDel::FrameWindow() const
{
    // The page is a child window, so message boxes take its top-level window as owner, which
    // disables the whole frame while they are open. The page itself is the fallback.
    HWND frame = ::GetAncestor(m_hWnd, GA_ROOT);
    return frame ? frame : m_hWnd;
}

} // namespace suite
