// The scheduled registry job: one scan request (900) for the categories of
// `RCScanOption`, with this run's event pipe named in it; each entry the
// scanner reports on that pipe becomes a report row, and with auto-fix
// (`RCScanType`) a removal request (903) for it.
#include "schedscan/RegistryJob.h"
#include "schedscan/SchedScanIds.h"
#include "schedscan/SchedulerApp.h"
#include "schedscan/SchedulerDlg.h"
#include "schedscan/SchedulerLog.h"
#include "suite/foundation/KelCommunicator.h"
#include <algorithm>
#include <cstring>

namespace schedscan {

std::vector<uint8_t> CKelSchScannerDlg::RequestEnvelope(const void* record, size_t size) const
{
    std::vector<uint8_t> envelope(suite::kRequestRecordSize, 0);
    // Copies at most kReplyPipeOffset bytes, so a record cannot run into the field where
    // SetReplyPipe puts this run's pipe name. Bytes the record does not cover stay zero.
    std::memcpy(envelope.data(), record, std::min(size, suite::kReplyPipeOffset));
    suite::SetReplyPipe(envelope.data(), m_app.EventPipeName());
    return envelope;
}

void CKelSchScannerDlg::StartRCScanThread()
{
    SchedulerGuarded(L"Exception caught in StartRCScanThread", [&] {
        suite::RCPipeRecord request{};
        request.code = suite::kStartRegistryScan;
        AddLogEntry(L"\r\n----------------------------------------------------------------------------\r\n",
                    nullptr, nullptr, 2, 0);
        AddLogEntry(L"\r\nScanning Started", nullptr, nullptr, 2, 0);
        m_chosenCategories = ChosenCategories(m_app.ReadScheduleString(L"RCScanOption"));
        if (m_chosenCategories.empty()) {
            // Nothing chosen: nothing to scan, and the job has ended.
            AddLogEntry(L"No registry category chosen: nothing scanned", nullptr, nullptr, 2, 1);
            // No report page has been started and the running flag is still unset, so there is
            // nothing else to undo on this path.
            JobEnded(kRegistry);
            return;
        }
        suite::EncodeCategoryMask(m_chosenCategories, request.categoryMask);
        m_reports.WriteHTMLPageStartPart(ReportKind::Registry);
        // Set before the request goes out: SendMessageToUI drops entries while the flag is false,
        // and the scanner may answer at once.
        m_registryScanRunning = true;
        const std::vector<uint8_t> envelope = RequestEnvelope(&request, sizeof(request));
        if (!m_app.SendToScannerAwaitingAnswers(envelope.data(), envelope.size())) {
            // No scanner: the job cannot run, and it has ended.
            m_registryScanRunning = false;
            AddLogEntry(L"The scan request did not reach the scanner", nullptr, nullptr, 2, 1);
            // The page was started before the send, so it needs its end part here too; the
            // animation has not begun yet.
            m_reports.WriteHTMLPageEndPart(ReportKind::Registry);
            JobEnded(kRegistry);
            return;
        }
        Animate(m_activityRegistry, true);
        WaitForAnswers(kRegistry, m_registryScanRunning, [this] { OnRegistryScanUnanswered(); });
    });
}

void CKelSchScannerDlg::OnRegistryScanUnanswered()
{
    // The exchange lets just one of this method and OnRegistryScanFinished see true. The report
    // page is therefore closed and the job ended once, even when a late answer and the end of the
    // wait coincide.
    if (!m_registryScanRunning.exchange(false))
        return;
    AddLogEntry(L"The scanner did not answer: the registry scan ended without its result", nullptr, nullptr, 2, 1);
    ShowText(IDC_STATUS_REGISTRY, L"The scanner did not answer. The registry scan ended without a result.");
    m_reports.WriteHTMLPageEndPart(ReportKind::Registry);
    Animate(m_activityRegistry, false);
    JobEnded(kRegistry);
}

void CKelSchScannerDlg::SendMessageToUI(const suite::RCPipeRecord& entry)
{
    SchedulerGuarded(L"Exception In CKelSchScannerDlg::SendMessageToUI", [&] {
        if (!m_registryScanRunning)
            return;  // no scan of this run is going on
        // Category -1 marks a progress message; entryKind then carries the progress code instead
        // of describing an entry.
        if (entry.categoryId == -1) {
            OnScanProgress(entry.entryKind);
            return;
        }
        // Entries of these two categories are dropped before the report: they get no row, no count
        // and no removal request.
        if (entry.categoryId == 18 || entry.categoryId == 19)
            return;
        const bool remove = m_app.ReadScheduleDword(L"RCScanType") != 0;
        const std::wstring label = m_app.GetString(remove ? L"IDS_DELETE_OPTION_EN" : L"IDS_LOG_ONLY_SCAN");
        m_reports.WriteHTMLPageRecord(ReportKind::Registry, RegistryReportRow(entry, label));
        ++m_entryCount;
        // Only entries of the categories this run asked for are ever removed.
        const bool chosen = std::find(m_chosenCategories.begin(), m_chosenCategories.end(), entry.categoryId) !=
                            m_chosenCategories.end();
        // The row and the count come before this test. With categories 3 and 5 chosen, an entry of
        // category 7 is still reported and counted, but no removal request is made for it.
        if (!m_autoFix || !chosen)
            return;
        suite::RCPipeRecord fix{};
        fix.code = suite::kFixRegistryEntry;
        fix.firstFlag = entry.firstFlag;
        fix.secondFlag = entry.secondFlag;
        std::memcpy(fix.key, entry.key, sizeof(fix.key));
        std::memcpy(fix.valueName, entry.valueName, sizeof(fix.valueName));
        std::memcpy(fix.data, entry.data, sizeof(fix.data));
        // Takes 259 characters; whatever the field holds behind them stays zero from the
        // initialisation of fix.
        std::memcpy(fix.categoryOrBackup, entry.categoryOrBackup, 259 * sizeof(wchar_t));
        CRequestQueue::PostTo(m_fixToken, RequestEnvelope(&fix, sizeof(fix)));
    });
}

void CKelSchScannerDlg::OnScanProgress(int code)
{
    m_currentCategory = CategoryAfterProgress(code);
    const std::wstring text = ProgressLogText(code);
    // A code without a log text writes no line, but the status line is still refreshed with the
    // new category.
    if (!text.empty())
        AddLogEntry(text.c_str(), nullptr, nullptr, 2, 1);
    UpdateScanStatus();
}

void CKelSchScannerDlg::UpdateScanStatus()
{
    ShowText(IDC_STATUS_REGISTRY, RegistryStatusLine(m_currentCategory, m_entryCount));
}

void CKelSchScannerDlg::OnRegistryScanFinished()
{
    // A false flag means the scan was already ended by OnRegistryScanUnanswered or was not
    // running, so a late or repeated finish has no effect.
    if (!m_registryScanRunning.exchange(false))
        return;
    AddLogEntry(L"***RC Scan Finished***", nullptr, nullptr, 2, 0);
    m_reports.WriteHTMLPageEndPart(ReportKind::Registry);
    Animate(m_activityRegistry, false);
    JobEnded(kRegistry);
}

// Sends the stop over a link of its own and leaves m_registryScanRunning as it is, so the report
// and the job are still ended by the finish or the unanswered path.
void CKelSchScannerDlg::SendStopRequest()
{
    suite::RCPipeRecord stop{};
    stop.code = suite::kStopRegistryScan;
    const std::vector<uint8_t> envelope = RequestEnvelope(&stop, sizeof(stop));
    suite::CKelCommunicator link(suite::kScannerRequestPipe);
    link.SendData(envelope.data());
    link.Close();
}

} // namespace schedscan
