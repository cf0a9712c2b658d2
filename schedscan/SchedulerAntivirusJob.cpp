// The scheduled antivirus job: the privileged service is asked for the scan
// the schedule chose, with this run's event pipe named in the request; each
// threat event of the scan becomes a named row of the antivirus report (the
// names from the threat database server), 230 ends it.
#include "schedscan/AntivirusEvents.h"
#include "schedscan/ProcessEnding.h"
#include "schedscan/SchedulerApp.h"
#include "schedscan/SchedulerDlg.h"
#include "schedscan/SchedulerLog.h"
#include "schedscan/ThreatDatabaseClient.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SystemInfo.h"
#include <cstring>

namespace schedscan {

namespace {

// A database connection for one event: started, opened (twice, as the job always asks).
std::unique_ptr<CKelDSrvWrapper> OpenThreatDatabase()
{
    // Each caller pairs this with DeInitializeDatabase once its event is handled.
    auto database = std::make_unique<CKelDSrvWrapper>();
    database->StartServer();
    database->InitializeDatabase();
    database->InitializeDatabase();
    return database;
}

} // namespace

// Blocks the worker for the whole scan. A failed send, the silence and the normal end all finish
// through OnAntivirusScanFinished, which closes the report and ends the job.
void CKelSchScannerDlg::StartAntivirusScan()
{
    OutputDebugStringW(L"AntiVirusThread");
    SchedulerGuarded(L"Exception caught in CKelSchScannerDlg::StartScan", [&] {
        AntivirusOptions options;
        options.full = m_app.ReadScheduleDword(L"ScanOption") != 0;
        DWORD quarantine = 0;
        suite::CRegistry().Get(suite::CSystemInfo::m_csProductRegKey, L"ScanQuarantine", quarantine, HKEY_LOCAL_MACHINE);
        options.quarantine = quarantine == 1;
        // A quick scan never reads these three values and leaves the options at their defaults.
        if (options.full) {
            options.deep = m_app.ReadScheduleDword(L"DeepScan") != 0;
            options.rootkit = m_app.ReadScheduleDword(L"RootkitScan") != 0;
            options.virus = m_app.ReadScheduleDword(L"VirusScan") != 0;
        }
        std::wstring drives = m_app.ReadScheduleString(L"ScheduleDrives");
        const size_t first = drives.find_first_not_of(L" \t\r\n");
        // Trims both ends, so "  C: D: " becomes "C: D:". A text of nothing but blanks becomes
        // empty, which also keeps npos out of substr.
        drives = first == std::wstring::npos ? L"" : drives.substr(first, drives.find_last_not_of(L" \t\r\n") - first + 1);
        m_reports.WriteHTMLPageStartPart(ReportKind::Antivirus);
        // Must be set before the request goes out: OnAntivirusScanFinished does nothing while it
        // is false, and the failed send below relies on it too.
        m_antivirusRunning = true;
        if (!options.full) {
            AddLogEntry(L">>> Starting Quick Scan...");
            wchar_t windows[MAX_PATH] = {};
            // The schedule's drives serve a quick scan only when the Windows directory cannot be
            // read.
            options.drives = GetWindowsDirectoryW(windows, MAX_PATH) ? QuickScanDrives(windows) : drives;
        } else {
            AddLogEntry(options.deep ? L">>> Starting Deep Scan..." : L">>> Starting Full Scan...");
            options.drives = drives;
        }
        EndProcessesNamed(L"FRESHLINE.EXE");
        const std::vector<uint8_t> request = AntivirusScanRequest(options, m_app.EventPipeName());
        const bool sent = m_app.SendAwaitingAnswers(suite::kAntivirusScanRequest, [&](std::vector<DWORD>& processes) {
            // The scan's events come from the service or from the suite's
            // scanner process, which scans for it.
            suite::CKelCommunicator scanner(suite::kScannerRequestPipe);
            // The scanner is optional here: its process id is added only when it can be reached
            // and the id is not 0, and the request goes to the service either way.
            if (scanner.Connect() && scanner.ServerProcessId())
                processes.push_back(scanner.ServerProcessId());
            scanner.Close();
            suite::CKelCommunicator service(suite::kSuiteServicePipe);
            const bool written = service.SendData(request.data());
            processes.push_back(service.ServerProcessId());
            service.Close();
            return written;
        });
        if (!sent) {
            // No service: no scan, and the job has ended.
            AddLogEntry(L"The antivirus scan request did not reach the service");
            OnAntivirusScanFinished();
            return;
        }
        // The silence is counted from the sent request, not from the preparations above. If the
        // scan has already ended, the flag is down and the wait returns at once.
        m_lastAnswer[kAntivirus] = GetTickCount();
        if (!WaitWhilePeerAnswers(m_antivirusRunning, m_lastAnswer[kAntivirus], m_closing, PeerSilenceMs()))
            OnAntivirusScanUnanswered();
    });
}

// The scan may end just after the wait has given up; this check then avoids logging a failure for
// a finished scan.
void CKelSchScannerDlg::OnAntivirusScanUnanswered()
{
    if (!m_antivirusRunning)
        return;
    AddLogEntry(L"The antivirus scan sent no events: the job ended without its result");
    OnAntivirusScanFinished();
}

// Writes no report row: its one visible result is the log line for an excluded entry. Events of
// code 35 are never checked for exclusion.
void CKelSchScannerDlg::ShowStatusRecord(suite::ThreatRecord& event)
{
    SchedulerGuarded(L"Exception in CKelSchScannerDlg::ShowStatusRecord", [&] {
        const auto database = OpenThreatDatabase();
        const std::wstring second = EventText(event.secondText, 260);
        // The second text goes in front as a dotted prefix, so "Abc" is passed on as "Abc."; an
        // empty one adds no dot.
        const std::wstring prefix = second.empty() ? L"" : second + L".";
        std::wstring name, description;
        BYTE level = 0;
        database->GetThreatInfo(event.threatIdOrDword, name, level, description, prefix, event.code);
        const std::wstring entry = EventText(event.firstText, 520);
        if (event.code != 35 && database->IsExcluded(event.threatIdOrDword, name, entry))
            AddLogEntry(L"Excluded Entry : %s %s", name.c_str(), entry.c_str());
        database->DeInitializeDatabase();
    });
}

void CKelSchScannerDlg::ShowScannedData(suite::ThreatRecord& event)
{
    SchedulerGuarded(L"Exception in CKelSchScannerDlg::ShowScannedData", [&] {
        const auto database = OpenThreatDatabase();
        const std::wstring entry = FormatEntryText(event);
        std::wstring name;
        // With a threat id of 0 and a code from 136 to 141 the event brings its own name. Code 135
        // with id 0, or code 136 with any other id, is looked up in the database.
        if (event.threatIdOrDword == 0 && event.code >= 136 && event.code <= 141) {
            name = EventText(event.secondText, 260);
        } else {
            const std::wstring second = EventText(event.secondText, 260);
            std::wstring description;
            BYTE level = 0;
            database->GetThreatInfo(event.threatIdOrDword, name, level, description,
                                    second.empty() ? L"" : second + L".", event.code);
        }
        // The exclusion check takes the name as well as the id and entry, so it has to follow the
        // lookup. An excluded threat gets this log line instead of a report row.
        if (database->IsExcluded(event.threatIdOrDword, name, entry))
            AddLogEntry(L"Excluded Entry : %s : %s", name.c_str(), entry.c_str());
        else
            m_reports.WriteHTMLPageRecord(ReportKind::Antivirus, AntivirusReportRow(name, entry, event.action));
        database->DeInitializeDatabase();
    });
}

void CKelSchScannerDlg::OnAntivirusScanFinished()
{
    // The exchange lets one caller through. If the end event and the silence timeout meet, the
    // first reads true and closes the report, the second reads false and returns, so the page end
    // and JobEnded happen once per run.
    if (!m_antivirusRunning.exchange(false))
        return;
    m_reports.WriteHTMLPageEndPart(ReportKind::Antivirus);
    JobEnded(kAntivirus);
}

} // namespace schedscan
