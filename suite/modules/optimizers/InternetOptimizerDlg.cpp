/*
 * Shows the internet options as a list of ticked rows and has the scanner apply them or roll them
 * back. A button click copies the ticks and hands them to m_run, which sends the request through
 * the application and calls back to start the progress bar. Scanner records go to the same object,
 * whose end callback stops the timer, fills or empties the bar and, after a change, updates the
 * rows' state images. A row's number is its option's index throughout, so rows must stay in the
 * order of kInternetOptions.
 */
#include "suite/modules/optimizers/InternetOptimizerDlg.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/foundation/SystemInfo.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/optimizers/ChildRect.h"
#include "suite/modules/optimizers/OptimizerIds.h"
#include <commctrl.h>
#include <string>

namespace suite {

namespace {

constexpr UINT_PTR kProgressTimer = IDC_NET_PROGRESS;
// Not a multiple of the step of 8, which OnTimer depends on.
constexpr int kProgressEnd = 90;

// Text of nothing but blanks gives an empty string. For " Go " the first kept character is at 1
// and the last at 2, so 2 - 1 + 1 = 2 characters are copied.
std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

} // namespace

BEGIN_MESSAGE_MAP(CInternetOptimizerDlg, CModulePage)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_NET_OPTIMIZE, &CInternetOptimizerDlg::OnBnClickedOptimize)
    ON_BN_CLICKED(IDC_NET_ROLL_BACK, &CInternetOptimizerDlg::OnBnClickedRollBack)
    ON_BN_CLICKED(IDC_NET_SELECT_ALL, &CInternetOptimizerDlg::OnBnClickedSelectAll)
END_MESSAGE_MAP()

SUITE_MODULE_PAGE(ID_PAGE_INTERNET, CInternetOptimizerDlg);

// The run knows the page only through these callbacks. Two of them hold this, so the run must not
// outlive the page.
CInternetOptimizerDlg::CInternetOptimizerDlg()
    : m_run([](const void* payload, size_t size) { return TheArdentisApp().SendToScanner(payload, size); },
            [](const wchar_t* key) { return TheArdentisApp().GetString(key); },
            CCPUInfo().GetProdInstallPath() + L"InternetOptimizer.ini", m_stop, m_runMessages,
            CInternetSettingsRun::Events{[this] { StartProgress(); }, [this](const InternetRunEnd& end) { RunEnded(end); }})
{
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
}

// The window is destroyed here, while the object is still whole and its handlers can run. The
// brush goes afterwards, because OnCtlColor lends it to the window.
CInternetOptimizerDlg::~CInternetOptimizerDlg()
{
    if (m_hWnd)
        DestroyWindow();
    if (m_whiteBrush)
        ::DeleteObject(m_whiteBrush);
}

BOOL CInternetOptimizerDlg::CreatePage(CWnd* view) { return Create(IDD_INTERNET_OPTIMIZER, view); }

BOOL CInternetOptimizerDlg::OnInitDialog()
{
    CModulePage::OnInitDialog();
    return SuiteGuarded({L"CInternetOptimizerDlg::OnInitDialog"}, TRUE, [&] {
        const SuiteUiContext& context = UiContext();
        m_images.Create(20, 20, ILC_COLOR24, 0, 10);
        // This order gives the images indexes 0, 1 and 2, and the state constants used by
        // RefreshImages must agree with it. ImageList_Add copies the bitmap, so each one is
        // deleted at once.
        for (const UINT id : {IDB_NET_STATE_UNREAD, IDB_NET_STATE_APPLIED, IDB_NET_STATE_NOT_APPLIED}) {
            HBITMAP bitmap = ::LoadBitmapW(context.ownModule, MAKEINTRESOURCEW(id));
            ImageList_Add(m_images.GetSafeHandle(), bitmap, nullptr);
            ::DeleteObject(bitmap);
        }
        const COLORREF text = context.Colour(SuiteColour::InnerUiButtonTextAdt);
        const COLORREF over = context.Colour(SuiteColour::InnerUiButtonOverTextAdt);
        m_optimize.SubclassDlgItem(IDC_NET_OPTIMIZE, this);
        m_optimize.SetSkin(context.resourceLibrary, 542, 543, 543, 548, 547, 680);
        m_optimize.SetTextColors(text, over, over);
        m_rollBack.SubclassDlgItem(IDC_NET_ROLL_BACK, this);
        m_rollBack.SetSkin(context.resourceLibrary, 145, 149, 149, 146, 147, 148);
        m_rollBack.SetTextColors(text, over, over);

        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        const RECT listRect{client.left + 25, client.top + 48, client.right - 20, client.bottom - 130};
        m_list.Create(this, listRect);
        m_list.SetImageList(&m_images);
        m_list.ModifyStyle(WS_BORDER, 0);
        m_list.SetExtendedStyle();
        // Comes after the list is created, since RefreshStrings does nothing without one.
        RefreshStrings();
        return TRUE;
    });
}

void CInternetOptimizerDlg::RefreshStrings()
{
    SuiteGuarded({L"CInternetOptimizerDlg::RefreshStrings"}, [&] {
        const CArdentisDLLApp& app = TheArdentisApp();
        if (!m_list.m_hWnd)
            return;
        // The rows are rebuilt in the current language, so their ticks are set anew from the
        // Select all box and not carried over row by row.
        m_list.DeleteAllItems();
        const int all = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_NET_SELECT_ALL, BM_GETCHECK, 0, 0));
        for (const InternetOption& option : kInternetOptions) {
            const std::wstring item = L"<font color=#820000><b>" + app.GetString(option.titleKey) + L"</b></font><br>" +
                                      app.GetString(option.infoKey) + L" ";
            const int index = m_list.InsertItem(item.c_str());
            if (index >= 0)
                m_list.SetItemCheck(index, all == BST_CHECKED);
        }
        if (HFONT font = UiContext().boldDialogFont)
            for (const int id : {int(IDC_PAGE_TITLE_STATIC), IDC_NET_OPTIMIZE, IDC_NET_ROLL_BACK})
                ::SendDlgItemMessageW(m_hWnd, id, WM_SETFONT, (WPARAM)font, TRUE);
        SetDlgItemText(IDC_PAGE_TITLE_STATIC, app.GetString(L"IDS_INTERNET_OPTIMIZER_TITLE").c_str());
        SetDlgItemText(IDC_NET_OPTIMIZE, Trimmed(app.GetString(L"IDS_OPTIMIZE_BTN")).c_str());
        SetDlgItemText(IDC_NET_SELECT_ALL, app.GetString(L"IDS_SELECTALL_EN").c_str());
        SetDlgItemText(IDC_NET_ROLL_BACK, app.GetString(L"IDS_ROLLBACK_BTN").c_str());
    });
}

void CInternetOptimizerDlg::PlaceControls(HDWP& batch, const RECT& client)
{
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    // In a client area of 600 by 400 at the origin the list spans 25 to 575 across and 40 to 310
    // down. The buttons then start at 320, with the progress bar below them.
    const RECT list{L + 25, T + 40, R - 25, B - 130 + T + 40};
    Place(batch, CHTMLListCtrl::kControlId, list.left, list.top, list.right - list.left, list.bottom - list.top);
    // The present sizes are read so that the buttons only move; the progress bar keeps just its
    // height.
    const RECT selectAll = ChildRect(m_hWnd, IDC_NET_SELECT_ALL), optimize = ChildRect(m_hWnd, IDC_NET_OPTIMIZE),
               rollBack = ChildRect(m_hWnd, IDC_NET_ROLL_BACK), progress = ChildRect(m_hWnd, IDC_NET_PROGRESS);
    const int buttonsTop = list.bottom + 10;
    Place(batch, IDC_NET_SELECT_ALL, list.left, buttonsTop, selectAll.right - selectAll.left,
          selectAll.bottom - selectAll.top);
    const int optimizeWidth = optimize.right - optimize.left, rollBackWidth = rollBack.right - rollBack.left;
    Place(batch, IDC_NET_OPTIMIZE, list.right - optimizeWidth, buttonsTop, optimizeWidth,
          optimize.bottom - optimize.top);
    // Placed from the right, 10 pixels before Optimize: with a list edge at 575 and both buttons
    // 100 wide, Optimize starts at 475 and this one at 365.
    Place(batch, IDC_NET_ROLL_BACK, list.right - optimizeWidth - 10 - rollBackWidth, buttonsTop, rollBackWidth,
          rollBack.bottom - rollBack.top);
    Place(batch, IDC_NET_PROGRESS, L + 25, buttonsTop + (optimize.bottom - optimize.top) + 10, R - 50,
          progress.bottom - progress.top);
}

void CInternetOptimizerDlg::OnBnClickedOptimize() { SendRequest(kOptimizeNetwork); }

void CInternetOptimizerDlg::OnBnClickedRollBack() { SendRequest(kRollBackNetwork); }

// m_stop is the flag the run was given at construction, so setting it here reaches a run in
// progress.
void CInternetOptimizerDlg::SetStopFlag(bool stop)
{
    if (stop)
        m_stop.Request();
    else
        m_stop.Clear();
}

void CInternetOptimizerDlg::SendRequest(int32_t request)
{
    bool checked[kInternetOptionCount] = {};
    for (int item = 0; item < kInternetOptionCount; ++item)
        checked[item] = m_list.GetItemCheck(item) != 0;
    // The bar takes its first step at once when the request is sent; any other outcome adds none
    // here.
    if (m_run.Begin(request, checked) == CInternetSettingsRun::Start::Sent)
        ::SendDlgItemMessageW(m_hWnd, IDC_NET_PROGRESS, PBM_STEPIT, 0, 0);
}

void CInternetOptimizerDlg::StartProgress()
{
    HWND progress = ::GetDlgItem(m_hWnd, IDC_NET_PROGRESS);
    ::SendMessageW(progress, PBM_SETRANGE32, 0, kProgressEnd);
    ::SendMessageW(progress, PBM_SETPOS, 0, 0);
    ::SendMessageW(progress, PBM_SETSTEP, 8, 0);
    // Ticks every 50 ms until OnTimer finds the bar at its end or RunEnded kills the timer.
    SetTimer(kProgressTimer, 50, nullptr);
}

void CInternetOptimizerDlg::OnTimer(UINT_PTR id)
{
    if (id != kProgressTimer)
        return;
    HWND progress = ::GetDlgItem(m_hWnd, IDC_NET_PROGRESS);
    const int position = static_cast<int>(::SendMessageW(progress, PBM_GETPOS, 0, 0));
    // Steps of 8 from 0 go up to 88, and 88 + 8 = 96 passes 90, so the bar returns to 0 and steps
    // to 8. The timer alone thus never lands on 90; RunEnded puts the bar there, and a tick still
    // queued by then stops here without moving it.
    if (position == kProgressEnd) {
        KillTimer(kProgressTimer);
        return;
    }
    // The bar starts again once it passes its end.
    if (position + 8 > kProgressEnd)
        ::SendMessageW(progress, PBM_SETPOS, 0, 0);
    ::SendMessageW(progress, PBM_STEPIT, 0, 0);
}

void CInternetOptimizerDlg::OnScannerRecord(const BYTE* bytes) { m_run.OnRecord(bytes); }

void CInternetOptimizerDlg::RunEnded(const InternetRunEnd& end)
{
    // Stopped before the final position is set, so the timer makes no new ticks to move the bar
    // on.
    KillTimer(kProgressTimer);
    // A request that never reached the scanner leaves the bar empty.
    const bool answered = end.result != InternetRunEnd::Result::NotDelivered;
    ::SendDlgItemMessageW(m_hWnd, IDC_NET_PROGRESS, PBM_SETPOS, answered ? kProgressEnd : 0, 0);
    if (end.result == InternetRunEnd::Result::Changed)
        RefreshImages(end.applied);
}

void CInternetOptimizerDlg::RefreshImages(const std::array<bool, kInternetOptionCount>& applied)
{
    // Rows without a tick keep the image they had. The ticks are read now, at the end of the run,
    // not taken from the request.
    for (int item = 0; item < kInternetOptionCount; ++item)
        if (m_list.GetItemCheck(item))
            m_list.SetItemImage(item, applied[item] ? kStateApplied : kStateNotApplied);
    ::SendDlgItemMessageW(m_hWnd, IDC_NET_SELECT_ALL, BM_SETCHECK, BST_UNCHECKED, 0);
    m_list.Invalidate(FALSE);
}

void CInternetOptimizerDlg::OnBnClickedSelectAll()
{
    const bool all = ::SendDlgItemMessageW(m_hWnd, IDC_NET_SELECT_ALL, BM_GETCHECK, 0, 0) == BST_CHECKED;
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        m_list.SetItemCheck(item, all ? 1 : 0);
    m_list.Invalidate(FALSE);
}

void CInternetOptimizerDlg::UpdateSelectAll()
{
    // Starts false for an empty list, so the box is not ticked when there are no rows.
    bool all = m_list.GetItemCount() > 0;
    for (int item = 0; item < m_list.GetItemCount(); ++item)
        all &= m_list.GetItemCheck(item) != 0;
    ::SendDlgItemMessageW(m_hWnd, IDC_NET_SELECT_ALL, BM_SETCHECK, all ? BST_CHECKED : BST_UNCHECKED, 0);
}

BOOL CInternetOptimizerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == CHTMLListCtrl::kControlId && header->code == HTMLLIST_CHECKCHANGED) {
        const auto* notice = reinterpret_cast<const HTMLLIST_NOTIFY*>(lParam);
        // The new tick is stored before UpdateSelectAll reads the rows. A row number out of range
        // is ignored, but the box is still brought up to date.
        if (notice->nItemNo >= 0 && notice->nItemNo < kInternetOptionCount)
            m_list.SetItemCheck(notice->nItemNo, notice->bChecked);
        UpdateSelectAll();
        return TRUE;
    }
    return CModulePage::OnNotify(wParam, lParam, result);
}

HBRUSH CInternetOptimizerDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    // A missing control gives id 0 and falls through to the default handling.
    const int id = control ? ::GetDlgCtrlID(control->m_hWnd) : 0;
    if (id == IDC_PAGE_TITLE_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        // The null brush paints nothing, so the page's background shows behind the title.
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    if (id == IDC_NET_SELECT_ALL) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetBkColor(RGB(255, 255, 255));
        // The page keeps ownership of this brush and reuses it for each paint until its
        // destructor.
        return m_whiteBrush;
    }
    (void)kind;
    return (HBRUSH)Default();
}

void CInternetOptimizerDlg::ShowText(const CString& text)
{
    CMessageBox box(this);
    box.m_strMessage = text;
    box.DoModal();
}

} // namespace suite
