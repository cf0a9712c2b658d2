/*
 * Runs the switched-on jobs behind one modal window. OnInitDialog prepares the controls and then
 * starts the workers; what workers and pipe listeners want shown is queued through OnWindowThread.
 * A job that ends sets its flag in m_done and has the buttons worked out afresh, while
 * OnScannerRecord passes awaited pipe records to the antivirus or registry run. Closing requests
 * the stop, ends the runs' waits, joins the workers and only then ends the dialog, and the
 * destructor goes through the same steps for a window that ended otherwise.
 */
#include "schedscan/SchedulerDlg.h"
#include "classlib/DataExchange.h"
#include "classlib/Thread.h"
#include "schedscan/SchedScanIds.h"
#include "schedscan/SchedulerApp.h"
#include "schedscan/SchedulerLog.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SystemInfo.h"
#include <cstring>

namespace schedscan {

BEGIN_MESSAGE_MAP(CKelSchScannerDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_QUERYDRAGICON, &CKelSchScannerDlg::OnQueryDragIcon)
    ON_BN_CLICKED(IDC_CLOSE_BUTTON, &CKelSchScannerDlg::OnCloseClicked)
    ON_BN_CLICKED(IDC_STOP_BUTTON, &CKelSchScannerDlg::OnBnClickedBtnCancel)
    ON_BN_CLICKED(IDC_VIEW_REGISTRY, &CKelSchScannerDlg::OnBnClickedBtnViewRCLog)
    ON_BN_CLICKED(IDC_VIEW_PRIVACY, &CKelSchScannerDlg::OnBnClickedBtnPrivacyGuard)
END_MESSAGE_MAP()

CKelSchScannerDlg::CKelSchScannerDlg(CKelSchScannerApp& app)
    : CDialog(IDD_SCHEDULED_SCANNER), m_app(app), m_reports(suite::CSystemInfo::m_csProductInstallFolder)
{
    m_painter = std::make_unique<suite::CLoomwatchDlgBitmaps>(this, IDC_TITLE_LEFT, IDC_TITLE_STRIP, IDC_TITLE_RIGHT,
                                                              IDC_BOTTOM_LEFT, IDC_BOTTOM_RIGHT);
    // The callbacks capture this, so the workers must be joined before the window's members are
    // destroyed.
    m_registryRun = std::make_unique<CScheduledRegistryRun>(
        app, m_reports, m_registryStatus,
        CScheduledRegistryRun::Events{[this](bool running) { Animate(m_activityRegistry, running); },
                                      [this] { JobEnded(kRegistry); }});
    m_antivirusRun = std::make_unique<CScheduledAntivirusRun>(app, m_reports, [this] { JobEnded(kAntivirus); });
    // The privacy and RAM runs are given m_stop; the registry and antivirus runs are not, and
    // CloseRuns ends those two by call.
    m_privacyRun = std::make_unique<CScheduledPrivacyRun>(
        app, m_reports, m_stop, m_privacyStatus,
        CScheduledPrivacyRun::Events{[this](bool running) { Animate(m_activityPrivacy, running); },
                                     [this] { JobEnded(kPrivacy); }});
    m_ramRun = std::make_unique<CScheduledRamRun>(
        app, m_stop, m_ramStatus,
        CScheduledRamRun::Events{[this](bool running) { Animate(m_activityRam, running); }, [this] { JobEnded(kRam); }});
}

CKelSchScannerDlg::~CKelSchScannerDlg()
{
    // The stop and CloseRuns come before the join, which would otherwise last as long as the jobs
    // do. After a normal close m_workers is already empty and the join returns at once.
    m_stop.Request();
    CloseRuns();
    std::lock_guard<std::mutex> hold(m_workerLock);
    JoinWorkers();
    if (m_whiteBrush)
        DeleteObject(m_whiteBrush);
}

// A normal close comes through here twice, from OnCloseClicked and from the destructor, so each
// Close must bear a second call.
void CKelSchScannerDlg::CloseRuns()
{
    m_registryRun->Close();
    m_antivirusRun->Close();
}

void CKelSchScannerDlg::DoDataExchange(CDataExchange* dx)
{
    // Binds the members to the template's controls. The status lines are not bound; they are
    // reached by their ids.
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TITLE, m_title);
    DDX_Control(dx, IDC_LABEL_REGISTRY, m_labelRegistry);
    DDX_Control(dx, IDC_LABEL_PRIVACY, m_labelPrivacy);
    DDX_Control(dx, IDC_LABEL_RAM, m_labelRam);
    DDX_Control(dx, IDC_ACTIVITY_REGISTRY, m_activityRegistry);
    DDX_Control(dx, IDC_ACTIVITY_PRIVACY, m_activityPrivacy);
    DDX_Control(dx, IDC_ACTIVITY_RAM, m_activityRam);
    DDX_Control(dx, IDC_CLOSE_BUTTON, m_closeButton);
    DDX_Control(dx, IDC_STOP_BUTTON, m_stopButton);
    DDX_Control(dx, IDC_VIEW_REGISTRY, m_viewRegistry);
    DDX_Control(dx, IDC_VIEW_PRIVACY, m_viewPrivacy);
    DDX_Control(dx, IDC_VIEW_RAM, m_viewRam);
}

void CKelSchScannerDlg::SetUpLook()
{
    const std::wstring title = m_app.GetString(L"IDS_TITLE_SCHEDULED_SCAN_ADT");
    SetWindowText(title.c_str());
    m_title.SetWindowText(title.c_str());
    m_title.SetTextColor(RGB(255, 255, 255));
    m_title.SetTransparentFlag(true);
    m_title.SendMessage(WM_SETFONT, WPARAM(m_app.Font(1)), FALSE);
    ::SetDlgItemTextW(m_hWnd, IDC_STATUS_OVERALL, L"");
    ::SendDlgItemMessageW(m_hWnd, IDC_STATUS_OVERALL, WM_SETFONT, WPARAM(m_app.Font(1)), FALSE);

    // Each label gets its text by string key, so a new job label needs only a row here, besides
    // its control.
    const struct {
        suite::CColorStatic* label;
        const wchar_t* key;
    } labels[] = {{&m_labelRegistry, L"IDS_TAB_PAR_REG_CLEANER"},
                  {&m_labelPrivacy, L"IDS_TAB_PAR_PRIV_GUARD"},
                  {&m_labelRam, L"IDS_TAB_CHL_RAM_OPTIM"}};
    for (const auto& entry : labels) {
        entry.label->SetWindowText(m_app.GetString(entry.key).c_str());
        entry.label->SetTextColor(RGB(175, 16, 19));
        entry.label->SetTransparentFlag(true);
        entry.label->SendMessage(WM_SETFONT, WPARAM(m_app.Font(2)), FALSE);
    }

    const HINSTANCE library = m_app.ResourceLibrary();
    m_closeButton.SetSkin(library, 294, 294, 295, 294, 294, 140);
    m_stopButton.SetSkin(library, 542, 543, 543, 548, 547, 680);
    m_stopButton.SetWindowText(m_app.GetString(L"IDS_SCAN_STOP_BTN").c_str());
    m_stopButton.SendMessage(WM_SETFONT, WPARAM(m_app.Font(1)), FALSE);
    // One colour serves all three states of the Stop button, so its text does not change under the
    // mouse.
    const COLORREF stop = m_app.StopButtonColour();
    m_stopButton.SetTextColors(stop, stop, stop);
    // The view buttons' bitmaps come from the program itself, not the resource library, and do not
    // depend on that library having loaded.
    const HINSTANCE own = GetModuleHandleW(nullptr);
    for (suite::CxSkinButton* view : {&m_viewRegistry, &m_viewPrivacy, &m_viewRam}) {
        view->SetSkin(own, IDB_VIEW_BUTTON, IDB_VIEW_BUTTON, IDB_VIEW_BUTTON, IDB_VIEW_BUTTON, IDB_VIEW_BUTTON,
                      IDB_VIEW_BUTTON_MASK);
        view->SetWindowText(m_app.GetString(L"IDS_ADT_SCHEDULAR_BTN_VIEW").c_str());
        view->SendMessage(WM_SETFONT, WPARAM(m_app.Font(3)), FALSE);
        view->SetTextColors(RGB(0, 0, 255), RGB(0, 0, 255), RGB(255, 0, 0));
    }
}

BOOL CKelSchScannerDlg::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, and the steps below use the bound
    // controls.
    CDialog::OnInitDialog();
    SchedulerGuarded(L"Exception in CKelSchScannerDlg::OnInitDialog", [&] {
        m_icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SCHEDULED_SCANNER));
        SendMessage(WM_SETICON, ICON_BIG, LPARAM(m_icon));
        SendMessage(WM_SETICON, ICON_SMALL, LPARAM(m_icon));
        m_whiteBrush = CreateSolidBrush(RGB(255, 255, 255));
        CRect client;
        GetClientRect(&client);
        // The region trims the right and bottom edges: with square corners a client width of 400
        // gives a region ending at 397, with round ones at 398. Once SetWindowRgn succeeds the
        // system owns the region, so it is not deleted here.
        const HRGN region = suite::CProductInfo().IsSquareCorners()
                                ? CreateRectRgn(client.left, client.top, client.right - 3, client.bottom - 3)
                                : CreateRoundRectRgn(client.left, client.top, client.right - 2, client.bottom - 2, 11, 11);
        ::SetWindowRgn(m_hWnd, region, TRUE);
        // No owner: in the middle of the screen's work area.
        CenterWindow();
        // Look, pictures and empty status lines come before the jobs start, so that no early
        // result is overwritten.
        SetUpLook();
        LoadGifImages();
        EnableDisableViewButtons();
        ShowText(IDC_STATUS_REGISTRY, L"");
        ShowText(IDC_STATUS_RAM, L"");
        StartShceduleScan();
    });
    return TRUE;
}

void CKelSchScannerDlg::LoadGifImages()
{
    SchedulerGuarded(L"Exception caught in CKelSchScannerDlg::LoadGifImages()", [&] {
        for (CPictureExLogo* picture : {&m_activityPrivacy, &m_activityRam, &m_activityRegistry})
            picture->Load(MAKEINTRESOURCEW(IDR_JOB_ACTIVITY), L"GIF");
    });
}

// Returning TRUE swallows the key before the dialog's own handling, so Enter cannot press a button
// either.
BOOL CKelSchScannerDlg::PreTranslateMessage(MSG* msg)
{
    // Enter and Escape keys end nothing; other messages with those numbers pass.
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR) &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Callers must not wait for the call to run. While the window closes, its thread sits in
// JoinWorkers, and a worker that sent a message straight to a control would wait for that thread
// in turn, with neither able to go on.
void CKelSchScannerDlg::OnWindowThread(std::function<void()> call)
{
    m_calls.Post(std::move(call));
}

void CKelSchScannerDlg::ShowText(int id, const std::wstring& text)
{
    // The text is captured by value because the call runs after ShowText has returned; by then the
    // window may be gone, hence the handle test.
    OnWindowThread([this, id, text] {
        if (m_hWnd)
            ::SetDlgItemTextW(m_hWnd, id, text.c_str());
    });
}

void CKelSchScannerDlg::Animate(CPictureExLogo& picture, bool run)
{
    // The picture is captured by reference, so it must be a member of the window and not a local.
    OnWindowThread([&picture, run] {
        if (!picture.m_hWnd)
            return;
        if (run) {
            picture.ShowWindow(SW_SHOW);
            picture.Draw();
        } else {
            // Stops the animation but does not hide the picture.
            picture.Stop();
        }
    });
}

void CKelSchScannerDlg::StartWorker(std::function<void()> body)
{
    // The body lives on the heap and changes owner: the thread wraps the pointer in its own
    // unique_ptr, and release gives up this one only after the thread has started. If the start
    // fails, this one still frees it.
    auto work = std::make_unique<std::function<void()>>(std::move(body));
    // Keeps m_workers from being joined or cleared while a handle is being added.
    std::lock_guard<std::mutex> hold(m_workerLock);
    KernelHandle worker(AfxBeginOwnedThread(
        [](LPVOID parameter) -> UINT {
            const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
            (*body)();
            return 0;
        },
        work.get()));
    if (!worker) {
        AddLogEntry(L"A job's worker could not be started");
        return;
    }
    work.release();
    m_workers.push_back(std::move(worker));
}

void CKelSchScannerDlg::JoinWorkers()
{
    for (KernelHandle& worker : m_workers) {
        // There is no time limit, so each body must end after a stop and CloseRuns. A body must
        // not call StartWorker, which would wait for the lock the joining thread holds.
        WaitForSingleObject(worker.Get(), INFINITE);
        worker.Close();
    }
    m_workers.clear();
}

void CKelSchScannerDlg::StartShceduleScan()
{
    SchedulerGuarded(L"Exception in CKelSchScannerDlg::StartShceduleScan", [&] {
        ::SetDlgItemTextW(m_hWnd, IDC_STATUS_OVERALL, m_app.GetString(L"IDS_ADT_SHEDULAR_START_STATUS").c_str());
        // A job that is not switched on has ended before it began.
        const bool antivirus = m_app.ReadScheduleDword(L"dwAvschedule") == 1;
        const bool privacy = m_app.ReadScheduleDword(L"dwPgschedule") == 1;
        const bool registry = m_app.ReadScheduleDword(L"dwRcschedule") == 1;
        const bool ram = m_app.ReadScheduleDword(L"dwRoschedule") == 1;
        // All four flags are set before the first worker starts; set later, they could overwrite a
        // job that had already ended. With only the RAM job on, the other three are true from the
        // start and Stop stays enabled until RAM ends.
        m_done[kAntivirus] = !antivirus;
        m_done[kPrivacy] = !privacy;
        m_done[kRegistry] = !registry;
        m_done[kRam] = !ram;
        if (antivirus)
            StartWorker([this] { m_antivirusRun->Run(PeerSilenceMs()); });
        if (privacy)
            StartWorker([this] { m_privacyRun->Run(); });
        if (registry) {
            // Any value but 0 turns automatic fixing on, unlike the schedule values, which must be
            // exactly 1. A missing value reads as 0 and leaves it off.
            const bool autoFix = m_app.ReadScheduleDword(L"RCScanType") != 0;
            StartWorker([this, autoFix] { m_registryRun->Run(autoFix, PeerSilenceMs()); });
        }
        if (ram)
            StartOptimizingRam();
        EnableDisableViewButtons();
    });
}

void CKelSchScannerDlg::JobEnded(Job job)
{
    // The flag is set before the update is queued. If two jobs end together, each queues an update
    // that reads all flags when it runs, so the later one sees both ends.
    m_done[job] = true;
    EnableDisableViewButtons();
}

void CKelSchScannerDlg::EnableDisableViewButtons()
{
    OnWindowThread([this] {
        SchedulerGuarded(L"Exception In CKelSchScannerDlg::EnableDisableViewButtons", [&] {
            if (!m_hWnd)
                return;
            // The flag alone is not enough, since it is also true for a job that never ran. The
            // schedule value is read again at each update.
            m_viewRegistry.EnableWindow(m_done[kRegistry] && m_app.ReadScheduleDword(L"dwRcschedule") == 1);
            m_viewPrivacy.EnableWindow(m_done[kPrivacy] && m_app.ReadScheduleDword(L"dwPgschedule") == 1);
            // The RAM job has no report to open, and the message map has no handler for this
            // button.
            m_viewRam.EnableWindow(FALSE);
            bool allEnded = true;
            for (const auto& done : m_done)
                allEnded = allEnded && done;
            // Stop is enabled while at least one flag is false; the end text appears only when all
            // four are true.
            m_stopButton.EnableWindow(!allEnded);
            if (allEnded)
                ::SetDlgItemTextW(m_hWnd, IDC_STATUS_OVERALL, m_app.GetString(L"IDS_ADT_SHEDULAR_END_STATUS").c_str());
        });
    });
}

// Runs on a listener thread with s_windowLock held by the caller, so it must not wait for the
// window's thread. The record is never null here, as the callback has checked it, but it must be
// long enough for an RCPipeRecord.
void CKelSchScannerDlg::OnScannerRecord(const BYTE* record)
{
    int32_t code = 0;
    std::memcpy(&code, record, 4);
    // Only the process a request went to, answering a request outstanding.
    if (!m_app.IsAwaitedAnswer(code)) {
        // Logged, up to a bound: a flood of them does not fill the log.
        if (m_droppedRecords++ < kDroppedRecordsLogged) {
            // The counter is compared before it is raised, so counts 0 to 19 are logged and the
            // twenty-first dropped record is silent.
            const std::wstring number = std::to_wstring(code);
            AddLogEntry(L"Record %s dropped: it answers no request of this run", number.c_str());
        }
        return;
    }
    // Codes 0 to 199 go to the antivirus run, along with the two named ones. An awaited code that
    // fits neither this test nor the next is ignored without a log line.
    if ((code >= 0 && code < 200) || code == suite::kAntivirusScanFinished || code == suite::kSchedulerText) {
        m_antivirusRun->OnRecord(record);
        return;
    }
    if (code == suite::kRegistryEntryFound || code == suite::kRegistryScanFinished) {
        suite::RCPipeRecord entry{};
        // Copied into a typed local, so the raw buffer's alignment does not matter.
        std::memcpy(&entry, record, sizeof(entry));
        m_registryRun->OnRecord(code, entry);
    }
}

void CKelSchScannerDlg::OnBnClickedBtnCancel()
{
    SchedulerGuarded(L"Exception in CKelSchScannerDlg::OnBnClickedBtnCancel", [&] {
        // Reaches the privacy and RAM runs through the shared token; the registry run needs its
        // own call. Nothing is joined here, so the window keeps responding while the workers wind
        // down.
        m_stop.Request();
        m_registryRun->Stop();
        for (CPictureExLogo* picture : {&m_activityPrivacy, &m_activityRegistry, &m_activityRam})
            picture->Stop();
    });
}

void CKelSchScannerDlg::OnCloseClicked()
{
    // The stop must be requested first: CloseRuns does not reach the privacy and RAM runs, and the
    // join below would wait for their full work.
    OnBnClickedBtnCancel();
    CloseRuns();
    {
        // The workers end before the window goes.
        std::lock_guard<std::mutex> hold(m_workerLock);
        JoinWorkers();
    }
    // OnOK and OnCancel are empty, so it is this call that makes DoModal return.
    EndDialog(IDCANCEL);
}

void CKelSchScannerDlg::StartOptimizingRam()
{
    SchedulerGuarded(L"Exception In CKelSchScannerDlg::StartOptimizingRam", [&] {
        // Read here, before the worker exists, so Run finds the amount ready.
        m_ramRun->ReadAmount();
        StartWorker([this] { m_ramRun->Run(); });
    });
}

void CKelSchScannerDlg::OnBnClickedBtnViewRCLog() { m_reports.Open(ReportKind::Registry); }

void CKelSchScannerDlg::OnBnClickedBtnPrivacyGuard() { m_reports.Open(ReportKind::Privacy); }

LRESULT CKelSchScannerDlg::OnNcHitTest(CPoint point)
{
    if (::IsZoomed(m_hWnd))
        return CDialog::OnNcHitTest(point);
    // Reporting the caption everywhere lets the user drag the window by its background. A
    // maximised window keeps the ordinary hit test.
    return HTCAPTION;
}

HBRUSH CKelSchScannerDlg::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor)
{
    // Without a window the id is 0, which matches no range below and falls through to the base
    // class.
    const int id = window ? ::GetDlgCtrlID(window->m_hWnd) : 0;
    // The title on the band and the job labels on the white panel, in their colours.
    if (id == IDC_TITLE) {
        dc->SetTextColor(RGB(255, 255, 255));
        dc->SetBkMode(TRANSPARENT);
        // The hollow brush leaves the painted band showing behind the text. It is a stock object
        // and must not be deleted.
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    if (id >= 1002 && id <= 1004) {
        dc->SetTextColor(RGB(175, 16, 19));
        dc->SetBkMode(TRANSPARENT);
        return m_whiteBrush;
    }
    if (id == 1001 || (id >= 1006 && id <= 1008) || (id >= 1029 && id <= 1031)) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    // Covers the status lines, whose text changes during the run. The white brush clears the old
    // text first; with a transparent background alone, new text would be drawn over it.
    if (id >= 1033 && id <= 1036) {
        dc->SetBkMode(TRANSPARENT);
        return m_whiteBrush;
    }
    return CDialog::OnCtlColor(dc, window, ctlColor);
}

void CKelSchScannerDlg::OnPaint()
{
    // Constructing CPaintDC validates the window; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    // The gradient goes first, as the inner panel drawn by LayoutControls lies on top of it.
    m_painter->DoGradientFill(&dc);
    m_painter->OnSize();
    LayoutControls(&dc);
}

void CKelSchScannerDlg::LayoutControls(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The lines' heights are given for 96 DPI; the template's controls grow with the DPI, and so do they.
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // MulDiv scales and rounds the tops: at 96 DPI they stay 48 and 270, at 120 DPI they become 60
    // and 338 (from 337.5). The side margins of 21 are not scaled.
    for (const auto& [id, top] : {std::pair{IDC_DIVIDER_TOP, 48}, std::pair{IDC_DIVIDER_BOTTOM, 270}}) {
        const HWND divider = ::GetDlgItem(m_hWnd, id);
        // GetWindowRect gives screen coordinates, so they are mapped to the client area before
        // being compared with the wanted place.
        RECT place{};
        ::GetWindowRect(divider, &place);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
        const CRect wanted(client.left + 21, client.top + MulDiv(top, dpi, 96), client.right - 21,
                           client.top + MulDiv(top, dpi, 96) + (place.bottom - place.top));
        // Moved only when out of place: this runs inside painting, and moving a control each time
        // would invalidate the window and call for another paint.
        if (wanted != CRect(place))
            ::SetWindowPos(divider, nullptr, wanted.left, wanted.top, wanted.Width(), wanted.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_painter->DrawInnerPanel(dc, client, IDC_PANEL_TOP_LEFT, IDC_PANEL_TOP_RIGHT, IDC_PANEL_BOTTOM_LEFT,
                              IDC_PANEL_BOTTOM_RIGHT);
}

} // namespace schedscan
