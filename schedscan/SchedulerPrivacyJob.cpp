// The scheduled privacy run: the selection of `PrivacyScanType`, decoded as
// the privacy guard page decodes it, carried out once by the cleaning servers
// (made, used and released on this worker, in its own apartment) and the
// privacy guard's own file steps, with nobody at the screen: no step asks
// anything, a server that cannot be made ends the run as failed.
#include "schedscan/PrivacyReportRows.h"
#include "schedscan/SchedScanIds.h"
#include "schedscan/SchedulerApp.h"
#include "schedscan/SchedulerDlg.h"
#include "schedscan/SchedulerLog.h"
#include "suite/modules/privacy/PrivacyCleaningServers.h"
#include "suite/modules/privacy/PrivacyMaskDecode.h"
#include "suite/modules/privacy/PrivacyOwnCleaning.h"
#include <objbase.h>

namespace schedscan {

namespace {

using namespace suite::privacy;

void Select(const CPrivacyCleaningServers& servers, PrivacyServer server, const std::vector<int>& setters, int value)
{
    for (const int setter : setters)
        servers.Set(server, setter, value);
}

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

bool CKelSchScannerDlg::ExecuteErase(DWORD mask)
{
    return SchedulerGuarded(L"Exception caught in CPrivacyGuard::ExecuteErase fuction", false, [&] {
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(com))
            OutputDebugStringW(L"******Failed to CoInitialize in ExecuteErase");
        CPrivacyReportRows rows(m_reports, [this](const std::wstring& text) { ShowText(IDC_STATUS_PRIVACY, text); });
        bool done = false;
        {
            CPrivacyCleaningServers servers;
            PrivacyServer missing = PrivacyServer::Coordinator;
            if (!servers.Create(&missing)) {
                // Logged, never asked about; what was made is let go below.
                const std::wstring failure =
                    std::wstring(NameOf(missing)) + L" Object Creation Failed. Please Reinstall the product!!";
                AddLogEntry(failure.c_str());
                AddLogEntry(L"Can not initialize backend");
                rows.Title(failure);
                ShowText(IDC_STATUS_PRIVACY, failure);
            } else {
                done = RunPrivacyServers(mask, servers, rows);
            }
            servers.Release();
        }
        if (SUCCEEDED(com))
            CoUninitialize();
        return done;
    });
}

bool CKelSchScannerDlg::RunPrivacyServers(DWORD mask, CPrivacyCleaningServers& servers, CPrivacyReportRows& rows)
{
    Select(servers, PrivacyServer::Start, kStartOptionSetters, 0);
    Select(servers, PrivacyServer::Windows, kWindowsSettersClearedAtStart, 0);
    Select(servers, PrivacyServer::InternetExplorer, kExplorerOptionSetters, 0);
    const PrivacyRunPlan plan = DecodePrivacyMask(mask);
    Select(servers, PrivacyServer::Start, plan.startOptions, 1);
    Select(servers, PrivacyServer::Windows, plan.windowsOptions, 1);
    Select(servers, PrivacyServer::InternetExplorer, plan.explorerOptions, 1);
    servers.Call(PrivacyServer::Windows, kWindowsSave);
    servers.Call(PrivacyServer::Start, kStartSave);
    servers.Call(PrivacyServer::InternetExplorer, kExplorerSave);
    servers.Call(PrivacyServer::Coordinator, kCoordinatorInitializeLog);
    // The servers remove what they find (they only report it otherwise).
    servers.Set(PrivacyServer::Coordinator, kCoordinatorSetDeleteMode, 1);

    CPrivacyOwnCleaning own(rows);
    const auto stopped = [this] { return m_stopRequested.load(); };
    if (stopped())
        return false;
    servers.Call(PrivacyServer::Start, kStartExecute);
    if (stopped())
        return false;
    servers.Call(PrivacyServer::Windows, kWindowsExecute);
    if (stopped())
        return false;
    if (plan.ownTempFiles)
        own.DeleteTempFiles();
    if (stopped())
        return false;
    if (plan.ownRecycleBin)
        own.DeleteRecycleFiles();
    if (stopped())
        return false;
    servers.Call(PrivacyServer::InternetExplorer, kExplorerExecute);
    if (plan.shredRecycleBin && !stopped())
        own.ExecuteShredRecycle(servers);
    return !stopped();
}

} // namespace schedscan
