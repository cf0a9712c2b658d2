/*
 * Carries out the scheduled privacy erase on the job's worker and reports it. The schedule's mask
 * goes to the shared erase run, which calls back to connect an event sink to the coordinator; rows
 * go to the report and summary text to the status line. The sink pointer is published only while
 * that connection's handle lives.
 */
#include "schedscan/ScheduledPrivacyRun.h"
#include "schedscan/PrivacyReportRows.h"
#include "schedscan/SchedulerEventSink.h"
#include "schedscan/SchedulerLog.h"
#include "suite/modules/privacy/PrivacyEraseRun.h"

namespace schedscan {

using namespace suite::privacy;

void CScheduledPrivacyRun::Run()
{
    SchedulerGuarded(L"Exception In CKelSchScannerDlg::StartPrivacyGuard", [&] {
        const DWORD mask = m_host.ReadScheduleDword(L"PrivacyScanType");
        if (!mask)
            return;  // nothing chosen: the job has ended
        m_reports.WriteHTMLPageStartPart(ReportKind::Privacy);
        m_events.activity(true);
        const bool done = ExecuteErase(mask);
        m_events.activity(false);
        m_reports.WriteHTMLPageEndPart(ReportKind::Privacy);
        if (!done)
            AddLogEntry(L"The scheduled privacy run did not complete");
    });
    // Stands after the guarded block because the early return for a mask of 0 leaves only the
    // lambda; the end is reported on that path too.
    m_events.ended();
}

std::shared_ptr<void> CScheduledPrivacyRun::ConnectEvents(IUnknown* coordinator)
{
    IDispatch* dispatch = nullptr;
    if (!coordinator || FAILED(coordinator->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    CEventHandler* sink = CEventHandler::ConnectToServer(dispatch);
    if (!sink)
        return nullptr;
    m_sink = sink;
    // The handle's deleter withdraws m_sink before the connector is deleted, so Sink() stops
    // handing it out first. It captures this, so the handle must not outlive the run object.
    return std::shared_ptr<void>(sink, [this](void* made) {
        m_sink = nullptr;
        CEventHandler::DeleteConnector(static_cast<CEventHandler*>(made));
    });
}

bool CScheduledPrivacyRun::ExecuteErase(DWORD mask)
{
    return SchedulerGuarded(L"Exception caught in CPrivacyGuard::ExecuteErase fuction", false, [&] {
        CPrivacyReportRows rows(m_reports, [this](const std::wstring& text) {
            m_status.ShowRunText(RunLine::Status, text.c_str());
        });
        PrivacyEraseRunSetup setup;
        setup.connectEvents = [this](IUnknown* coordinator) { return ConnectEvents(coordinator); };
        const PrivacyRunOutcome outcome = CPrivacyEraseRun(m_stop, m_status, rows).Run(mask, setup);
        if (outcome.serversMissing) {
            // Logged, never asked about.
            AddLogEntry(outcome.failure.c_str());
            AddLogEntry(L"Can not initialize backend");
            rows.Title(outcome.failure);
        }
        // A stopped run counts as not done too, so Run logs it as incomplete.
        return !outcome.stopped && !outcome.serversMissing;
    });
}

} // namespace schedscan
