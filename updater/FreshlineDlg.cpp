/*
 * Runs the update on a worker thread and shows its lines, progress and end in the window.
 * OnInitDialog posts the start message, OnUpdateNow starts StartFreshline, and that builds a
 * CUpdateRun which is handed this dialog. The worker's changes to the list and buttons go through
 * OnWindowThread, a SendMessage that runs them on the window's thread, so m_bRunning and the
 * progress values change there alone and need no lock. The worker's last call enables the buttons
 * again, and the destructor waits for the thread before the members go.
 */
#include "updater/FreshlineDlg.h"
#include "classlib/DataExchange.h"
#include "classlib/Thread.h"
#include "controls/MessageBox.h"
#include "foundation/HelpFile.h"
#include "foundation/registry/Registry.h"
#include "resources/FreshlineIds.h"
#include "updater/FreshlineAboutDlg.h"
#include "updater/FreshlineApp.h"
#include "updater/FreshlineLog.h"
#include <process.h>
#include <algorithm>

namespace {

// A call of the run's worker, carried out on the window's thread.
constexpr UINT kRunCallMessage = WM_APP + 0x200;
// Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so this ID keeps them zero; it
// also stays below 0xF000, where the system's own commands begin.
constexpr UINT kAboutCommand = 0x0010;
constexpr COLORREF kButtonText = RGB(95, 95, 95);
// What a cell takes beside its text: its margins on both sides.
constexpr int kCellMargins = 12;

// The outer size in pixels, borders included. A size is the same in screen and client coordinates,
// so no conversion is needed.
CSize Size(CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    return r.Size();
}

}  // namespace

BEGIN_MESSAGE_MAP(CFreshlineDlg, CSkinnedDialog)
    ON_MESSAGE(kUpdateNowMessage, &CFreshlineDlg::OnUpdateNow)
    ON_MESSAGE(kShowMessage, &CFreshlineDlg::OnShowWindowMessage)
    ON_MESSAGE(kRunCallMessage, &CFreshlineDlg::OnRunCall)
    ON_MESSAGE(WM_SYSCOMMAND, &CFreshlineDlg::OnSysCommandMessage)
    ON_MESSAGE(WM_QUERYDRAGICON, &CFreshlineDlg::OnQueryDragIconMessage)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_FRESHLINE_CLOSE, &CFreshlineDlg::OnBnClickedBtnClose)
    ON_BN_CLICKED(IDC_FRESHLINE_MINIMISE, &CFreshlineDlg::OnBnClickedBtnMini)
    ON_BN_CLICKED(IDC_FRESHLINE_FINISH, &CFreshlineDlg::OnBnClickedBtnFinish)
    ON_BN_CLICKED(IDC_FRESHLINE_HELP, &CFreshlineDlg::OnBnClickedBtnHelp)
END_MESSAGE_MAP()

CFreshlineDlg::CFreshlineDlg(CWnd* parent)
    : CSkinnedDialog(IDD_FRESHLINE, parent),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_FRESHLINE))),
      m_settings(freshline::ReadUpdateSettings())
{
}

// The worker is owned: it ends before the dialog goes. Once it lets Close
// through it touches the dialog no more, so this wait is short; calls it
// sends meanwhile (a dialog ended some other way) are still answered.
CFreshlineDlg::~CFreshlineDlg()
{
    // Null when no worker was started: the run was not needed, or the thread could not be created.
    if (!m_hWorker) return;
    // A plain wait could deadlock: the worker may be blocked in SendMessage until this thread
    // answers. The wait therefore also wakes for sent messages, and PeekMessage delivers them
    // while PM_NOREMOVE leaves posted ones in the queue.
    while (::MsgWaitForMultipleObjects(1, &m_hWorker, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    ::CloseHandle(m_hWorker);
}

void CFreshlineDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FRESHLINE_CLOSE, m_btnClose);
    DDX_Control(dx, IDC_FRESHLINE_MINIMISE, m_btnMini);
    DDX_Control(dx, IDC_FRESHLINE_HELP, m_btnHelp);
    DDX_Control(dx, IDC_FRESHLINE_FINISH, m_btnFinish);
    DDX_Control(dx, IDC_FRESHLINE_PROGRESS, m_progressText);
    DDX_Control(dx, IDC_FRESHLINE_TITLE, m_title);
    DDX_Control(dx, IDC_FRESHLINE_PRODUCT, m_product);
    DDX_Control(dx, IDC_FRESHLINE_LIST, m_list);
    DDX_Control(dx, IDC_FRESHLINE_LOGO, m_logo);
}

// Called twice: with false while the dialog is set up, and with true by the worker's last call,
// which changes both the skin and the caption.
void CFreshlineDlg::SkinFinishButton(bool finished)
{
    CFreshlineApp& app = FreshlineApp();
    if (finished)
        m_btnFinish.SetSkin(IDB_FRESHLINE_BUTTON, IDB_FRESHLINE_BUTTON_DOWN, IDB_FRESHLINE_BUTTON_DOWN, 0,
                            IDB_FRESHLINE_BUTTON_FOCUS, IDB_FRESHLINE_BUTTON_MASK, 0, 0, 0);
    else
        m_btnFinish.SetSkin(IDB_FRESHLINE_BUTTON, IDB_FRESHLINE_BUTTON_DOWN, IDB_FRESHLINE_BUTTON_DOWN,
                            IDB_FRESHLINE_BUTTON_DOWN, IDB_FRESHLINE_BUTTON_DOWN, IDB_FRESHLINE_BUTTON_MASK, 0, 0, 0);
    m_btnFinish.SetFont(&m_pDlgBitmaps->m_fontHeading);
    m_btnFinish.SetTextColorA(kButtonText, kButtonText, kButtonText);
    CString caption;
    m_pDlgBitmaps->LoadStringFromTable(nullptr, app.m_nLanguageIndex,
                                       finished ? IDS_FRESHLINE_FINISHED : IDS_FRESHLINE_OK, caption);
    m_btnFinish.SetWindowText(caption);
}

BOOL CFreshlineDlg::OnInitDialog()
{
    return freshline::Guarded(L"CFreshlineDlg::OnInitDialog", TRUE, [&] {
        CDialog::OnInitDialog();
        CFreshlineApp& app = FreshlineApp();
        // These rectangles keep the sizes and places of the dialog template. They must be read
        // before the first paint, because AdjustControls moves the controls and computes from
        // these values each time. GetWindowRect gives screen coordinates, hence the conversions.
        m_logo.GetWindowRect(&m_rectLogo);
        ScreenToClient(&m_rectLogo);
        m_list.GetWindowRect(&m_rectList);
        ScreenToClient(&m_rectList);
        m_progressText.GetWindowRect(&m_rectProgress);
        ScreenToClient(&m_rectProgress);

        CString product, tail;
        m_pDlgBitmaps->LoadStringFromTable(nullptr, app.m_nLanguageIndex, IDS_FRESHLINE_PRODUCT, product);
        m_pDlgBitmaps->LoadStringFromTable(nullptr, app.m_nLanguageIndex, IDS_FRESHLINE_TITLE_TAIL, tail);
        m_product.setFont(L"Ms Sans Serif", 12, 8, FALSE, FW_BOLD);
        m_product.SetTextColor(RGB(0, 0, 0));
        m_product.SetWindowText(product);
        const CString title = product + tail;
        m_title.SetFont(app.m_pUIFonts[CFreshlineApp::Size14Bold].get());
        m_title.SetTextColor(RGB(255, 255, 255));
        m_title.SetWindowText(title);
        SetWindowText(title);

        // A logo that fails to load is left out and the set-up goes on. The worker's last call
        // stops it when the run ends.
        if (m_logo.Load(MAKEINTRESOURCEW(IDR_FRESHLINE_LOGO), L"GIF")) m_logo.Draw();
        SkinFinishButton(false);
        m_btnClose.SetSkin(IDB_FRESHLINE_CLOSE, IDB_FRESHLINE_CLOSE, IDB_FRESHLINE_CLOSE_OVER, 0, IDB_FRESHLINE_CLOSE, 0,
                           0, 0, 0);
        m_btnMini.SetSkin(IDB_FRESHLINE_MINIMISE, IDB_FRESHLINE_MINIMISE, IDB_FRESHLINE_MINIMISE_OVER, 0,
                          IDB_FRESHLINE_MINIMISE, 0, 0, 0, 0);
        m_btnHelp.SetSkin(IDB_FRESHLINE_HELP, IDB_FRESHLINE_HELP, IDB_FRESHLINE_HELP, 0, 0, 0, 0, 0, 0);
        for (CxSkinButton* button : {&m_btnClose, &m_btnMini, &m_btnHelp}) button->m_bDrawText = FALSE;
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
        if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE)) {
            ::AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
            ::AppendMenuW(system, MF_STRING, kAboutCommand, L"&About Freshline...");
        }

        m_bHidden = FALSE;
        // Taken before an automatic run shrinks the window to 0 by 0, since OnShowWindowMessage
        // restores the window from it.
        GetWindowRect(&m_rectWindow);
        if (app.m_bAutoRun) {
            m_bHidden = TRUE;
            ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
            ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            ::MoveWindow(m_hWnd, 0, 0, 0, 0, FALSE);
        }
        InitListCtrl();
        // Posted, not called, so the run starts only after this set-up has returned and the list
        // has its columns.
        PostMessage(kUpdateNowMessage, 0, 0);
        return TRUE;
    });
}

void CFreshlineDlg::InitListCtrl()
{
    m_list.InsertColumn(0, L"Downloads", LVCFMT_LEFT, 260);
    m_list.InsertColumn(1, L"Size", LVCFMT_LEFT, 60);
    m_list.InsertColumn(2, L"Progress", LVCFMT_LEFT, 95);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    m_images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 8, 8);
    // Added first, so the icon is image 0 of the list.
    m_images.Add(m_hIcon);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetLinkAddress(m_settings.downloadPage);
}

BOOL CFreshlineDlg::PreTranslateMessage(MSG* msg)
{
    // Swallowed before the dialog can turn Escape into a cancel, whichever control has the focus.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Enter and Alt+F4 end nothing while the run works; afterwards they end the
// program as the buttons do.
void CFreshlineDlg::OnOK()
{
    if (!m_bRunning && m_btnFinish.IsWindowEnabled()) ::PostQuitMessage(0);
}

void CFreshlineDlg::OnCancel()
{
    if (!m_bRunning && m_btnClose.IsWindowEnabled()) ::PostQuitMessage(0);
}

// Starts the worker unless the registry value read below is exactly 1; with 0 or 2 the run goes
// ahead. In the case of 1 no thread exists, the buttons are not disabled, and an automatic run
// ends at once.
LRESULT CFreshlineDlg::OnUpdateNow(WPARAM, LPARAM)
{
    freshline::Guarded(L"CFreshlineDlg::OnUpdateNow", [&] {
        CRegistry registry;
        registry.Set64BitView(TRUE);
        DWORD quarantined = 0;
        registry.Get(L"SOFTWARE\\Veltrix", L"QuarantinedCnt", quarantined);
        if (quarantined == 1) {
            m_list.InsertItem(0, L"No updates available! Your Kel Veltrix is up to date!");
            if (FreshlineApp().m_bAutoRun) PostMessage(WM_QUIT, 0, 0);
            return;
        }
        // Set before the thread exists. The worker's calls are sent messages handled by this same
        // thread, so its last one cannot clear the flag before it is set here.
        m_bRunning = true;
        m_btnFinish.EnableWindow(FALSE);
        m_btnClose.EnableWindow(FALSE);
        // The dialog owns this handle and closes it in its destructor. If it is null, the three
        // changes above are undone, or the window could not be closed by its buttons.
        m_hWorker = AfxBeginOwnedThread(StartFreshline, this);
        if (!m_hWorker) {
            m_bRunning = false;
            m_btnFinish.EnableWindow(TRUE);
            m_btnClose.EnableWindow(TRUE);
        }
    });
    return 0;
}

UINT CFreshlineDlg::StartFreshline(LPVOID parameter)
{
    auto* self = static_cast<CFreshlineDlg*>(parameter);
    ::CoInitialize(nullptr);
    // Kept when Run hands back no result, so a run that breaks off never counts as one that
    // started the installer.
    freshline::RunEnd end = freshline::RunEnd::IndexFailed;
    freshline::Guarded(L"CFreshlineDlg::UpdateNow", [&] {
        // The run lives inside this block and is destroyed before CoUninitialize, so whatever it
        // holds is released while COM is still up on this thread.
        freshline::CUpdateRun run(*self, self->m_settings);
        end = run.Run();
    });
    ::CoUninitialize();
    // What the worker needs of the dialog afterwards is read here, before
    // Close is let through: from then on the dialog may end at any moment.
    bool quit = false;
    // Stays null if the call below is not carried out; then nothing is posted at the end.
    HWND window = nullptr;
    // Capturing locals by reference works because OnWindowThread returns only after the work is
    // done. The program is to end by itself when the installer was started or the window is
    // hidden; otherwise it waits for the user.
    self->OnWindowThread([self, end, &quit, &window] {
        self->m_logo.Stop();
        self->m_bQuitAfterRun = end == freshline::RunEnd::InstallerStarted;
        quit = self->m_bQuitAfterRun || self->m_bHidden;
        window = self->m_hWnd;
        self->SkinFinishButton(true);
        self->m_btnFinish.EnableWindow(TRUE);
        self->m_btnClose.EnableWindow(TRUE);
        // From here Enter and Alt+F4 work again, through OnOK and OnCancel.
        self->m_bRunning = false;
        self->Invalidate();
    });
    // The dialog's destructor waits for this thread, and ExitInstance runs after it, so the 0
    // written there comes after this 1.
    CRegistry registry;
    registry.Set64BitView(TRUE);
    registry.Set(L"SOFTWARE\\Veltrix", L"IsUpdating", 1u);
    // Posted to the window because PostQuitMessage would reach only the worker's own queue. With a
    // null window PostMessage would also go to the calling thread, hence the check.
    if (quit && window) ::PostMessageW(window, WM_QUIT, 0, 0);
    return 0;
}

// Runs work on the window's thread and returns when it has finished. Only the address of work
// travels in lParam, which is enough because the caller is blocked meanwhile. A long piece of work
// therefore holds up the worker and the window alike.
void CFreshlineDlg::OnWindowThread(const std::function<void()>& work)
{
    SendMessage(kRunCallMessage, 0, reinterpret_cast<LPARAM>(&work));
}

LRESULT CFreshlineDlg::OnRunCall(WPARAM, LPARAM lParam)
{
    freshline::Guarded(L"CFreshlineDlg::OnRunCall", [&] { (*reinterpret_cast<const std::function<void()>*>(lParam))(); });
    return 0;
}

// Must run on the window's thread. Row -1 appends: with 3 rows present the new one gets index 3.
// Each cell gets a leading space, which FittedRows counts when it measures. Redrawing is off until
// the three cells are set, so no half-filled row shows.
void CFreshlineDlg::AddToListCtrl(LPCWSTR text, LPCWSTR size, LPCWSTR progress, int row)
{
    if (row == -1) row = m_list.GetItemCount();
    m_list.SetRedraw(FALSE);
    const int index = m_list.InsertItem(row, CString(L" ") + text);
    m_list.SetItemText(index, 1, CString(L" ") + size);
    m_list.SetItemText(index, 2, CString(L" ") + progress);
    m_list.SetRedraw(TRUE);
    m_list.UpdateWindow();
}

// Breaks text at spaces into rows that fit the list, each taking as many words as it can, and
// widens the first column if they need it. At least one row comes back, even for an empty text.
std::vector<CString> CFreshlineDlg::FittedRows(const CString& text)
{
    const auto width = [&](const CString& piece) {
        return static_cast<int>(m_list.SendMessage(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(piece.GetString())));
    };
    CRect client;
    m_list.GetClientRect(&client);
    // The margins are taken off because the measured width covers the text alone: a client width
    // of 415 leaves 403.
    const int room = client.Width() - kCellMargins;
    std::vector<CString> rows;
    CString rest = text;
    while (width(L" " + rest) > room) {
        // Finds the last space whose left part still fits. For "aaa bbb ccc" with room for two
        // words, cut is 7: the row is "aaa bbb", and Mid(8) leaves "ccc", dropping the space.
        // Starting at 1 keeps a row from being empty, so rest shrinks on each pass and the loop
        // ends.
        int cut = -1;
        for (int i = 1; i < rest.GetLength(); ++i)
            if (rest[i] == L' ' && width(L" " + rest.Left(i)) <= room) cut = i;
        // No space gives a part that fits, as with one very long word: the remainder goes out as a
        // single row that is too wide.
        if (cut <= 0) break;
        rows.push_back(rest.Left(cut));
        rest = rest.Mid(cut + 1);
    }
    rows.push_back(rest);
    int widest = 0;
    for (const CString& row : rows) widest = std::max(widest, width(L" " + row) + kCellMargins);
    // The column only grows here, and at most to the client width: from 260, a widest row of 300
    // makes it 300, while 500 in a client area of 415 makes it 415.
    if (widest > m_list.GetColumnWidth(0)) m_list.SetColumnWidth(0, std::min(widest, static_cast<int>(client.Width())));
    return rows;
}

void CFreshlineDlg::AddLine(LPCWSTR text, LPCWSTR size, LPCWSTR progress, bool link)
{
    const CString t(text), s(size), p(progress);
    OnWindowThread([&] {
        if (!link) {
            // A line wider than the list goes on as many rows as it needs.
            const std::vector<CString> rows = FittedRows(t);
            // Size and progress go into the first of the rows only; the continuation rows leave
            // both cells empty.
            for (size_t i = 0; i < rows.size(); ++i) AddToListCtrl(rows[i], i ? L"" : s.GetString(), i ? L"" : p.GetString());
            return;
        }
        m_list.SetColumnWidth(0, LVSCW_AUTOSIZE);
        const int index = m_list.InsertItem(m_list.GetItemCount(), L" " + t, RGB(0, 0, 255), RGB(255, 255, 255));
        m_list.SetHyperLink(index, 0, TRUE);
    });
}

// Columns are 0 for the download, 1 for its size and 2 for its progress. Unlike AddToListCtrl,
// this adds no leading space.
void CFreshlineDlg::SetCell(int row, int column, LPCWSTR text)
{
    const CString t(text);
    OnWindowThread([&] { m_list.SetItemText(row, column, t); });
}

void CFreshlineDlg::ClearLines()
{
    OnWindowThread([&] { m_list.DeleteAllItems(); });
}

// The bar sits in the progress column of row 0, the same cell that SetProgress fills and
// RemoveProgressBar clears.
void CFreshlineDlg::ShowProgressBar()
{
    OnWindowThread([&] { m_list.SetProgress(0, 2, TRUE); });
}

void CFreshlineDlg::RemoveProgressBar()
{
    OnWindowThread([&] { m_list.DeleteProgress(0, 2); });
}

void CFreshlineDlg::SetProgress(int percent, LPCWSTR text)
{
    const CString t(text);
    OnWindowThread([&] {
        m_progressText.SetWindowText(t);
        m_nPercent = percent;
        m_nProgressRow = 0;
        // The text changes at once, the bar when the timer fires. Setting timer 2 again restarts
        // it, so if 41 and 42 arrive before it fires, only 42 is drawn.
        SetTimer(2, 2);
    });
}

// Unlike the calls around it, this does not go through OnWindowThread: the box opens on the
// calling thread, which waits here for the answer.
bool CFreshlineDlg::ConfirmInstall(LPCWSTR message)
{
    CMessageBox box;
    // The box's texts begin with line breaks that set them below its caption band.
    box.m_strMessage = CString(L"\n\n") + message;
    box.m_strCaption = L"Kel Veltrix - Freshline";
    // OK installs; Cancel, like every other end of the box, declines.
    box.SetOkCancel();
    return box.DoModal() == IDOK;
}

void CFreshlineDlg::OnTimer(UINT_PTR id)
{
    if (id != 2) return;
    // Makes the timer a single shot; otherwise the bar would be redrawn at every tick until the
    // next SetProgress.
    KillTimer(2);
    m_list.SetRedraw(FALSE);
    m_list.UpdateProgress(m_nProgressRow, 2, m_nPercent, L"");
    m_list.SetRedraw(TRUE);
    m_list.UpdateWindow();
}

// Answers a second updater's message by bringing back the window, also one an automatic run has
// hidden, at the place and size kept in m_rectWindow.
LRESULT CFreshlineDlg::OnShowWindowMessage(WPARAM, LPARAM)
{
    ModifyStyleEx(0, WS_EX_APPWINDOW | WS_EX_TOOLWINDOW);
    ::MoveWindow(m_hWnd, m_rectWindow.left, m_rectWindow.top, m_rectWindow.Width(), m_rectWindow.Height(), TRUE);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_rectWindow.left, m_rectWindow.top, m_rectWindow.Width(),
                   m_rectWindow.Height(), SWP_SHOWWINDOW);
    ShowWindow(SW_RESTORE);
    return 0;
}

LRESULT CFreshlineDlg::OnSysCommandMessage(WPARAM wParam, LPARAM lParam)
{
    // The mask drops the bits Windows uses itself: 0x0013 also counts as 0x0010. Every other
    // command goes on to the default handling, without which moving and closing from the system
    // menu would stop working.
    if ((wParam & 0xFFF0) == kAboutCommand) {
        CAboutDlg about(this);
        about.DoModal();
        return 0;
    }
    return DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
}

HBRUSH CFreshlineDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    // These two stand on the gradient: the hollow brush paints nothing, so it shows through behind
    // their text.
    if (id == IDC_FRESHLINE_TITLE || id == IDC_FRESHLINE_PRODUCT) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    if (id == IDC_FRESHLINE_PROGRESS) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetBkColor(RGB(255, 255, 255));
    }
    return brush;
}

BOOL CFreshlineDlg::OnEraseBkgnd(CDC* dc)
{
    freshline::Guarded(L"CFreshlineDlg::OnEraseBkgnd", [&] { m_pDlgBitmaps->DoGradientFill(dc, 1); });
    // FALSE leaves the window marked as still to be erased; OnPaint draws the same gradient over
    // the whole again.
    return FALSE;
}

void CFreshlineDlg::OnPaint()
{
    freshline::Guarded(L"CFreshlineDlg::OnPaint", [&] {
        // Its BeginPaint validates the window; without it Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        m_pDlgBitmaps->DoGradientFill(&dc, 1);
        m_pDlgBitmaps->OnSize();
        AdjustControls();
    });
}

// Runs at every paint and places the controls from the client area, the current heights of title
// and product, and the template rectangles kept by OnInitDialog.
void CFreshlineDlg::AdjustControls()
{
    CRect c;
    GetClientRect(&c);
    const int h1014 = Size(m_title).cy, h1025 = Size(m_product).cy;
    const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    {
        CDeferWindowPos batch(4);
        batch.Move(&m_title, nullptr, c.left + 20, c.top + 7, 0, 0, keep);
        batch.Move(&m_btnClose, nullptr, c.right - Size(m_btnClose).cx - 7, c.top + 5, 0, 0, keep);
        // With a client area 600 wide and both buttons 20 wide, Close starts at 600 - 20 - 7 = 573
        // and Minimise at 600 - 40 - 9 = 551, which leaves 2 between them.
        batch.Move(&m_btnMini, nullptr, c.right - Size(m_btnClose).cx - Size(m_btnMini).cx - 9, c.top + 5, 0, 0, keep);
        const int listBottom = c.top + h1014 + h1025 + 40 + m_rectList.Height();
        // The right edge of the progress text: the list's left edge plus that text's width. The
        // button goes 8 to the right of it, level with its top, 14 below the list.
        const int boxRight = c.right - m_rectList.Width() - 20 + m_rectProgress.Width();
        batch.Move(&m_btnFinish, nullptr, boxRight + 8, listBottom + 14, 0, 0, keep);
        batch.End();
    }
    const auto place = [](CWnd& control, int x, int y, int w, int h) {
        CRect now;
        control.GetWindowRect(&now);
        control.GetParent()->ScreenToClient(&now);
        // Moves a control only if its rectangle differs. MoveWindow repaints, and as this runs
        // inside OnPaint, an unconditional move could set off one paint after another.
        if (now.left != x || now.top != y || now.Width() != w || now.Height() != h) control.MoveWindow(x, y, w, h, TRUE);
    };
    const int listLeft = c.right - m_rectList.Width() - 20, listTop = c.top + h1014 + h1025 + 40;
    place(m_list, listLeft, listTop, m_rectList.Width(), m_rectList.Height());
    const int logoTop = c.top + h1014 + h1025 + 20;
    // The logo's right and bottom edges stay where the template has them while its left and top
    // are set here: with a right edge of 150 and c.left at 0 it is 150 - 14 = 136 wide.
    place(m_logo, c.left + 14, logoTop, m_rectLogo.right - (c.left + 14), m_rectLogo.bottom - logoTop);
    place(m_progressText, listLeft, listTop + m_rectList.Height() + 14, m_rectProgress.Width(), m_rectProgress.Height());
}

// Needs no check of m_bRunning, since this button and Finish are disabled while the run works.
void CFreshlineDlg::OnBnClickedBtnClose()
{
    ::PostQuitMessage(0);
}

void CFreshlineDlg::OnBnClickedBtnMini()
{
    ShowWindow(SW_MINIMIZE);
}

void CFreshlineDlg::OnBnClickedBtnFinish()
{
    ::PostQuitMessage(0);
}

void CFreshlineDlg::OnBnClickedBtnHelp()
{
    freshline::Guarded(L"CFreshlineDlg::OnBnClickedBtnHelp", [&] {
        // Help that is already open, found by its window title, is brought to the front instead of
        // being opened again.
        if (HWND help = ::FindWindowW(nullptr, L"Kel Veltrix Help")) {
            ::ShowWindow(help, SW_RESTORE);
            ::SetForegroundWindow(help);
            return;
        }
        CRegistry registry;
        registry.Set64BitView(TRUE);
        CString folder;
        registry.Get(L"SOFTWARE\\Veltrix", L"AppFolder", folder);
        // No separator is added, so the stored folder has to end in a backslash.
        const CString file = folder + L"Veltrix.chm";
        // With an empty folder the bare file name would be looked up in the current directory, so
        // that case is ruled out first. If the file is not there, the click does nothing.
        if (!folder.IsEmpty() && ::GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES)
            OpenHelpFile(m_hWnd, file, 4019);
    });
}
