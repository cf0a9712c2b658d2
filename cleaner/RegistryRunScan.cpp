// CRegistryRun: the scan, its records and the backup store's name.
#include "cleaner/RegistryRun.h"
#include "cleaner/FoundEntries.h"
#include "cleaner/RCReportFile.h"
#include "cleaner/RegistryModuleKeys.h"
#include "classlib/Time.h"
#include "classlib/Wnd.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/TabDialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/logs/Log.h"
#include "foundation/registry/Registry.h"
#include "foundation/state/ProgramState.h"
#include <cwchar>

namespace {

void LogHyphenLine() { AddLogEntry((L"\n" + CString(L'-', 76) + L"\n").GetString(), nullptr, nullptr, 0); }

CString ReadReportFileName()
{
    CString path;
    CProductRegistry().Get(kHomeSettingsKey, kReportFileNameValue, path);
    return path;
}

} // namespace

CRegistryRun::CRegistryRun(CServiceRemover* serviceRemover, IRunProgressSink* sink)
    : m_scanner(std::make_unique<CVantorelScannerWrapper>()), m_pServiceRemover(serviceRemover), m_pSink(sink)
{
    // -1 marks a slot without a scan id.
    for (int& id : m_nScanIds)
        id = -1;
}

CRegistryRun::~CRegistryRun() = default;

// There are two flags to set, the run's own and the scanner's. ClearStop has to reset the same
// pair, or one side would still see the old request.
void CRegistryRun::RequestStop()
{
    m_stop.Request();
    m_scanner->SetStopFlag(1);
}

void CRegistryRun::ClearStop()
{
    m_stop.Clear();
    m_scanner->SetStopFlag(0);
}

// Without a sink the text is dropped, so a run works with no window attached.
void CRegistryRun::ShowStatus(const CString& text)
{
    if (m_pSink)
        m_pSink->ShowRunText(RunLine::Status, text);
}

// True also after a stop by the user; m_bScanRecorded tells whether the result was written.
bool CRegistryRun::Scan()
{
    return Guarded({L"CRegistryCleanerDlg::ExecuteScan()"}, false, [&] {
        ScanAndRecord();
        return true;
    });
}

// Reads the comma separated ids into m_nScanIds from the front. Without the settings key the ids
// stay as they were.
void CRegistryRun::ReadScanOptions()
{
    CProductRegistry registry;
    if (!registry.KeyExists(kScanSettingsKey))
        return;
    CString options;
    registry.Get(kScanSettingsKey, kScanOptionsValue, options);
    // Clears first, so a shorter list leaves no ids of an earlier one behind it.
    for (int& id : m_nScanIds)
        id = -1;
    int filled = 0;
    int start = 0;
    // With "12,,5" the first token is 12, the second is empty and takes no slot, and the third has
    // no comma, so start becomes -1 and ends the loop. The result is 12, 5 and then -1. Ids beyond
    // kScanIdCount are ignored.
    while (filled < kScanIdCount && start >= 0 && start < options.GetLength()) {
        int comma = options.Find(L',', start);
        CString token = comma < 0 ? options.Mid(start) : options.Mid(start, comma - start);
        start = comma < 0 ? -1 : comma + 1;
        if (!token.IsEmpty())
            m_nScanIds[filled++] = static_cast<int>(wcstol(token, nullptr, 10));
    }
}

void CRegistryRun::ScanAndRecord()
{
    Guarded({L"HandleScanning"}, [&] {
        ReadScanOptions();
        // Cleared before the stop check, so a run stopped at once does not keep the success of the
        // run before.
        m_bScanRecorded = false;
        if (IsStopRequested()) {
            ShowStatus(kStoppedByUserText);
            return;
        }
        m_scanner->ResetFoundCount();
        m_scanner->StartScan(m_nScanIds, m_pSink);
        // Copied now because the scanner's own count is reset at the end, while the texts and
        // stored values below still need it.
        m_nFoundCount = m_scanner->GetFoundCount();

        CString details;
        details.Format(L"%d Invalid entries found", m_nFoundCount);
        m_bScanRecorded = CLastScanReport().Write(kLastScanSectionRegistry, details);
        if (!m_bScanRecorded)
            AddLogEntry(L"The scan's result could not be written to " + CLastScanReport().Path());
        CString count;
        count.Format(L"%d", m_nFoundCount);
        // FinishClean later lowers this same value by the number of deleted entries.
        CProductRegistry().Set(kHomeSettingsKey, kHomeRegistryDetailsValue, count.GetString());

        LogHyphenLine();
        CString total;
        total.Format(L"Total invalid entries: %d", m_nFoundCount);
        AddLogEntry(total, nullptr, nullptr, 0);
        LogHyphenLine();

        WriteReportRecords();
        // A scan stopped midway has still stored its count and report records; only the closing
        // status differs.
        if (IsStopRequested()) {
            ShowStatus(kStoppedByUserText);
            return;
        }
        ShowStatus(m_bScanRecorded ? total : total + L". " + kLastScanNotRecordedText);
        m_scanner->ResetFoundCount();
    });
}

// Writes one record for each found entry that is not a child and leaves the list untouched, since
// Clean works from it afterwards.
void CRegistryRun::WriteReportRecords()
{
    Guarded({L"CRegistryCleanerDlg::AddDatabaseInDirectry()"}, [&] {
        CProductRegistry().Set(kScanSettingsKey, kReportWrittenValue, DWORD(1));
        m_strReportFile = ReadReportFileName();
        if (!g_pFoundEntries) {
            LogNoEntriesToDelete();
            ShowStatus(L"Registry is Cleaned and Optimized.");
            CRCReportFile(m_strReportFile).AppendEmpty();
            return;
        }
        CRCReportFile::Appender report(m_strReportFile);
        for (const FOUND_ENTRY* entry = g_pFoundEntries; entry; entry = entry->pNext) {
            if (entry->nChildFlag)
                continue;
            // The first record that cannot be appended ends the report; the ones before it are not
            // taken back.
            if (!WriteReportRecord(report, *entry))
                return;
            // What runs during the pump must not free list entries, because entry->pNext is read
            // right after it.
            if (PumpDue())
                DoEvents();
        }
    });
}

bool CRegistryRun::WriteReportRecord(CRCReportFile::Appender& report, const FOUND_ENTRY& entry)
{
    if (report.Append(
            CRCReportFile::MakeRecord(entry.szKey, entry.szValue, entry.szData, entry.nCategoryId, entry.nKind)))
        return true;
    AddLogEntry(L"Exception caught in CRegistryCleanerDlg::WriteToDBForReport()");
    return false;
}

// Makes the parent folder if needed, but not the store itself, and returns the store's path. On
// failure the result is empty, which makes Clean keep every entry.
CString CRegistryRun::NewBackupStorePath(const CString& folderName)
{
    return Guarded({L"RegistryCleanerDlg::GetBackupDBFile"}, CString(), [&] {
        CString folder = CCPUInfo().GetInstallPath() + folderName;
        DWORD attributes = GetFileAttributesW(folder);
        bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        // Creates just the last level, so the install folder has to exist. A plain file of the
        // same name makes this fail too.
        if (!isFolder && !CreateDirectoryW(folder, nullptr)) {
            AddLogEntry(L"Exception caught in RegistryCleanerDlg::GetBackupDBFile");
            return CString();
        }
        CTime now = CTime::GetCurrentTime();
        CString name;
        // 5 March 2024 at 10:07:09 gives "05_03_2024 10-07-09". The time uses hyphens because
        // Windows file names cannot hold colons.
        name.Format(L"%02d_%02d_%d %s", now.GetDay(), now.GetMonth(), now.GetYear(),
                    now.Format(L"%H-%M-%S").GetString());
        CProductRegistry().Set(kScanSettingsKey, kBackupStoreNameValue, name.GetString());
        return folder + L"\\" + name;
    });
}
