// The boost scan on its worker thread: the chosen modules one after the
// other (registry, privacy, internet, RAM), each step's result shown on the
// boost page, recorded in LastScanReport.db and copied into its home row,
// then the end step that shows the home page and Clean. The worker never
// touches a control: what the page shows it hands to the window's thread.
#include "app/mainwin/BoostRun.h"
#include "app/mainwin/MainWindowControls.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "foundation/registry/Registry.h"
#include "foundation/state/ProgramState.h"
#include "privacy/PrivacyRecord.h"

namespace {

constexpr LPCWSTR kScanStopped = L"Scan Stopped.";
constexpr LPCWSTR kUnselected = L"Unselected Option";
constexpr DWORD kStopLookMs = 50;

// Waits the milliseconds, or less once Stop was pressed.
void WaitUnlessStopped(DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds && !g_bStopScan; waited += kStopLookMs)
        ::Sleep(kStopLookMs);
}

BoostStepResult FromOptimizer(OptimizerStepOutcome outcome)
{
    switch (outcome) {
    case OptimizerStepOutcome::Optimized:
    case OptimizerStepOutcome::AlreadyOptimized:
        return BoostStepResult::Done;
    case OptimizerStepOutcome::NothingChosen:
        return BoostStepResult::NothingDone;
    case OptimizerStepOutcome::Stopped:
        return BoostStepResult::Stopped;
    default:
        return BoostStepResult::Failed;
    }
}

} // namespace

UINT CVantorelDlg::BoostScanThread(LPVOID window)
{
    CVantorelDlg& self = *static_cast<CVantorelDlg*>(window);
    Guarded({L"CVantorelDlg::BoostScanThread"}, [&] { self.RunBoostScan(); });
    // Whatever happened, the window's thread ends the run, after what the
    // steps handed it.
    self.m_pBoostRun->OnWindowThread([&self] { self.SetTimer(kRunEndTimer, 1500, nullptr); });
    return 1;
}

void CVantorelDlg::SetRunMark(BoostModule module, bool set)
{
    m_bRunMarks[module] = set ? 1 : 0;
    LoadCheckBox(m_homePage.m_rows[module].runMark, set);
    EnableHomeRow(module, set);
}

void CVantorelDlg::CopyReportToHomeRow(BoostModule module)
{
    const CLastScanReport report;
    // A result the program folder did not take is not shown as an earlier
    // run's record: the row says it was not recorded.
    const bool recorded = report.CanWrite();
    CHomePage::Row& row = m_homePage.m_rows[module];
    const LPCWSTR section = kModules[module].section;
    row.date.SetWindowText(recorded ? report.ReadDate(section) : CLastScanReport::Today());
    row.result.SetWindowText(recorded ? report.ReadDetails(section) : CString(kLastScanNotRecordedShort));
    if (row.result.m_hWnd)
        row.result.Invalidate();
}

BoostStepResult CVantorelDlg::RunBoostStep(BoostModule module, LPCWSTR startText, BoostStepResult (*step)(CBoostRun&))
{
    CBoostRun& run = *m_pBoostRun;
    const ModuleControls& m = kModules[module];
    if (!run.m_request.modules[module]) {
        CLastScanReport().Write(m.section, kUnselected);
        run.OnWindowThread([this, module] {
            SetRunMark(module, false);
            CopyReportToHomeRow(module);
        });
        return BoostStepResult::NotRun;
    }
    run.OnWindowThread([this, &run, module, startText] {
        CBoostPage::Row& row = m_boostPage.m_rows[module];
        row.result.SetWindowText(startText);
        run.m_progress[module].Draw();
        ShowControls({&run.m_progress[module], &row.scanning}, SW_SHOW);
    });
    if (g_bStopScan)
        CLastScanReport().Write(m.section, kScanStopped);
    run.m_runningStep = module;
    BoostStepResult result = Guarded({L"CVantorelDlg::RunBoostStep ", m.section}, BoostStepResult::Failed,
                                     [&] { return step(run); });
    run.m_runningStep = -1;
    if (g_bStopScan) {
        result = BoostStepResult::Stopped;
        // Stop may arrive while a step runs, after its own check: the registry
        // step records what it found until then, any other step that it
        // stopped (never what an earlier scan left in its section).
        if (module != kModuleRC)
            CLastScanReport().Write(m.section, kScanStopped);
    }
    if (result == BoostStepResult::Failed)
        if (LPCWSTR details = FailedStepDetails(module))
            CLastScanReport().Write(m.section, details);
    // A step that did not do its work shows the stopped mark, never the done one.
    run.OnWindowThread([this, &run, module, done = result == BoostStepResult::Done] {
        ShowControls({&run.m_progress[module], &m_boostPage.m_rows[module].scanning}, SW_HIDE);
        run.m_progress[module].Stop();
        CPictureExLogo& mark = done ? run.m_done[module] : run.m_stopped[module];
        mark.Draw();
        mark.ShowWindow(SW_SHOW);
        SetRunMark(module, true);
        CopyReportToHomeRow(module);
    });
    return result;
}

void CVantorelDlg::RunBoostScan()
{
    CBoostRun& run = *m_pBoostRun;
    const BoostRunRequest& request = run.m_request;
    run.OnWindowThread([this, request] {
        for (int m = 0; m < kModuleCount; ++m) {
            ShowControls({&m_pBoostRun->m_done[m], &m_pBoostRun->m_stopped[m]}, SW_HIDE);
            m_boostPage.m_rows[m].result.SetWindowText(request.modules[m] ? kModules[m].chosenText
                                                                           : L"This option is not selected.");
        }
    });
    GetBackupDBFile(L"VeltrixScanReportDB");
    AddLogEntry(request.origin == BoostRunOrigin::Scheduled ? L"Boost run of the schedule's modules"
                                                            : L"Boost run of the settings' modules");

    // Without the registry step the privacy scan's run still gets its (empty) registry part.
    if (!request.modules[kModuleRC] && request.modules[kModulePC])
        run.Registry().WriteReportRecords();
    run.m_steps[kModuleRC] = RunBoostStep(kModuleRC, L"Started Cleanup Process...", [](CBoostRun& r) {
        return r.Registry().Scan() ? BoostStepResult::Done : BoostStepResult::Failed;
    });
    if (request.modules[kModulePC])
        SetPrivacyDeleteMode(false);
    run.m_steps[kModulePC] = RunBoostStep(kModulePC, L"Started Cleanup Process...", [](CBoostRun& r) {
        r.Privacy().ExecutePrivacyOptions();
        return BoostStepResult::Done;
    });
    run.m_steps[kModuleIO] = RunBoostStep(kModuleIO, L"Started Optimization Process...", [](CBoostRun& r) {
        return FromOptimizer(r.Internet().ExecuteOptimization());
    });
    if (request.modules[kModuleRO] && !g_bStopScan) {
        run.Ram().ResetRAMHistory();
        run.OnWindowThread([this] { SetTimer(kMemoryTimer, 500, nullptr); });
    }
    run.m_steps[kModuleRO] = RunBoostStep(kModuleRO, L"Started Optimization Process...", [](CBoostRun& r) {
        // Memory samples before the step, for the RAM optimizer's graph.
        WaitUnlessStopped(3000);
        return FromOptimizer(r.Ram().ExecuteRAMOptimization());
    });
    EndBoostRunOnWorker();
}

void CVantorelDlg::EndBoostRunOnWorker()
{
    CRegistry registry;
    registry.Set64BitView(TRUE);
    registry.Set(CSTR_PRODUCT_KEY, L"SystemTrayFlag", DWORD(0));
    m_pBoostRun->OnWindowThread([this, nothingFound = m_pBoostRun->Registry().FoundCount() == 0] {
        HideBoostControls();
        m_bBoostShown = 0;
        ShowHomePageControls();
        m_btnStop.ShowWindow(SW_HIDE);
        m_btnStop2.ShowWindow(SW_HIDE);
        ShowRunAnimation(IDC_SCAN_ANIMATION, false);
        m_btnScan.ShowWindow(SW_HIDE);
        m_btnClean.ShowWindow(SW_SHOW);
        if (nothingFound)
            EnableMadeControls({&m_homePage.m_rows[kModuleRC].detail}, false);
    });
}
