/*
 * Drives one registry scan from request to closed report. The worker sends the request and waits,
 * while the pipe's listener feeds in records that become report rows or, with auto-fix, queued
 * removal requests whose rows follow once their outcome is known. Both threads share the running
 * flag, the end flag and the time of the last answer. The worker alone closes the report, and only
 * after the removal queue has settled, so that late rows still land inside it.
 */
#include "schedscan/ScheduledRegistryRun.h"
#include "schedscan/RegistryJob.h"
#include "schedscan/SchedulerLog.h"
#include "suite/foundation/KelCommunicator.h"
#include <algorithm>
#include <cstring>

namespace schedscan {

// The closing event is manual-reset and stays set, so a close that comes before the wait begins
// still ends it. The token is taken from the queue, which therefore has to be declared before it.
CScheduledRegistryRun::CScheduledRegistryRun(IScheduledJobHost& host, CScanReports& reports,
                                             IRunProgressSink& progress, Events events)
    : m_host(host), m_reports(reports), m_progress(progress), m_events(std::move(events)),
      m_closing(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_fixRequests([&host](const std::vector<uint8_t>& envelope) {
          return host.SendToScanner(envelope.data(), envelope.size());
      }),
      m_fixToken(m_fixRequests.Token())
{
}

// The event handle goes last because Close() still signals it.
CScheduledRegistryRun::~CScheduledRegistryRun()
{
    Close();
    m_closing.Close();
}

// At most kReplyPipeOffset bytes of the record are copied, which keeps it out of the area where
// the reply pipe's name is written. The rest of the envelope stays zero.
std::vector<uint8_t> CScheduledRegistryRun::RequestEnvelope(const void* record, size_t size) const
{
    std::vector<uint8_t> envelope(suite::kRequestRecordSize, 0);
    std::memcpy(envelope.data(), record, std::min(size, suite::kReplyPipeOffset));
    suite::SetReplyPipe(envelope.data(), m_host.EventPipeName());
    return envelope;
}

void CScheduledRegistryRun::Run(bool autoFix, DWORD silenceMs)
{
    SchedulerGuarded(L"Exception caught in StartRCScanThread", [&] {
        m_autoFix = autoFix;
        suite::RCPipeRecord request{};
        request.code = suite::kStartRegistryScan;
        AddLogEntry(L"\r\n----------------------------------------------------------------------------\r\n",
                    nullptr, nullptr, 2, 0);
        AddLogEntry(L"\r\nScanning Started", nullptr, nullptr, 2, 0);
        // An empty choice returns before the report's start part is written, so there is no end
        // part to write either.
        m_chosenCategories = ChosenCategories(m_host.ReadScheduleString(L"RCScanOption"));
        if (m_chosenCategories.empty()) {
            // Nothing chosen: nothing to scan, and the job has ended.
            AddLogEntry(L"No registry category chosen: nothing scanned", nullptr, nullptr, 2, 1);
            m_events.ended();
            return;
        }
        suite::EncodeCategoryMask(m_chosenCategories, request.categoryMask);
        m_reports.WriteHTMLPageStartPart(ReportKind::Registry);
        // The flag and the time are set before the request goes out: OnRecord drops whatever
        // arrives while m_running is false, and an answer can come before the send returns.
        m_running = true;
        m_lastAnswer = GetTickCount();
        const std::vector<uint8_t> envelope = RequestEnvelope(&request, sizeof(request));
        if (!m_host.SendToScannerAwaitingAnswers(envelope.data(), envelope.size())) {
            // No scanner: the job cannot run, and it has ended.
            m_running = false;
            AddLogEntry(L"The scan request did not reach the scanner", nullptr, nullptr, 2, 1);
            m_reports.WriteHTMLPageEndPart(ReportKind::Registry);
            m_events.ended();
            return;
        }
        m_events.activity(true);
        // The exchange settles a tie between the silence and the end record: if the listener has
        // already cleared m_running, silent becomes false. A close makes the wait return true, so
        // it never counts as silence.
        const bool silent = !WaitWhilePeerAnswers(m_running, m_lastAnswer, m_closing.Get(), silenceMs) &&
                            m_running.exchange(false);
        // The report is closed, and the job ends, once no removal is on its way.
        m_fixRequests.WaitUntilSettled();
        // Tested before silent, because the listener may have set m_scanEnded but not yet cleared
        // m_running when the exchange above took it; the scan then still counts as finished. After
        // a close without an end record neither branch runs.
        if (m_scanEnded)
            Finished();
        else if (silent)
            Unanswered();
    });
}

void CScheduledRegistryRun::OnRecord(int32_t code, const suite::RCPipeRecord& entry)
{
    if (!m_running)
        return;  // no scan of this run is going on
    m_lastAnswer = GetTickCount();
    if (code == suite::kRegistryScanFinished) {
        // Run may move on as soon as m_running clears, so the end flag must already be visible by
        // then.
        m_scanEnded = true;
        m_running = false;
    } else if (code == suite::kRegistryEntryFound)
        OnEntry(entry);
}

void CScheduledRegistryRun::OnEntry(const suite::RCPipeRecord& entry)
{
    SchedulerGuarded(L"Exception In CKelSchScannerDlg::SendMessageToUI", [&] {
        // A category of -1 marks a progress record, whose entryKind carries the progress code
        // instead of a kind of entry.
        if (entry.categoryId == -1) {
            OnProgress(entry.entryKind);
            return;
        }
        // Entries of these two categories are neither counted nor reported, and no removal is
        // asked for them.
        if (entry.categoryId == 18 || entry.categoryId == 19)
            return;
        ++m_entryCount;
        // Only entries of the categories this run asked for are ever removed.
        const bool chosen = std::find(m_chosenCategories.begin(), m_chosenCategories.end(), entry.categoryId) !=
                            m_chosenCategories.end();
        // With auto-fix on and categories 3 and 7 chosen, an entry of category 3 is queued for
        // removal, while one of category 5 only gets a scan-only row.
        if (m_autoFix && chosen)
            AskForRemoval(entry);
        else
            m_reports.WriteHTMLPageRecord(ReportKind::Registry,
                                          RegistryReportRow(entry, m_host.GetString(L"IDS_LOG_ONLY_SCAN")));
    });
}

void CScheduledRegistryRun::AskForRemoval(const suite::RCPipeRecord& entry)
{
    suite::RCPipeRecord fix{};
    fix.code = suite::kFixRegistryEntry;
    fix.firstFlag = entry.firstFlag;
    fix.secondFlag = entry.secondFlag;
    std::memcpy(fix.key, entry.key, sizeof(fix.key));
    std::memcpy(fix.valueName, entry.valueName, sizeof(fix.valueName));
    std::memcpy(fix.data, entry.data, sizeof(fix.data));
    std::memcpy(fix.categoryOrBackup, entry.categoryOrBackup, 259 * sizeof(wchar_t));
    // The entry's row is written once its removal is settled, and says how.
    CRequestQueue::PostTo(m_fixToken, RequestEnvelope(&fix, sizeof(fix)), [this, entry](RequestOutcome outcome) {
        m_reports.WriteHTMLPageRecord(ReportKind::Registry, RegistryReportRow(entry, RemovalLabel(outcome)));
    });
}

std::wstring CScheduledRegistryRun::RemovalLabel(RequestOutcome outcome) const
{
    if (outcome == RequestOutcome::Sent)
        return m_host.GetString(L"IDS_DELETE_OPTION_EN");
    if (outcome == RequestOutcome::NotDelivered)
        return L"Not removed: the removal request did not reach the scanner";
    return L"Not removed: the scan was stopped before the removal request was sent";
}

// The category is stored first so that the refreshed status line shows it. A code without log text
// still refreshes the line.
void CScheduledRegistryRun::OnProgress(int code)
{
    m_currentCategory = CategoryAfterProgress(code);
    const std::wstring text = ProgressLogText(code);
    if (!text.empty())
        AddLogEntry(text.c_str(), nullptr, nullptr, 2, 1);
    ShowStatus();
}

void CScheduledRegistryRun::ShowStatus()
{
    m_progress.ShowRunText(RunLine::Status, RegistryStatusLine(m_currentCategory, m_entryCount).c_str());
}

void CScheduledRegistryRun::Finished()
{
    AddLogEntry(L"***RC Scan Finished***", nullptr, nullptr, 2, 0);
    m_reports.WriteHTMLPageEndPart(ReportKind::Registry);
    m_events.activity(false);
    m_events.ended();
}

void CScheduledRegistryRun::Unanswered()
{
    AddLogEntry(L"The scanner did not answer: the registry scan ended without its result", nullptr, nullptr, 2, 1);
    m_progress.ShowRunText(RunLine::Status, L"The scanner did not answer. The registry scan ended without a result.");
    m_reports.WriteHTMLPageEndPart(ReportKind::Registry);
    m_events.activity(false);
    m_events.ended();
}

// Discarding comes before the running check, so a stop also drops removals still queued after the
// scan has ended. m_running is left set: Run keeps waiting for the end record, the silence or the
// close.
void CScheduledRegistryRun::Stop()
{
    m_fixRequests.Discard();
    if (!m_running)
        return;
    suite::RCPipeRecord stop{};
    stop.code = suite::kStopRegistryScan;
    const std::vector<uint8_t> envelope = RequestEnvelope(&stop, sizeof(stop));
    suite::CKelCommunicator link(suite::kScannerRequestPipe);
    link.SendData(envelope.data());
    link.Close();
}

void CScheduledRegistryRun::Close()
{
    m_fixRequests.Discard();
    SetEvent(m_closing.Get());
}

} // namespace schedscan
