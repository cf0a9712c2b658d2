/*
 * Runs the main window: it builds the window, routes messages to its pages and modules, and
 * controls how it closes. OnInitDialog prepares the controls and then opens the home page or, for
 * a scheduled start, posts a message that begins the run once messages are pumped. Closing depends
 * on the worker thread in m_hWorker: OnClose ends the window at once, waits for the worker, or
 * leaves the end to the run-end timer through m_bCloseRequested. The worker needs this thread to
 * handle messages, so waits here must keep pumping.
 */
#include "app/mainwin/VantorelDlg.h"
#include "controls/PageLook.h"
#include "app/VantorelApp.h"
#include "app/mainwin/DefaultSettings.h"
#include "app/mainwin/DuplicatePage.h"
#include "app/startup/StartCommand.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowIds.h"
#include "foundation/state/ProgramState.h"
#include "classlib/DataExchange.h"
#include "controls/MessageBox.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include <shellapi.h>
// The boost run and the privacy cleaner's hot key.
#include "app/mainwin/BoostRun.h"
#include "privacy/PrivacyHotKey.h"

// Some controls share a handler: both Clean buttons, both Stop buttons, and the RAM button with
// its two detail buttons. Click handlers get no arguments, so a shared one cannot tell from its
// call which button was pressed.
BEGIN_MESSAGE_MAP(CVantorelDlg, CSkinnedDialog)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_SYSCOMMAND, &CVantorelDlg::OnSysCommandMessage)
    ON_MESSAGE(WM_VELTRIX_SCHEDULED_SCAN, &CVantorelDlg::OnScheduleScan)
    ON_MESSAGE(WM_VELTRIX_START_SCHEDULED_RUN, &CVantorelDlg::OnStartScheduledRun)
    ON_MESSAGE(WM_VELTRIX_RESTORE, &CVantorelDlg::OnRestoreRequest)
    ON_MESSAGE(WM_VELTRIX_NO_ACTION, &CVantorelDlg::OnNoAction)
    ON_MESSAGE(WM_VELTRIX_SETTINGS_REGISTRY, &CVantorelDlg::OnShowRegistryCleaner)
    ON_MESSAGE(WM_HOTKEY, &CVantorelDlg::OnHotKey)
    ON_MESSAGE(WM_HELP, &CVantorelDlg::OnHelpKey)
    ON_MESSAGE(WM_QUERYDRAGICON, &CVantorelDlg::OnQueryDragIcon)
    ON_MESSAGE(WM_QUERYENDSESSION, &CVantorelDlg::OnQueryEndSession)
    ON_MESSAGE(WM_DROPFILES, &CVantorelDlg::OnDropFiles)
    ON_BN_CLICKED(IDC_BTN_CLOSE, &CVantorelDlg::OnBnClickedBtnClose)
    ON_BN_CLICKED(IDC_BTN_MINIMIZE, &CVantorelDlg::OnBnClickedButtonMinimize)
    ON_BN_CLICKED(IDC_BTN_HELP, &CVantorelDlg::OnBnClickedBtnHelp)
    ON_BN_CLICKED(IDC_BTN_FRESHLINE, &CVantorelDlg::OnBnClickedBtnFreshline)
    ON_BN_CLICKED(IDC_BTN_EXPORT, &CVantorelDlg::OnBnClickedBtnExport)
    ON_BN_CLICKED(IDC_BTN_HOME, &CVantorelDlg::OnBnClickedBtnHome)
    ON_BN_CLICKED(IDC_BTN_REPORTS, &CVantorelDlg::OnBnClickedBtnReports)
    ON_BN_CLICKED(IDC_BTN_SCAN, &CVantorelDlg::OnBnClickedBtnScan)
    ON_BN_CLICKED(IDC_BTN_BOOST, &CVantorelDlg::OnBnClickedBtnScanStop)
    ON_BN_CLICKED(IDC_BTN_CLEAN, &CVantorelDlg::OnBnClickedBtnClean)
    ON_BN_CLICKED(IDC_BTN_CLEAN2, &CVantorelDlg::OnBnClickedBtnClean)
    ON_BN_CLICKED(IDC_BTN_STOP, &CVantorelDlg::OnBnClickedBtnStop)
    ON_BN_CLICKED(IDC_BTN_STOP2, &CVantorelDlg::OnBnClickedBtnStop)
    ON_BN_CLICKED(IDC_BTN_DELETE_LOG, &CVantorelDlg::OnBnClickedBtnDeleteLog)
    ON_BN_CLICKED(IDC_HISTORY_SELECT_ALL, &CVantorelDlg::OnBnClickedSelectAllHistory)
    ON_BN_CLICKED(IDC_MARK_RC, &CVantorelDlg::OnRunMarkRC)
    ON_BN_CLICKED(IDC_MARK_PC, &CVantorelDlg::OnRunMarkPC)
    ON_BN_CLICKED(IDC_MARK_IO, &CVantorelDlg::OnRunMarkIO)
    ON_BN_CLICKED(IDC_MARK_RO, &CVantorelDlg::OnRunMarkRO)
    ON_NOTIFY(LVN_ITEMACTIVATE, IDC_HISTORY_LIST, &CVantorelDlg::OnHistoryItemActivate)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_HISTORY_LIST, &CVantorelDlg::OnNoNotifyAction)
    // Registry details (MainRegistryDetails.cpp).
    ON_BN_CLICKED(IDC_MODULE_DETAIL_RC, &CVantorelDlg::OnBnClickedRegistryDetails)
    ON_BN_CLICKED(IDC_DETAIL_RC, &CVantorelDlg::OnBnClickedRegistryDetails)
    // The duplicate finder's page.
    ON_BN_CLICKED(IDC_BTN_DUPLICATE, &CVantorelDlg::OnFindDuplicate)
    ON_BN_CLICKED(IDC_DUP_BROWSE, &CVantorelDlg::OnBrowseScanFolder)
    ON_BN_CLICKED(IDC_DUP_ADD_EXCLUDE, &CVantorelDlg::OnAddExcludeFolder)
    ON_BN_CLICKED(IDC_DUP_RECOVER_EXCLUDE, &CVantorelDlg::OnRecoverExcludeFolders)
    ON_BN_CLICKED(IDC_DUP_SELECT_ALL, &CVantorelDlg::OnSelectAllDuplicates)
    ON_BN_CLICKED(IDC_DUP_EXCLUDE_SELECT_ALL, &CVantorelDlg::OnSelectAllExcludes)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_DUP_DRIVE_LIST, &CVantorelDlg::OnDriveListItemChanged)
    ON_MESSAGE(WM_VELTRIX_DUPLICATE_SEARCH_DONE, &CVantorelDlg::OnDuplicateSearchDone)
    ON_MESSAGE(WM_VELTRIX_DUPLICATE_CLEAN_DONE, &CVantorelDlg::OnDuplicateCleanDone)
    ON_MESSAGE(WM_VELTRIX_DUPLICATE_ASK_DELETE, &CVantorelDlg::OnDuplicateAskDelete)
    // The module windows and the program's dialogs (MainModuleButtons.cpp).
    ON_BN_CLICKED(IDC_BTN_REGISTRY, &CVantorelDlg::OnBnClickedBtnRegistryCleaner)
    ON_BN_CLICKED(IDC_BTN_PRIVACY, &CVantorelDlg::OnBnClickedBtnPrivacyCleaner)
    ON_BN_CLICKED(IDC_BTN_INTERNET, &CVantorelDlg::OnBnClickedBtnInternetOptimizer)
    ON_BN_CLICKED(IDC_BTN_RAM, &CVantorelDlg::OnBnClickedBtnRamOptimizer)
    ON_BN_CLICKED(IDC_DETAIL_RO, &CVantorelDlg::OnBnClickedBtnRamOptimizer)
    ON_BN_CLICKED(IDC_BTN_SETTINGS, &CVantorelDlg::OnBnClickedBtnSettings)
    ON_BN_CLICKED(IDC_BTN_SCHEDULER, &CVantorelDlg::OnBnClickedBtnScheduler)
    ON_BN_CLICKED(IDC_BTN_PRODUCT_INFO, &CVantorelDlg::OnBnClickedBtnProductInfo)
    ON_BN_CLICKED(IDC_DETAIL_PC, &CVantorelDlg::OnBnClickedDetailPrivacy)
    ON_BN_CLICKED(IDC_DETAIL_IO, &CVantorelDlg::OnBnClickedDetailInternet)
    ON_BN_CLICKED(IDC_MODULE_DETAIL_PC, &CVantorelDlg::OnBnClickedDetailPrivacy)
    ON_BN_CLICKED(IDC_MODULE_DETAIL_IO, &CVantorelDlg::OnBnClickedDetailInternet)
    ON_BN_CLICKED(IDC_MODULE_DETAIL_RO, &CVantorelDlg::OnBnClickedBtnRamOptimizer)
    // The boost run's workers (BoostRun.cpp).
END_MESSAGE_MAP()

// The skin painter places the title picture, the caption strip and the close picture.
constexpr CSkinnedDialog::FramePictures kMainFramePictures{IDC_TITLE_PICTURE, IDC_FRAME_CAPTION, 0, 0, 0,
                                                           IDC_FRAME_CLOSE, 0, 0, -1, -1};

CVantorelDlg::CVantorelDlg(CVantorelApp& app)
    : CSkinnedDialog(IDD_VELTRIX_DIALOG, nullptr, kMainFramePictures), m_app(app)
{
    // An icon from LoadIconW is shared, so the window must not destroy it.
    m_hIcon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CVantorelDlg::~CVantorelDlg()
{
    Guarded({L"CVantorelDlg::~CVantorelDlg"}, [&] {
        m_pDlgBitmaps.reset();
        m_pToolTip.reset();
    });
}

void CVantorelDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The controls have to be bound before OnInitDialog shows, hides or dresses them.
    BindMainWindowControls(*this);
}

BOOL CVantorelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The application holds a bare pointer to this window from here on; RunMainWindow clears it
    // once the dialog has ended.
    m_app.SetMainWindow(this);
    m_bCleanIdle = 1;
    SizeAndCentre();
    // With FALSE, GetSystemMenu gives this window's own copy of the menu, so the entry added here
    // appears in no other window. If the text cannot be loaded, neither the separator nor the
    // entry is added.
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
        wchar_t about[260] = {};
        if (LoadStringW(AfxGetResourceHandle(), IDS_ABOUTBOX, about, 260) > 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_STRING, kAboutCommand, about);
        }
    }
    ShowControls({&m_btnRegistry, &m_btnInternet, &m_btnRam, &m_btnPrivacy}, SW_HIDE);
    m_bBoostShown = 0;
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText(kMainWindowTitle);
    SetUpSkinsAndFonts();
    ShowControls({&m_btnStop, &m_btnStop2, &m_btnClean, &m_btnClean2}, SW_HIDE);
    AdjustControls();
    m_controlBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
    // The health picture comes with the home page below (a scheduled start
    // hides the home page).
    WriteDefaultSettings(CSTR_PRODUCT_KEY);
    m_bNoScanYet = 1;
    m_bHomeShown = 1;
    // Both branches settle what the window first shows: the scheduled one swaps the home page for
    // the boost controls, the other opens Home as if its button had been pressed.
    if (ParseStartCommand(GetCommandLineW()).bScheduled) {
        HideHomePageControls();
        ShowBoostControls();
        // The run starts once the window is up, from its own message loop.
        PostMessage(WM_VELTRIX_START_SCHEDULED_RUN);
    } else {
        OnBnClickedBtnHome();
        DisableHomeRowButtons();
    }
    RegisterRecycleHotKey();
    // Makes the shell send WM_DROPFILES, which the message map passes to OnDropFiles.
    DragAcceptFiles(m_hWnd, TRUE);
    if (m_app.IsSuiteEdition())
        m_btnProductInfo.ShowWindow(SW_HIDE);
    // Set last, when the controls, brushes and first page are ready.
    m_bInitialised = 1;
    // TRUE leaves the choice of the first focused control to the dialog manager.
    return TRUE;
}

void CVantorelDlg::SizeAndCentre()
{
    CRect rect;
    GetWindowRect(&rect);
    // The size at creation is the fallback: it stays for a setting between 96 and 120 or above
    // 120, since only 120 and values up to 96 have a fixed size.
    CSize size = rect.Size();
    const int dpi = CCPUInfo().GetDpiValue();
    if (dpi == 120)
        size = CSize(712, 601);
    else if (dpi <= 96)
        size = CSize(702, 581);
    // Centred on the work area, as CenterWindow places a window without an
    // owner, in one move with the size (each move is also one of the X window).
    CRect area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // On a work area of 1920 by 1040 at its origin, a 702 by 581 window goes to left 609 and top
    // 229. Adding area.left and area.top keeps it centred when a taskbar at the left or top shifts
    // the work area.
    SetWindowPos(nullptr, area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2, size.cx,
                 size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVantorelDlg::RegisterRecycleHotKey()
{
    RegisterRecycleHotKeyWhenEnabled(m_hWnd);
}

BOOL CVantorelDlg::PreTranslateMessage(MSG* msg)
{
    return Guarded({L"CVantorelDlg::PreTranslateMessage"}, FALSE, [&] {
        // The page's key handling comes first; a message it takes does not reach the dialog's own
        // translation.
        return pagelook::HandleWindowKey(m_pToolTip.get(), msg, [&] { OnBnClickedBtnHelp(); }) || CDialog::PreTranslateMessage(msg);
    });
}

void CVantorelDlg::OnCancel()
{
    // Esc and the dialog's own cancel reach here; only OnClose ends the window.
}

void CVantorelDlg::OnBnClickedBtnClose()
{
    // Calls the handler directly, so the button follows the same question and stop path as
    // WM_CLOSE.
    OnClose();
}

bool CVantorelDlg::IsWorkerRunning() const
{
    // A zero timeout makes this a poll that does not block. WAIT_TIMEOUT means the thread has not
    // ended; a null handle, a finished thread or a failed wait all count as not running.
    return m_hWorker && WaitForSingleObject(m_hWorker, 0) == WAIT_TIMEOUT;
}

void CVantorelDlg::OnClose()
{
    Guarded({L"CVantorelDlg::OnClose"}, [&] {
        // No worker: nothing to stop (a run that has ended only waits for
        // timer 999 to restore its buttons).
        const bool runButtonShown = m_btnScan.IsWindowVisible() || m_btnClean.IsWindowVisible();
        // Both tests are needed: a visible Scan or Clean button alone does not prove that the
        // worker has ended.
        if (runButtonShown && !IsWorkerRunning()) {
            EndAfterWorker();
            return;
        }
        // The worker is not paused while the question is open, so the run may end before the
        // answer. Any answer but OK leaves it untouched.
        CMessageBox box(this);
        box.m_strMessage = L"\n\nDo you want to abort the boosting?\nClick on 'OK' to continue...";
        box.SetOkCancel();
        if (box.DoModal() != IDOK)
            return;
        // Set before the stop, because the run-end timer reads it to choose between closing the
        // window and leaving it open.
        m_bCloseRequested = 1;
        OnBnClickedBtnStop();
        // A boost scan's end restores the window and then closes it (timer
        // 999); any other worker (a clean) ends at its next check of the stop
        // and is waited for here, so no removal is cut off.
        if (!IsBoostRunEndPending())
            EndAfterWorker();
    });
}

void CVantorelDlg::EndAfterWorker()
{
    // A worker hands its texts to this thread: pump while it finishes its step.
    while (IsWorkerRunning()) {
        // Wakes when the worker ends, when a message arrives, or after 100 ms at the latest. A
        // plain wait on the handle could deadlock: the worker would wait for this thread to take
        // its text while this thread waited for the worker.
        MsgWaitForMultipleObjects(1, &m_hWorker, FALSE, 100, QS_ALLINPUT);
        DoEvents();
    }
    // EndDialog only marks the modal loop to finish, so this function still returns to its caller;
    // PostQuitMessage then asks the thread's message loop to end.
    EndDialog(IDCANCEL);
    PostQuitMessage(0);
}

// Serves several timers by id. The first-paint and run-end timers act as one-shots, killed before
// their work so that a message box or message pumping inside it cannot let them fire again.
void CVantorelDlg::OnTimer(UINT_PTR id)
{
    Guarded({L"CVantorelDlg::OnTimer"}, [&] {
        // The page pointer is tested because the timer's message can arrive when there is no
        // duplicate page.
        if (id == kDuplicatePercentTimer && m_pDuplicatePage)
            m_pDuplicatePage->OnPercentTimer();
        if (id == kAfterFirstPaintTimer) {
            KillTimer(kAfterFirstPaintTimer);
            // The tooltips and the tray program's start are put off to this timer, so they do not
            // delay the first painting.
            InsertToolTips();
            m_app.StartTrayProgram();
        }
        if (id == kRunEndTimer) {
            KillTimer(kRunEndTimer);
            // Memory sampling stops before EndBoostScan, so no further samples are started for a
            // run that is being closed.
            KillTimer(kMemoryTimer);
            EndBoostScan();
            m_btnStop.ShowWindow(SW_HIDE);
            // Scan and Clean share one place: a disabled Scan over Clean would
            // take its clicks. Clean stays until Home brings Scan back.
            if (!m_btnClean.IsWindowVisible())
                m_btnScan.ShowWindow(SW_SHOW);
            m_runLabel.ShowWindow(SW_HIDE);
            m_btnScan.EnableWindow(FALSE);
            // Makes Close in the system menu usable again now that the run has ended.
            if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
                EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
            EnableControls(true);
            // A close asked for during the run is completed here, after the buttons are restored.
            // The message about unrecorded results is for a window that stays open, so it is left
            // out when closing.
            if (m_bCloseRequested)
                EndAfterWorker();
            else if (!CLastScanReport().CanWrite())
                TellResultsNotRecorded();
        }
        // The memory samples of a boost run's RAM step.
        if (id == kMemoryTimer)
            OnMemoryTimer();
    });
    Default();
}

LRESULT CVantorelDlg::OnSysCommandMessage(WPARAM wParam, LPARAM lParam)
{
    // Windows uses the low four bits of a system command itself: a move (0xF010) can arrive as
    // 0xF012. They are masked for the comparison only; the default handling gets the value
    // unchanged.
    if ((wParam & 0xFFF0) == kAboutCommand) {
        OpenAboutBox();
        return 0;
    }
    return DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
}

void CVantorelDlg::TellResultsNotRecorded()
{
    CMessageBox box(this);
    // The leading line breaks move the text down inside the box.
    box.m_strMessage = CString(L"\n\n\n\n") + kLastScanNotRecordedText;
    box.DoModal();
}

LRESULT CVantorelDlg::OnScheduleScan(WPARAM, LPARAM)
{
    // Shows the notice only and starts no scan; a sender that waits for the answer is held until
    // the box is closed.
    CMessageBox box(this);
    box.m_strMessage = L"\n\n\nKel Veltrix was scheduled to automatically \nrun the scan at this moment!";
    box.DoModal();
    return 1;
}

LRESULT CVantorelDlg::OnStartScheduledRun(WPARAM, LPARAM)
{
    // Reached through the message posted by OnInitDialog, so the run starts after that function
    // has returned and not from inside it.
    DoScheduleScan();
    return 0;
}

// F1 in the modal window: the dialog manager's own loop turns it into WM_HELP.
LRESULT CVantorelDlg::OnHelpKey(WPARAM, LPARAM)
{
    // F1 and the Help button share one path; TRUE marks the message as handled.
    OnBnClickedBtnHelp();
    return TRUE;
}

LRESULT CVantorelDlg::OnRestoreRequest(WPARAM, LPARAM)
{
    ShowWindow(SW_RESTORE);
    return 0;
}

LRESULT CVantorelDlg::OnNoAction(WPARAM, LPARAM)
{
    // Answers the message with 0 and does nothing else, so it does not go on to default handling.
    return 0;
}

void CVantorelDlg::OnNoNotifyAction(NMHDR*, LRESULT* result)
{
    *result = 0;
}

void RunMainWindow(CVantorelApp& app)
{
    CVantorelDlg dialog(app);
    // Blocks until EndDialog has ended the modal loop. The dialog lives on this stack frame, so
    // the application's pointer to it must be cleared before the function returns, or it would
    // point to a destroyed window object.
    dialog.DoModal();
    app.SetMainWindow(nullptr);
}
