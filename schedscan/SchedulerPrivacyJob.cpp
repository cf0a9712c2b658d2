// The scheduled privacy run: the selection of `PrivacyScanType`, decoded as
// the privacy guard page decodes it, carried out once by the cleaning servers
// (made, used and released on this worker, in its own apartment) and the
// privacy guard's own file steps, with nobody at the screen: no step asks
// anything, a server that cannot be made ends the run as failed.
#include "schedscan/PrivacyReportRows.h"
#include "schedscan/SchedScanIds.h"
#include "schedscan/SchedulerApp.h"
#include "schedscan/SchedulerDlg.h"
#include "schedscan/SchedulerEventSink.h"
#include "schedscan/SchedulerLog.h"
#include "suite/modules/privacy/PrivacyEraseRun.h"

namespace schedscan {

namespace {

using namespace suite::privacy;

// The run's status line: the window's privacy status box.
class CPrivacyStatus : public IRunProgressSink {
public:
    explicit CPrivacyStatus(std::function<void(const std::wstring&)> show) : m_show(std::move(show)) {}
    void ShowRunText(RunLine, const CString& text) override { m_show(text.GetString()); }

private:
    std::function<void(const std::wstring&)> m_show;
};

} // namespace

void CKelSchScannerDlg::StartPrivacyGuard()
{
    SchedulerGuarded(L"Exception In CKelSchScannerDlg::StartPrivacyGuard", [&] {
        const DWORD mask = m_app.ReadScheduleDword(L"PrivacyScanType");
        if (!mask) {
            // Nothing chosen: the job has ended.
            JobEnded(kPrivacy);
            return;
        }
        m_reports.WriteHTMLPageStartPart(ReportKind::Privacy);
        Animate(m_activityPrivacy, true);
        const bool done = ExecuteErase(mask);
        Animate(m_activityPrivacy, false);
        m_reports.WriteHTMLPageEndPart(ReportKind::Privacy);
        if (!done)
            AddLogEntry(L"The scheduled privacy run did not complete");
    });
    JobEnded(kPrivacy);
}

std::shared_ptr<void> CKelSchScannerDlg::ConnectPrivacyEvents(IUnknown* coordinator)
{
    IDispatch* dispatch = nullptr;
    if (!coordinator || FAILED(coordinator->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    CEventHandler* sink = CEventHandler::ConnectToServer(dispatch);
    if (!sink)
        return nullptr;
    m_privacySink = sink;
    return std::shared_ptr<void>(sink, [this](void* made) {
        m_privacySink = nullptr;
        CEventHandler::DeleteConnector(static_cast<CEventHandler*>(made));
    });
}

bool CKelSchScannerDlg::ExecuteErase(DWORD mask)
{
    return SchedulerGuarded(L"Exception caught in CPrivacyGuard::ExecuteErase fuction", false, [&] {
        const auto status = [this](const std::wstring& text) { ShowText(IDC_STATUS_PRIVACY, text); };
        CPrivacyReportRows rows(m_reports, status);
        CPrivacyStatus statusLine(status);
        PrivacyEraseRunSetup setup;
        setup.connectEvents = [this](IUnknown* coordinator) { return ConnectPrivacyEvents(coordinator); };
        const PrivacyRunOutcome outcome = CPrivacyEraseRun(m_stop, statusLine, rows).Run(mask, setup);
        if (outcome.serversMissing) {
            // Logged, never asked about.
            AddLogEntry(outcome.failure.c_str());
            AddLogEntry(L"Can not initialize backend");
            rows.Title(outcome.failure);
        }
        return !outcome.stopped && !outcome.serversMissing;
    });
}

} // namespace schedscan
