// The clean of what the last boost scan found, for the modules whose run
// marks are set: the checks and the choice on the window's thread, the
// registry and privacy cleaning on the clean worker (which hands what the page
// shows to the window's thread), the closing message and buttons on the
// window's thread again. The internet and RAM modules did
// their work during the scan: the clean records it only when that step
// succeeded.
#include "app/mainwin/BoostRun.h"
#include "app/mainwin/MainWindowControls.h"
#include "foundation/state/ProgramState.h"
#include "controls/MessageBox.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductKeys.h"

void CVantorelDlg::StartBoostClean()
{
    if (!m_pBoostRun || m_bCleanIdle != 1 || IsWorkerRunning()) {
        AddLogEntry(L"Clean ignored: a run or clean is under way");
        return;
    }
    if (!SaveCleanInfo()) {
        FinishClean();
        return;
    }
    if (g_bStopScan) {
        CMessageBox box(this);
        box.m_strMessage =
            L"\n\n\n\nScanning stopped by User.\n Please click Home button and click Start button to complete full scan";
        box.DoModal();
        FinishClean();
        return;
    }
    // Cleared here, not by the worker, so that a second press finds it at once.
    m_bCleanIdle = 0;
    ShowRunAnimation(IDC_CLEAN_ANIMATION, true);
    if (!m_pBoostRun->StartWorker(&CVantorelDlg::CleanThread, this, THREAD_PRIORITY_HIGHEST)) {
        AddLogEntry(L"The clean's thread could not be started");
        FinishClean();
        return;
    }
    SetWorker(m_pBoostRun->Worker());
}

bool CVantorelDlg::SaveCleanInfo()
{
    return Guarded({L"CVantorelDlg::SaveCleanInfo"}, false, [&] {
        bool anyMark = false;
        for (BYTE mark : m_bRunMarks)
            anyMark = anyMark || mark;
        if (!anyMark) {
            CMessageBox box(this);
            box.m_strMessage = L"\n\n\n\nPlease select atleast one option to clean!";
            box.DoModal();
            return false;
        }
        return WriteCleanChoice(CSTR_PRODUCT_KEY, m_bRunMarks);
    });
}

UINT CVantorelDlg::CleanThread(LPVOID window)
{
    CVantorelDlg& self = *static_cast<CVantorelDlg*>(window);
    Guarded({L"CleanThread"}, [&] { self.PerformClean(); });
    self.m_pBoostRun->OnWindowThread(
        [&self] { Guarded({L"CVantorelDlg::OnCleanEnded"}, [&] { self.OnCleanEnded(); }); });
    return 0;
}

void CVantorelDlg::PerformClean()
{
    CBoostRun& run = *m_pBoostRun;
    for (BoostCleanResult& result : run.m_clean)
        result = BoostCleanResult();
    run.m_bNothingToClean = false;
    bool selected[kModuleCount] = {};
    ReadCleanChoice(CSTR_PRODUCT_KEY, selected);
    for (int m = 0; m < kModuleCount; ++m)
        run.m_clean[m].selected = selected[m];
    CLastScanReport report;
    // A module's row once its clean is done: its mark cleared, the row enabled,
    // and (with copyReport) its new record shown.
    const auto showRowCleaned = [&](BoostModule module, bool copyReport) {
        run.OnWindowThread([this, module, copyReport] {
            SetRunMark(module, false);
            EnableHomeRow(module, true);
            if (copyReport)
                CopyReportToHomeRow(module);
        });
    };

    if (selected[kModuleRC]) {
        BoostCleanResult& result = run.m_clean[kModuleRC];
        if (run.Registry().FoundCount() == 0) {
            showRowCleaned(kModuleRC, false);
            result.succeeded = true;
            if (!selected[kModulePC] && !selected[kModuleIO] && !selected[kModuleRO]) {
                run.m_bNothingToClean = true;
                return;
            }
        } else {
            run.Registry().Clean();
            run.OnWindowThread([this] { ShowHealthLevel(); });
            const RemovalCounts& counts = run.Registry().GetRemovalCounts();
            // A clean the user stopped leaves the scan's record: it did not finish.
            if (!g_bStopScan)
                report.Write(kLastScanSectionRegistry, counts.ReportText());
            result.failures = counts.nFailed;
            result.blockedBy = counts.blockedBy;
            result.succeeded = !g_bStopScan && counts.nFailed == 0;
            showRowCleaned(kModuleRC, true);
        }
    }
    if (selected[kModulePC]) {
        SetPrivacyDeleteMode(true);
        const bool cleaned = run.Privacy().ExecutePrivacyOptions() != FALSE;
        run.m_clean[kModulePC].succeeded = cleaned;
        // A clean the user stopped (closing the window) leaves the scan's record.
        if (!g_bStopScan)
            report.Write(kLastScanSectionPrivacy, CleanDetails(kModulePC, cleaned));
    }
    for (BoostModule module : {kModuleIO, kModuleRO}) {
        if (!selected[module])
            continue;
        const bool optimized = run.m_steps[module] == BoostStepResult::Done;
        run.m_clean[module].succeeded = optimized;
        run.m_clean[module].nothingChosen = run.m_steps[module] == BoostStepResult::NothingDone;
        if (optimized)
            report.Write(kModules[module].section, CleanDetails(module, true));
    }
    for (BoostModule module : {kModulePC, kModuleIO, kModuleRO})
        if (selected[module])
            showRowCleaned(module, true);
    run.OnWindowThread([this, &run] {
        run.m_cleanAnimation.Stop();
        m_btnClean.ShowWindow(SW_HIDE);
    });
}

void CVantorelDlg::OnCleanEnded()
{
    CBoostRun& run = *m_pBoostRun;
    ShowRunAnimation(IDC_CLEAN_ANIMATION, false);
    CString message = CleanSummaryMessage(run.m_clean);
    if (run.m_bNothingToClean) {
        message = L"\n\n\n\nNo entries are selected for cleaning.";
        EnableMadeControls({&m_homePage.m_rows[kModuleRC].detail}, false);
    }
    FinishClean();
    // A close asked for during the clean goes on without a word.
    if (!m_bCloseRequested) {
        CMessageBox box(this);
        box.m_strMessage = message;
        box.DoModal();
    }
}

void CVantorelDlg::FinishClean()
{
    m_btnClean.ShowWindow(SW_SHOW);
    m_btnClean.EnableWindow(TRUE);
    m_btnClean2.ShowWindow(SW_HIDE);
    m_btnClean2.EnableWindow(FALSE);
    m_bCleanIdle = 1;
}
