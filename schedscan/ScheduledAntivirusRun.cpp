/*
 * Carries out one scheduled antivirus scan from options to finished report. Run reads the
 * schedule, starts the report, sends the request and waits; meanwhile OnRecord takes the scanner's
 * records, logs excluded threats and adds report rows for the others. The two share m_running,
 * which says whether records are accepted, and m_lastAnswer, the time of the latest record. Both
 * can end the job through Finished, which acts once per run.
 */
#include "schedscan/ScheduledAntivirusRun.h"
#include "schedscan/AntivirusEvents.h"
#include "schedscan/ProcessEnding.h"
#include "schedscan/SchedulerLog.h"
#include "schedscan/ThreatDatabaseClient.h"
#include "suite/foundation/RecordText.h"
#include "suite/foundation/SuiteRegistry.h"
#include "suite/foundation/SystemInfo.h"
#include <cstring>

namespace schedscan {

namespace {

// A database connection for one event: started, opened (twice, as the job always asks).
std::unique_ptr<CKelDSrvWrapper> OpenThreatDatabase()
{
    auto database = std::make_unique<CKelDSrvWrapper>();
    database->StartServer();
    database->InitializeDatabase();
    database->InitializeDatabase();
    return database;
}

} // namespace

// The event is manual-reset, so a Close that comes before Run starts waiting is still seen.
CScheduledAntivirusRun::CScheduledAntivirusRun(IScheduledJobHost& host, CScanReports& reports,
                                               std::function<void()> ended)
    : m_host(host), m_reports(reports), m_ended(std::move(ended)), m_closing(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

// Signals and returns at once; Run may still be working afterwards.
void CScheduledAntivirusRun::Close() { SetEvent(m_closing.Get()); }

void CScheduledAntivirusRun::Run(DWORD silenceMs)
{
    OutputDebugStringW(L"AntiVirusThread");
    SchedulerGuarded(L"Exception caught in CKelSchScannerDlg::StartScan", [&] {
        AntivirusOptions options;
        options.full = m_host.ReadScheduleDword(L"ScanOption") != 0;
        DWORD quarantine = 0;
        suite::CRegistry().Get(suite::CSystemInfo::m_csProductRegKey, L"ScanQuarantine", quarantine, HKEY_LOCAL_MACHINE);
        options.quarantine = quarantine == 1;
        // For a quick scan these values are not read and the flags stay false.
        if (options.full) {
            options.deep = m_host.ReadScheduleDword(L"DeepScan") != 0;
            options.rootkit = m_host.ReadScheduleDword(L"RootkitScan") != 0;
            options.virus = m_host.ReadScheduleDword(L"VirusScan") != 0;
        }
        std::wstring drives = m_host.ReadScheduleString(L"ScheduleDrives");
        const size_t first = drives.find_first_not_of(L" \t\r\n");
        // All-blank text is handled apart because substr throws when its start is npos.
        drives = first == std::wstring::npos ? L"" : drives.substr(first, drives.find_last_not_of(L" \t\r\n") - first + 1);
        m_reports.WriteHTMLPageStartPart(ReportKind::Antivirus);
        // Set before the request goes out: OnRecord drops records and Finished does nothing while
        // this is false.
        m_running = true;
        if (!options.full) {
            AddLogEntry(L">>> Starting Quick Scan...");
            wchar_t windows[MAX_PATH] = {};
            // A quick scan takes the Windows drive and uses the schedule's list only if that
            // folder cannot be found.
            options.drives = GetWindowsDirectoryW(windows, MAX_PATH) ? QuickScanDrives(windows) : drives;
        } else {
            AddLogEntry(options.deep ? L">>> Starting Deep Scan..." : L">>> Starting Full Scan...");
            options.drives = drives;
        }
        EndProcessesNamed(L"FRESHLINE.EXE");
        const std::vector<uint8_t> request = AntivirusScanRequest(options, m_host.EventPipeName());
        // Stamped before sending, so that silence is measured from this request and not from an
        // older time.
        m_lastAnswer = GetTickCount();
        const bool sent = m_host.SendToServiceAwaitingAnswers(request);
        if (!sent) {
            // No service: no scan, and the job has ended.
            AddLogEntry(L"The antivirus scan request did not reach the service");
            // Even without a scan the report gets its end part and the owner is told, so the job
            // does not hang.
            Finished();
            return;
        }
        // m_running is read again because the finishing record may arrive just as the wait gives
        // up; then there is no missing result to log.
        if (!WaitWhilePeerAnswers(m_running, m_lastAnswer, m_closing.Get(), silenceMs) && m_running) {
            AddLogEntry(L"The antivirus scan sent no events: the job ended without its result");
            Finished();
        }
    });
}

// No length is passed along, so record must point to at least sizeof(suite::ThreatRecord) readable
// bytes.
void CScheduledAntivirusRun::OnRecord(const BYTE* record)
{
    if (!m_running)
        return;  // no antivirus scan of this run is going on
    // Any record counts as a sign of life, even one whose code is ignored below.
    m_lastAnswer = GetTickCount();
    int32_t code = 0;
    std::memcpy(&code, record, 4);
    // Tested before the range check, so the end is recognised whatever number it has.
    if (code == suite::kAntivirusScanFinished) {
        Finished();
        return;
    }
    if (code < 0 || code > 199)
        return;  // a status text (408): nothing to show
    suite::ThreatRecord event{};
    // Worked on as a copy, because FormatEntryText may shorten the key in it.
    std::memcpy(&event, record, sizeof(event));
    // Codes 0-99 can only lead to a log line; 100-199 can add report rows.
    if (code < 100)
        ShowStatusRecord(event);
    else
        ShowScannedData(event);
}

void CScheduledAntivirusRun::ShowStatusRecord(suite::ThreatRecord& event)
{
    SchedulerGuarded(L"Exception in CKelSchScannerDlg::ShowStatusRecord", [&] {
        const auto database = OpenThreatDatabase();
        const std::wstring second = suite::RecordTextUpToEnd(event.secondText, 260);
        const std::wstring prefix = second.empty() ? L"" : second + L".";
        std::wstring name, description;
        BYTE level = 0;
        database->GetThreatInfo(event.threatIdOrDword, name, level, description, prefix, event.code);
        const std::wstring entry = suite::RecordTextUpToEnd(event.firstText, 520);
        // Code 35 skips the exclusion lookup altogether.
        if (event.code != 35 && database->IsExcluded(event.threatIdOrDword, name, entry))
            AddLogEntry(L"Excluded Entry : %s %s", name.c_str(), entry.c_str());
        database->DeInitializeDatabase();
    });
}

void CScheduledAntivirusRun::ShowScannedData(suite::ThreatRecord& event)
{
    SchedulerGuarded(L"Exception in CKelSchScannerDlg::ShowScannedData", [&] {
        const auto database = OpenThreatDatabase();
        // The exclusion check and the report row both use this formatted text, so exclusions are
        // compared with what the report would show.
        const std::wstring entry = FormatEntryText(event);
        std::wstring name;
        // With no threat id, these codes carry the name in the record itself, so the database is
        // not asked for one. FormatEntryText leaves the second text out for them, so it is not
        // shown twice.
        if (event.threatIdOrDword == 0 && event.code >= 136 && event.code <= 141) {
            name = suite::RecordTextUpToEnd(event.secondText, 260);
        } else {
            const std::wstring second = suite::RecordTextUpToEnd(event.secondText, 260);
            std::wstring description;
            BYTE level = 0;
            // The second text goes in with a dot appended, "abc" as "abc."; an empty one stays
            // empty instead of becoming a lone dot.
            database->GetThreatInfo(event.threatIdOrDword, name, level, description,
                                    second.empty() ? L"" : second + L".", event.code);
        }
        if (database->IsExcluded(event.threatIdOrDword, name, entry))
            AddLogEntry(L"Excluded Entry : %s : %s", name.c_str(), entry.c_str());
        else
            m_reports.WriteHTMLPageRecord(ReportKind::Antivirus, AntivirusReportRow(name, entry, event.action));
        database->DeInitializeDatabase();
    });
}

void CScheduledAntivirusRun::Finished()
{
    // The exchange lets one caller through when the finishing record and Run's timeout meet;
    // otherwise the end part and m_ended could come twice.
    if (!m_running.exchange(false))
        return;
    // Written before m_ended, so the owner hears of the end when the report's closing part has
    // been handled.
    m_reports.WriteHTMLPageEndPart(ReportKind::Antivirus);
    m_ended();
}

} // namespace schedscan
