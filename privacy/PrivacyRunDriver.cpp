// CPrivacyRun: the servers' life, one privacy run and the recycle-bin hot key.
#include "foundation/state/ProgramState.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include "privacy/EventHandler.h"
#include "privacy/PrivacyComThread.h"
#include "privacy/PrivacyRecord.h"
#include "privacy/PrivacyReportFile.h"
#include "privacy/PrivacyRun.h"

namespace {

constexpr LPCWSTR kStoppedText = L"Privacy Cleaning Stopped by User!";

struct ServerCreation {
    CPrivacyRun::Server server;
    CleaningServerKind kind;
    LPCWSTR failureText;
};
// InitTracewipe walks these rows from the top and returns at the first server it can't make, so
// the rows below a failed one stay unmade in that call. With the coordinator first, its event sink
// is connected before any cleaning server is created.
const ServerCreation kCreation[] = {
    {CPrivacyRun::kCoordinator, CleaningServerKind::Coordinator,
     L"Tracewipe Object creation Failed. Please Reinstall the product!!"},
    {CPrivacyRun::kWindows, CleaningServerKind::Windows,
     L"TWWindows Object Creation Failed. Please Reinstall the product!!"},
    {CPrivacyRun::kStartMenu, CleaningServerKind::StartMenu,
     L"TWStart Object Creation Failed. Please Reinstall the product!!"},
    {CPrivacyRun::kMessenger, CleaningServerKind::Messenger,
     L"Create Instance Failed For Instatnt Messenger.Please Reinstall the product!!"},
    {CPrivacyRun::kInternetExplorer, CleaningServerKind::InternetExplorer,
     L"Create Instance Failed For Instatnt IE browser.Please Reinstall the product!!"},
    {CPrivacyRun::kNetscape, CleaningServerKind::Netscape,
     L"Create Instance Failed For Instatnt Netscape browser.Please Reinstall the product!!"},
    {CPrivacyRun::kOpera, CleaningServerKind::Opera,
     L"Create Instance Failed For Instatnt Opera browser.Please Reinstall the product!!"},
    {CPrivacyRun::kChrome, CleaningServerKind::Chrome,
     L"Create Instance Failed For Instatnt Chrome browser.Please Reinstall the product!!"},
    {CPrivacyRun::kFirefox, CleaningServerKind::Firefox,
     L"Create Instance Failed For Instatnt Firefox browser.Please Reinstall the product!!"},
};

// One server of a run: the mask that selects its options, the values of that
// mask that mean nothing selected, its record label and status text, and the
// position of its Execute.
struct RunStep {
    CPrivacyRun::Server server;
    PrivacyMask mask;
    DWORD skipWhen[2];
    // How many entries of skipWhen count. A row that gives one value leaves the second
    // zero-filled; without the count, a Windows mask of 0 would match that filler and the step
    // would be skipped.
    int skipCount;
    LPCWSTR label;
    LPCWSTR status;
    int execute;
};
// The run takes these rows from top to bottom, and kLastStepWithStopCheck is an index into them,
// so moving or inserting a row also changes where a stop is noticed.
const RunStep kRunSteps[] = {
    {CPrivacyRun::kWindows, kMaskWindows, {0xFFFFF800}, 1, L"Windows", L"Cleaning Windows History...",
     slot::kWindowsExecute},
    {CPrivacyRun::kStartMenu, kMaskStartMenu, {0xFFFFFF80}, 1, L"Start Menu", L"Cleaning Recent History...",
     slot::kStartMenuExecute},
    {CPrivacyRun::kMessenger, kMaskMessenger, {0xFFFFFFFC}, 1, L"Messenger", L"Cleaning Messenger History...",
     slot::kMessengerExecute},
    {CPrivacyRun::kInternetExplorer, kMaskInternetExplorer, {0xFFFFFF80}, 1, L"Internet Explorer",
     L"Cleaning Internet Explorer History...", slot::kInternetExplorerExecute},
    {CPrivacyRun::kNetscape, kMaskNetscape, {0xFFFFFFB4, 0}, 2, L"Netscape", L"Cleaning Netscape History...",
     slot::kNetscapeExecute},
    {CPrivacyRun::kOpera, kMaskOpera, {0xFFFFFF34}, 1, L"Opera", L"Cleaning Opera History...",
     slot::kBrowserExecute},
    {CPrivacyRun::kChrome, kMaskChrome, {0}, 1, L"Chrome", L"Cleaning Chrome History...",
     slot::kBrowserExecute},
    {CPrivacyRun::kFirefox, kMaskFirefox, {1, 0}, 2, L"Firefox", L"Cleaning Firefox History...",
     slot::kBrowserExecute},
};
// The steps after which a stop is looked at (Windows to Netscape).
constexpr int kLastStepWithStopCheck = 4;

// Compares the whole mask, not single bits: for Internet Explorer 0xFFFFFF80 skips the step, while
// 0xFFFFFF81 runs it.
bool NothingSelected(const RunStep& step, DWORD mask)
{
    for (int i = 0; i < step.skipCount; ++i)
        if (mask == step.skipWhen[i])
            return true;
    return false;
}

// The result text of a run that recovered no space: the system drive's.
CString NoSpaceRecoveredText()
{
    wchar_t drive[MAX_PATH] = {};
    // The call returns 0 when the variable is missing and the needed size when the buffer is too
    // small, so both cases fall back to "C:". With "D:" the text becomes "D: Drive Space is
    // Optimized."
    const DWORD length = ::GetEnvironmentVariableW(L"SystemDrive", drive, MAX_PATH);
    CString text = length > 0 && length < MAX_PATH ? CString(drive) : CString(L"C:");
    return text + L" Drive Space is Optimized.";
}

}

// A server that can't be made does not fail the constructor: its pointer stays null, and the run
// and the hot key test each pointer before calling through it.
CPrivacyRun::CPrivacyRun(IRunProgressSink* sink)
    : m_pSink(sink), m_comThread(std::make_unique<CPrivacyComThread>())
{
    InitTracewipe();
    m_comThread->Run([&] {
        if (Coordinator())
            SetDeleteMode(true);
    });
}

CPrivacyRun::~CPrivacyRun()
{
    // The order matters: the event sink is disconnected while the coordinator still exists, and
    // both steps need the COM thread, which therefore goes last.
    CloseConnection();
    ReleaseServers();
    m_comThread.reset();
}

void CPrivacyRun::ShowStatus(const CString& text)
{
    if (m_pSink)
        m_pSink->ShowRunText(RunLine::Status, text);
}

// Can be called again after a failure: servers that already exist are skipped, so a second call
// resumes at the first missing one and neither replaces a live pointer nor connects a second sink
// to the same coordinator.
BOOL CPrivacyRun::InitTracewipe()
{
    BOOL result = FALSE;
    m_comThread->Run([&] {
        result = Guarded({L"CPrivacyCleanerDlg::InitTracewipe()"}, FALSE, [&]() -> BOOL {
            for (const ServerCreation& row : kCreation) {
                if (m_servers[row.server])
                    continue;
                m_servers[row.server] = CreateCleaningServer(row.kind);
                if (!m_servers[row.server]) {
                    AddLogEntry(row.failureText);
                    return FALSE;
                }
                if (row.server == kCoordinator) {
                    if (m_pEventHandler)
                        CloseConnection();
                    m_pEventHandler = CEventHandler::ConnectToServer(m_servers[kCoordinator], this);
                }
            }
            return TRUE;
        });
    });
    return result;
}

void CPrivacyRun::CloseConnection()
{
    m_comThread->Run([&] {
        Guarded({L"CPrivacyCleanerDlg::CloseConnection()"}, [&] {
            if (!m_pEventHandler)
                return;
            CEventHandler* sink = m_pEventHandler;
            // Cleared before the sink is deleted, so a repeated call, such as the destructor's
            // after an explicit close, finds null and does nothing.
            m_pEventHandler = nullptr;
            CEventHandler::DeleteConnector(sink);
        });
    });
}

void CPrivacyRun::ReleaseServers()
{
    m_comThread->Run([&] {
        for (IUnknown*& server : m_servers) {
            if (server)
                server->Release();
            server = nullptr;
        }
    });
}

// Remembers the mode even without a coordinator, since the hot key reads m_bDeleteMode to know
// what to restore. Its callers are already on the COM thread, so the field needs no lock.
void CPrivacyRun::SetDeleteMode(bool deleteMode)
{
    m_bDeleteMode = deleteMode;
    if (Coordinator())
        server_call::Option(Coordinator(), slot::kSetDeleteMode, deleteMode);
}

BOOL CPrivacyRun::ExecutePrivacyOptions()
{
    // Raised before the work is handed over, so the hot key is refused while this run is still
    // waiting for the COM thread, not just once it has started.
    ++m_nBusy;
    BOOL result = FALSE;
    m_comThread->Run([&] {
        result = Guarded({L"CPrivacyCleanerDlg::ExecutePrivacyOptions()"}, FALSE, [&] { return RunOnServerThread(); });
    });
    --m_nBusy;
    return result;
}

// The body of a run, already on the COM thread. The mode and the masks reach the servers before
// the log is opened and the steps execute. A stopped run returns FALSE without reporting. A
// finished clean returns TRUE after ReportRun; a scan goes on to write its records to the report
// file, and returns FALSE if there are none.
BOOL CPrivacyRun::RunOnServerThread()
{
    // A missing checkDel reads as 0 and so means scan; nothing but an exact 1 puts the servers in
    // delete mode.
    const bool scan = ReadPrivacyDword(kPrivacySettingsKey, kCheckDelValue) != 1;
    if (IsStopRequested()) {
        ShowStatus(kStoppedText);
        return FALSE;
    }
    SetDeleteMode(!scan);
    ReadPrivacySettings();
    SetWindowsSettingsInBackEnd();
    SetStartMenuSettingsInBackEnd();
    SetMessangerSettingsInBackEnd();
    SetBrowserSettingsInBackEnd();
    if (Coordinator())
        server_call::Run(Coordinator(), slot::kInitializeLog);

    const auto stopped = [&] {
        if (!IsStopRequested())
            return false;
        if (Coordinator())
            server_call::Run(Coordinator(), slot::kStop);
        ShowStatus(kStoppedText);
        return true;
    };
    if (stopped())
        return FALSE;

    for (int index = 0; index < (int)(sizeof(kRunSteps) / sizeof(kRunSteps[0])); ++index) {
        const RunStep& step = kRunSteps[index];
        IUnknown* server = m_servers[step.server];
        if (server && !NothingSelected(step, m_masks[step.mask])) {
            if (scan)
                AddPrivacyRecord(step.label, kPrivacyOption);
            ShowStatus(step.status);
            if (step.server == kNetscape) {
                // The path found here is kept in the member, so later runs reuse it without asking
                // the server again. Of several profiles offered, the first is taken.
                if (m_strNetscapeProfilePath.IsEmpty()) {
                    const CStringArray paths = server_call::GetStrings(server, slot::kNetscapeGetProfilePaths);
                    if (paths.GetSize() > 0)
                        m_strNetscapeProfilePath = paths[0];
                }
                if (!m_strNetscapeProfilePath.IsEmpty())
                    server_call::Text(server, slot::kNetscapeSetProfilePath, m_strNetscapeProfilePath);
            }
            server_call::Run(server, step.execute);
        }
        // Looked at after skipped steps too. Indexes 0 to 4 are Windows to Netscape; a stop asked
        // during Opera, Chrome or Firefox no longer ends the run, which goes on to its report.
        if (index <= kLastStepWithStopCheck && stopped())
            return FALSE;
    }

    ::Sleep(1000);
    ReportRun();
    if (!scan)
        return TRUE;
    if (!g_pPrivacyRecordHead) {
        AddLogEntry(L" No Entries to delete");
        return FALSE;
    }
    CString baseName;
    CRegistry registry;
    registry.Get(kHomeSettingsKey, kReportFileNameValue, baseName);
    // Reached only by a scan with records, so after a clean or a stopped run RunReportPath() still
    // gives the path of an earlier scan.
    m_strRunReportPath = CPrivacyReportFile::PathForRun(baseName);
    if (m_strRunReportPath.IsEmpty()) {
        AddLogEntry(L"No report file name for this run: the privacy report is not written");
        return TRUE;
    }
    const CPrivacyReportFile report(m_strRunReportPath);
    for (const PRIVACY_RECORD* record = g_pPrivacyRecordHead; record; record = record->next) {
        report.Append(record->text, record->type);
        DoEvents();
    }
    return TRUE;
}

void CPrivacyRun::ReportRun()
{
    CString result;
    // Read once, so the status line and the stored report show the same figure even if the atomic
    // total changes meanwhile. A total of 12.5 gives "12.50 MB of Space Recovered" and "12.50MB
    // Space to recover"; a total of 0 shows the drive text but still stores "0.00MB Space to
    // recover".
    const float total = m_fRecoveredMB.load();
    if (total > 0)
        result.Format(L"%.2f MB of Space Recovered", (double)total);
    else
        result = NoSpaceRecoveredText();
    if (result.GetLength() > 400)
        result = result.Left(400);
    CString details;
    details.Format(L"%.2fMB Space to recover", (double)total);
    CLastScanReport().Write(kLastScanSectionPrivacy, details);
    ShowStatus(result);
}

LRESULT CPrivacyRun::HandleRecycleHotKey(WPARAM, LPARAM)
{
    int idle = 0;
    // Succeeds only when the count is 0, testing and claiming in one step, so two key presses
    // can't both get in. A run started during the erase raises the count to 2, which is why the
    // end subtracts 1 instead of storing 0.
    if (!m_nBusy.compare_exchange_strong(idle, 1)) {
        AddLogEntry(L"Recycle bin hot key ignored: a privacy run is under way");
        return 1;
    }
    m_comThread->Run([&] {
        Guarded({L"CPrivacyCleanerDlg::HandleRecycleHotKey()"}, [&] {
            // Read on the COM thread, where runs change it, so it is the mode in force just before
            // this erase. Putting it back keeps the erase from leaving a scan's servers in delete
            // mode.
            const bool previousMode = m_bDeleteMode;
            SetDeleteMode(true);
            if (Coordinator())
                server_call::Run(Coordinator(), slot::kInitializeLog);
            if (m_servers[kWindows])
                server_call::Run(m_servers[kWindows], slot::kWindowsEmptyRecycleBin);
            SetDeleteMode(previousMode);
        });
    });
    --m_nBusy;
    return 1;
}
