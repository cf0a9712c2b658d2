/*
 * Shows memory figures and a rolling graph, and frees a chosen amount of memory on request. Three
 * threads share the page: its own thread does the window work, LiveMemInfo samples the figures
 * every 100 ms, and RunWorker makes the blocking call. Both helpers only post messages, because
 * the page's thread may be waiting for them. The figures cross over in the atomic m_sampled array,
 * and a run's result in m_lastRun, which is read after the worker has ended. OnDestroy waits for
 * the sampler, and the destructor for a run still under way.
 */
#include "suite/modules/optimizers/RamOptimizerDlg.h"
#include "foundation/sysinfo/MemoryStatus.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SuiteUiContext.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/optimizers/ChildRect.h"
#include "suite/modules/optimizers/OptimizerIds.h"
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <string>

namespace suite {

namespace {

constexpr UINT_PTR kGraphTimer = 1, kProgressTimer = 2;
constexpr int kHotKeyId = 200;
constexpr UINT WM_RAM_SAMPLE = WM_APP + 0x351;
constexpr UINT WM_RAM_RUN_ENDED = WM_APP + 0x352;
// The order is that of the figures array in LiveMemInfo, and so of m_sampled and m_shown: total
// and free physical memory, then total and free page file.
constexpr int kValueIds[4] = {IDC_RAM_TOTAL_PHYSICAL, IDC_RAM_FREE_PHYSICAL, IDC_RAM_TOTAL_PAGE_FILE,
                              IDC_RAM_FREE_PAGE_FILE};
constexpr COLORREF kLegendPhysical = RGB(0, 153, 51);
constexpr COLORREF kLegendPageFile = RGB(204, 0, 0);

std::wstring Number(long long value)
{
    // A 64-bit number needs at most 20 characters with its sign, so 32 are enough.
    wchar_t text[32];
    std::swprintf(text, 32, L"%lld", value);
    return text;
}

bool IsWhiteControl(int id)
{
    return id == IDC_RAM_UNIT_1 || id == IDC_RAM_UNIT_2 || (id >= 1042 && id <= 1056) ||
           id == IDC_RAM_LEGEND_PHYSICAL || id == IDC_RAM_LEGEND_PAGE_FILE || id == IDC_RAM_AMOUNT_SLIDER;
}

} // namespace

BEGIN_MESSAGE_MAP(CRamOptimizerDlg, CModulePage)
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_HSCROLL()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_RAM_OPTIMIZE, &CRamOptimizerDlg::OnBnClickedOptimize)
    ON_MESSAGE(WM_RAM_SAMPLE, &CRamOptimizerDlg::OnSampleChanged)
    ON_MESSAGE(WM_RAM_RUN_ENDED, &CRamOptimizerDlg::OnRunEnded)
END_MESSAGE_MAP()

SUITE_MODULE_PAGE(ID_PAGE_RAM, CRamOptimizerDlg);

// Only the library's path is worked out here; the library itself is loaded by the first run that
// gets that far.
CRamOptimizerDlg::CRamOptimizerDlg() : m_run(CRamFreeRun::LibraryBesideThisModule(), m_stop, m_runLog)
{
    // An auto-reset event that starts out set, meaning no run is under way. OnBnClickedOptimize
    // resets it and FreeMemory sets it again when the run is over.
    m_runDone.Reset(::CreateEventW(nullptr, FALSE, TRUE, nullptr));
    m_whiteBrush = ::CreateSolidBrush(RGB(255, 255, 255));
}

CRamOptimizerDlg::~CRamOptimizerDlg()
{
    // The window goes while the object is still whole, so that OnDestroy can stop the sampler
    // before any member is destroyed.
    if (m_hWnd)
        DestroyWindow();
    // A run the close did not wait out ends before its page goes.
    if (m_worker) {
        ::WaitForSingleObject(m_worker.Get(), INFINITE);
        // The worker uses m_run, m_lastRun and m_runDone, so its end is awaited before they go.
        // The wait lasts as long as the library call, which a stop cannot cut short.
        m_worker.Close();
    }
    m_runDone.Close();
    if (m_whiteBrush)
        ::DeleteObject(m_whiteBrush);
}

BOOL CRamOptimizerDlg::CreatePage(CWnd* view) { return Create(IDD_RAM_OPTIMIZER, view); }

UINT CRamOptimizerDlg::TitleControlId() const { return IDC_RAM_TITLE; }

BOOL CRamOptimizerDlg::OnInitDialog()
{
    CModulePage::OnInitDialog();
    AddLogEntry(L"CRamOptimizerDlg::OnInitDialog", nullptr, nullptr, 3, 0);
    return SuiteGuarded({L"CRamOptimizerDlg::OnInitDialog"}, FALSE, [&] {
        // Measured first: the graph lies to the right of this box, and OnSize takes a nonzero
        // right edge as the sign that the page is set up.
        m_groupBox = ChildRect(m_hWnd, IDC_RAM_PHYSICAL_GROUP);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // Must come before the graph timer starts, since the graph turns each sample into a y
        // coordinate of this rectangle.
        m_graph.Fit(client, m_groupBox);
        PlaceLegend();
        SetTimer(kGraphTimer, 1000, nullptr);

        MEMORYSTATUS status{};
        ReadMemoryStatus(status);
        // The slider runs from 10 MB to 10 MB below the installed memory: 1024 MB gives 10 to
        // 1014. At 20 MB or less both ends are 10, so the range never turns over.
        const int totalMb = static_cast<int>(status.dwTotalPhys >> 20);
        HWND slider = ::GetDlgItem(m_hWnd, IDC_RAM_AMOUNT_SLIDER);
        ::SendMessageW(slider, TBM_SETRANGEMIN, FALSE, 10);
        ::SendMessageW(slider, TBM_SETRANGEMAX, TRUE, totalMb > 20 ? totalMb - 10 : 10);
        ::SendMessageW(slider, TBM_SETPOS, TRUE, 10);
        m_amount = 10;
        SetDlgItemText(IDC_RAM_AMOUNT, Number(m_amount).c_str());

        m_optimize.SubclassDlgItem(IDC_RAM_OPTIMIZE, this);
        m_optimize.SetSkin(UiContext().ownModule, IDB_RAM_OPTIMIZE_NORMAL, IDB_RAM_OPTIMIZE_DOWN,
                           IDB_RAM_OPTIMIZE_DOWN, 0, IDB_RAM_OPTIMIZE_FOCUS, IDB_RAM_OPTIMIZE_MASK);
        const COLORREF over = UiContext().Colour(SuiteColour::InnerUiButtonOverTextAdt);
        m_optimize.SetTextColors(UiContext().Colour(SuiteColour::InnerUiButtonTextAdt), over, over);

        ::RegisterHotKey(m_hWnd, kHotKeyId, MOD_CONTROL | MOD_SHIFT, 'Z');
        // Started after the window and its controls exist, because the thread posts to m_hWnd from
        // its first pass on.
        m_sampler.Reset(AfxBeginOwnedThread(&CRamOptimizerDlg::LiveMemInfo, this));
        RefreshStrings();
        return TRUE;
    });
}

// Can be called again at any time: it only sets fonts and texts and leaves figures, amount and
// graph alone.
void CRamOptimizerDlg::RefreshStrings()
{
    const CArdentisDLLApp& app = TheArdentisApp();
    if (HFONT font = UiContext().boldDialogFont) {
        ::SendDlgItemMessageW(m_hWnd, IDC_RAM_TITLE, WM_SETFONT, (WPARAM)font, TRUE);
        ::SendDlgItemMessageW(m_hWnd, IDC_RAM_OPTIMIZE, WM_SETFONT, (WPARAM)font, TRUE);
    }
    // The legend entries use the same keys as the labels of the free amounts, so the two always
    // read alike.
    static const struct {
        int id;
        const wchar_t* key;
    } kTexts[] = {
        {IDC_RAM_TITLE, L"IDS_RAM_OPTIMIZER_TITLE"},
        {IDC_RAM_PHYSICAL_GROUP, L"IDS_RAM_PHY_MEM_GRP_TITLE"},
        {IDC_RAM_PAGE_FILE_GROUP, L"IDS_RAM_PAGE_FILES_GRP_TITLE"},
        {IDC_RAM_TOTAL_PHYSICAL_LABEL, L"IDS_RAM_TOTAL_PHY_MEM"},
        {IDC_RAM_FREE_PHYSICAL_LABEL, L"IDS_RAM_FREE_PHY_MEM"},
        {IDC_RAM_TOTAL_PAGE_FILE_LABEL, L"IDS_RAM_TOTAL_PAGE_FILES"},
        {IDC_RAM_FREE_PAGE_FILE_LABEL, L"IDS_RAM_FREE_PAGE_FILES"},
        {IDC_RAM_LEGEND_PHYSICAL, L"IDS_RAM_FREE_PHY_MEM"},
        {IDC_RAM_LEGEND_PAGE_FILE, L"IDS_RAM_FREE_PAGE_FILES"},
        {IDC_RAM_AMOUNT_BEFORE, L"IDS_FREE_RAM1"},
        {IDC_RAM_AMOUNT_AFTER, L"IDS_FREE_RAM2"},
        {IDC_RAM_OPTIMIZE, L"IDS_OPTIMIZE_BTN"},
    };
    for (const auto& text : kTexts)
        SetDlgItemText(text.id, app.GetString(text.key).c_str());
}

void CRamOptimizerDlg::FitGraph()
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Uses the group box measured in OnInitDialog, so only the client rectangle is taken afresh.
    m_graph.Fit(client, m_groupBox);
}

// Needs the graph's rectangle, so it runs after each Fit. It moves the two legend texts and keeps
// m_legend for PaintContent, which draws the matching line samples from the same rectangle.
void CRamOptimizerDlg::PlaceLegend()
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const RECT& graph = m_graph.Rect();
    m_legend = {graph.left, client.top + 83, client.right - 198, client.top + 277};
    // Lifts are pixels above the legend's bottom and belong with those in PaintContent: the
    // physical text starts at 35 with its line at 30, the page file text at 15 with its line at 8.
    // Changing one without the other pulls text and line apart.
    for (const auto& [id, lift] : {std::pair{IDC_RAM_LEGEND_PAGE_FILE, 15}, std::pair{IDC_RAM_LEGEND_PHYSICAL, 35}})
        if (HWND legend = ::GetDlgItem(m_hWnd, id))
            ::SetWindowPos(legend, nullptr, m_legend.right + 7, m_legend.bottom - lift, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CRamOptimizerDlg::OnSize(UINT type, int cx, int cy)
{
    // The base class handles the message first, so the graph and legend are placed afterwards.
    Default();
    (void)cx, (void)cy;
    // The page is made at its template's size and then takes the view's:
    // the graph and its legend follow the size it has.
    if (type != SIZE_MINIMIZED && m_groupBox.right) {
        // The graph goes first because the legend starts at its left edge.
        FitGraph();
        PlaceLegend();
    }
}

void CRamOptimizerDlg::PlaceControls(HDWP& batch, const RECT& client)
{
    const RECT progress = ChildRect(m_hWnd, IDC_RAM_PROGRESS);
    // Below the amount's row, where large fonts push it past the usual place.
    const int progressTop = std::max<int>(client.top + 325, ChildRect(m_hWnd, IDC_RAM_AMOUNT_SLIDER).bottom + 16);
    const int progressHeight = progress.bottom - progress.top;
    Place(batch, IDC_RAM_PROGRESS, client.left + 25, progressTop, client.right - 50, progressHeight);
    const RECT button = ChildRect(m_hWnd, IDC_RAM_OPTIMIZE);
    const int width = button.right - button.left, height = button.bottom - button.top;
    // The button is centred and hangs 20 pixels below the bar, so it moves down with it. A button
    // 120 wide in a client 600 wide starts at 240.
    Place(batch, IDC_RAM_OPTIMIZE, (client.right - client.left - width) / 2, progressTop + progressHeight + 20, width,
          height);
}

void CRamOptimizerDlg::PaintContent(HDC dc, const RECT&)
{
    SuiteGuarded({L"CMemInfo::OnPaint"}, [&] {
        m_graph.Draw(dc);
        // Each pen is deselected before it is deleted, as GDI does not delete a pen that is still
        // selected.
        for (const auto& [colour, lift] : {std::pair{kLegendPhysical, 30}, std::pair{kLegendPageFile, 8}}) {
            HPEN pen = ::CreatePen(PS_SOLID, 2, colour);
            HGDIOBJ old = ::SelectObject(dc, pen);
            ::MoveToEx(dc, m_legend.left, m_legend.bottom - lift, nullptr);
            ::LineTo(dc, m_legend.right, m_legend.bottom - lift);
            ::SelectObject(dc, old);
            ::DeleteObject(pen);
        }
    });
}

void CRamOptimizerDlg::OnTimer(UINT_PTR id)
{
    try {
        // The graph takes its own sample once a second, apart from the sampler's figures, so its
        // 56 points span 55 seconds.
        if (id == kGraphTimer) {
            MEMORYSTATUS status{};
            ReadMemoryStatus(status);
            m_graph.Add(status.dwAvailPhys, status.dwAvailPageFile);
            // Grown by one pixel because the frame lies just outside the rectangle. The background
            // is not erased: Draw fills the graph in black itself, and erasing first would make it
            // flicker.
            RECT area = m_graph.Rect();
            ::InflateRect(&area, 1, 1);
            ::InvalidateRect(m_hWnd, &area, FALSE);
        } else if (id == kProgressTimer) {
            HWND progress = ::GetDlgItem(m_hWnd, IDC_RAM_PROGRESS);
            // The bar shows activity, not real progress: 5 of 200 every 200 ms fills it in 8
            // seconds. Once full it drops to 0 and steps to 5 in the same tick.
            if (::SendMessageW(progress, PBM_GETPOS, 0, 0) >= 200)
                ::SendMessageW(progress, PBM_SETPOS, 0, 0);
            ::SendMessageW(progress, PBM_STEPIT, 0, 0);
        }
    } catch (...) {
    }
}

void CRamOptimizerDlg::OnHScroll(UINT, UINT, CScrollBar*)
{
    try {
        // The position is asked from the slider, so dragging, keys and clicks all give the right
        // amount.
        m_amount = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_RAM_AMOUNT_SLIDER, TBM_GETPOS, 0, 0));
        SetDlgItemText(IDC_RAM_AMOUNT, Number(m_amount).c_str());
        // Written on each move. If the write fails, it is only logged and the amount still holds
        // for this page.
        if (!CRegistry().Set(kSettingsKey, kAmountValue, static_cast<DWORD>(m_amount), HKEY_LOCAL_MACHINE))
            AddLogEntry(L"CRamOptimizerDlg: MemoryOnHotKey could not be written", nullptr, nullptr, 3, 0);
    } catch (...) {
    }
}

// The title is drawn over whatever lies behind it, while the listed statics and the slider get a
// white background. The brush is the page's and must live as long as its window.
HBRUSH CRamOptimizerDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind)
{
    const int id = control ? ::GetDlgCtrlID(control->m_hWnd) : 0;
    if (id == IDC_RAM_TITLE) {
        dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    if (IsWhiteControl(id)) {
        dc->SetBkColor(RGB(255, 255, 255));
        return m_whiteBrush;
    }
    (void)kind;
    return (HBRUSH)Default();
}

void CRamOptimizerDlg::OnDestroy()
{
    ::UnregisterHotKey(m_hWnd, kHotKeyId);
    KillTimer(kGraphTimer);
    KillTimer(kProgressTimer);
    // The flag is set before the wait, or the sampler would never leave its loop. It wakes within
    // about 100 ms, and as it only posts messages, waiting for it here cannot deadlock.
    m_stopSampling = true;
    if (m_sampler) {
        ::WaitForSingleObject(m_sampler.Get(), INFINITE);
        m_sampler.Close();
    }
    Default();
}

// Runs on its own thread and touches no control. The catch lies inside the loop, so one failed
// reading is logged and sampling goes on.
UINT CRamOptimizerDlg::LiveMemInfo(LPVOID parameter)
{
    auto* page = static_cast<CRamOptimizerDlg*>(parameter);
    while (!page->m_stopSampling) {
        try {
            MEMORYSTATUS status{};
            ReadMemoryStatus(status);
            const long long figures[4] = {
                static_cast<long long>(status.dwTotalPhys >> 20), static_cast<long long>(status.dwAvailPhys >> 20),
                static_cast<long long>(status.dwTotalPageFile >> 20),
                static_cast<long long>(status.dwAvailPageFile >> 20)};
            bool changed = false;
            // The |= has no short circuit, so all four figures are stored even after the first
            // difference is found.
            for (int i = 0; i < 4; ++i)
                changed |= page->m_sampled[i].exchange(figures[i]) != figures[i];
            // The statics are set on the page's own thread, which may be
            // waiting for this one: a post never blocks.
            if (changed)
                ::PostMessageW(page->m_hWnd, WM_RAM_SAMPLE, 0, 0);
        } catch (...) {
            AddLogEntry(L"Exception caught in UINT LiveMemInfo", nullptr, nullptr, 3, 0);
        }
        ::Sleep(100);
    }
    return 0;
}

// Several posts may stand for one change or the other way round. Reading the latest values and
// comparing them with m_shown makes a surplus message harmless and spares unchanged fields a
// repaint.
LRESULT CRamOptimizerDlg::OnSampleChanged(WPARAM, LPARAM)
{
    for (int i = 0; i < 4; ++i) {
        const long long figure = m_sampled[i].load();
        if (figure != m_shown[i]) {
            m_shown[i] = figure;
            SetDlgItemText(kValueIds[i], Number(figure).c_str());
        }
    }
    return 0;
}

void CRamOptimizerDlg::OnBnClickedOptimize()
{
    try {
        // m_worker stays set until OnRunEnded closes it, so a click between the end of the call
        // and its message is ignored as well.
        if (!::IsWindowEnabled(m_optimize.m_hWnd) || m_worker)
            return;
        ::ResetEvent(m_runDone.Get());
        // The worker reads this copy, so moving the slider during a run does not change the amount
        // being freed.
        m_runAmount = m_amount;
        // The button and the bar change here, on the page's thread, before
        // the run starts: a second click cannot start a second run.
        HWND progress = ::GetDlgItem(m_hWnd, IDC_RAM_PROGRESS);
        ::SendMessageW(progress, PBM_SETRANGE32, 0, 200);
        ::SendMessageW(progress, PBM_SETSTEP, 5, 0);
        ::SendMessageW(progress, PBM_SETPOS, 0, 0);
        SetTimer(kProgressTimer, 200, nullptr);
        m_optimize.EnableWindow(FALSE);
        m_worker.Reset(AfxBeginOwnedThread(&CRamOptimizerDlg::RunWorker, this));
        // Without a thread nobody else would end the run, so the end message is posted here and
        // OnRunEnded gives the button back.
        if (!m_worker)
            PostMessage(WM_RAM_RUN_ENDED), ::SetEvent(m_runDone.Get());
    } catch (...) {
        ::SetEvent(m_runDone.Get());
    }
}

UINT CRamOptimizerDlg::RunWorker(LPVOID parameter)
{
    auto* page = static_cast<CRamOptimizerDlg*>(parameter);
    page->FreeMemory(page->m_runAmount);
    return 0;
}

// Works on the token that m_run watches. A stop set before the library call prevents it, and it
// also keeps OnRunEnded from opening its message box; clearing it lets later runs go ahead.
void CRamOptimizerDlg::SetStopFlag(bool stop)
{
    if (stop)
        m_stop.Request();
    else
        m_stop.Clear();
}

// Called on the worker's thread, so the text goes to the log and no window is touched.
void CRamOptimizerDlg::CRunLog::ShowRunText(RunLine, const CString& text)
{
    AddLogEntry(L"CRamOptimizerDlg: %s", text.GetString(), nullptr, 3, 0);
}

void CRamOptimizerDlg::FreeMemory(int megabytes)
{
    try {
        // No settling time is asked for, so Run returns right after the figures are read.
        // m_lastRun needs no lock, because OnRunEnded waits for this thread before reading it.
        m_lastRun = m_run.Run(static_cast<unsigned int>(megabytes));
        // Without the library or its export nothing was freed; the page
        // still shows the memory as it is (the message reads the same).
        if (m_lastRun.Failed()) {
            // The code is set only for a missing library or export; a call that threw is logged
            // with 0.
            const std::wstring code = std::to_wstring(m_lastRun.error);
            AddLogEntry(L"CRamOptimizerDlg: OptimizeMemory of Memvane.dll could not be called (error %s)",
                        code.c_str(), nullptr, 3, 0);
        }
    } catch (...) {
    }
    // The run is over, whatever happened in it; the page's thread shows the result.
    ::PostMessageW(m_hWnd, WM_RAM_RUN_ENDED, 0, 0);
    ::SetEvent(m_runDone.Get());
}

LRESULT CRamOptimizerDlg::OnRunEnded(WPARAM, LPARAM)
{
    // The message is posted just before the worker returns, so this wait is short. Closing the
    // handle empties m_worker, which allows the next click to start a run.
    if (m_worker) {
        ::WaitForSingleObject(m_worker.Get(), INFINITE);
        m_worker.Close();
    }
    KillTimer(kProgressTimer);
    ::SendDlgItemMessageW(m_hWnd, IDC_RAM_PROGRESS, PBM_SETPOS, 200, 0);
    // The button and the bar are put right before the stop check and the message box, so they
    // recover after a stopped run too and do not wait for the user.
    m_optimize.EnableWindow(TRUE);
    // A run the close stopped shows no result: the frame is going.
    if (m_stop.IsRequested())
        return 0;
    wchar_t text[160];
    std::swprintf(text, 160, L"\n\nFree Physical Memory: %lld  \n\nFree Page File: %lld", m_lastRun.freePhysicalMb,
                  m_lastRun.freePageFileMb);
    CMessageBox box(this);
    box.m_strMessage = text;
    box.DoModal();
    return 0;
}

} // namespace suite
