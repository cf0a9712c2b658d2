// CRegistryCleanerDlg: the scan, its records and the backup store's name.
#include "cleaner/RegistryCleanerDlg.h"
#include "app/state/ProgramState.h"
#include "cleaner/FoundEntries.h"
#include "cleaner/RCReportFile.h"
#include "cleaner/RegistryModuleKeys.h"
#include "classlib/Time.h"
#include "classlib/Wnd.h"
#include "controls/LoomwatchDlgBitmaps.h"
#include "controls/TabDialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "foundation/CPUInfo.h"
#include "foundation/Guard.h"
#include "foundation/LastScanReport.h"
#include "foundation/Log.h"
#include "foundation/Registry.h"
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

// m_scanner owns the scanner and m_pScanner only points to it, for the pages built in NewPage. A
// slot of m_nScanIds without an id holds -1.
CRegistryCleanerDlg::CRegistryCleanerDlg(CWnd* progressStatus, CWnd* countStatus, CServiceRemover* serviceRemover,
                                         CWnd* parent)
    : CDialog(IDD, parent), m_pScanner(nullptr), m_pProgressStatus(progressStatus), m_pCountStatus(countStatus),
      m_scanner(std::make_unique<CVantorelScannerWrapper>()), m_pServiceRemover(serviceRemover)
{
    m_pScanner = m_scanner.get();
    for (int& id : m_nScanIds)
        id = -1;
    m_pSkin = new CLoomwatchDlgBitmaps(this, 1194, 1194, 1194, 1194, 1194, 1194, 1194, 1194, -1, -1);
}

CRegistryCleanerDlg::~CRegistryCleanerDlg()
{
    delete m_pToolTip;
    delete m_pTabDialog;
    DeletePagesAndButtons();
    delete m_pSkin;
}

void CRegistryCleanerDlg::SetProgressText(const CString& text)
{
    if (m_pProgressStatus)
        m_pProgressStatus->SetWindowText(text);
}

// HandleScanning gives no result, so true also comes back after the user stopped the scan or when
// its record could not be written; m_bScanRecorded and the status text tell these apart.
bool CRegistryCleanerDlg::ExecuteScan()
{
    return Guarded({L"CRegistryCleanerDlg::ExecuteScan()"}, false, [&] {
        HandleScanning();
        return true;
    });
}

// Splits the comma-separated ids into m_nScanIds. "3,,7" gives 3 and 7 in the first two slots and
// leaves -1 in the rest, as the empty token is skipped without using a slot. Ids beyond
// kScanIdCount are ignored, and a token that is no number counts as 0, as wcstol gives.
void CRegistryCleanerDlg::ReadScanOptions()
{
    CProductRegistry registry;
    if (!registry.KeyExists(kScanSettingsKey))
        return;
    CString options;
    registry.Get(kScanSettingsKey, kScanOptionsValue, options);
    // Reached only when the settings key exists; without it the ids read earlier stay. Clearing
    // first keeps a shorter list from leaving old ids behind its last one.
    for (int& id : m_nScanIds)
        id = -1;
    int filled = 0;
    int start = 0;
    while (filled < kScanIdCount && start >= 0 && start < options.GetLength()) {
        int comma = options.Find(L',', start);
        CString token = comma < 0 ? options.Mid(start) : options.Mid(start, comma - start);
        start = comma < 0 ? -1 : comma + 1;
        if (!token.IsEmpty())
            m_nScanIds[filled++] = static_cast<int>(wcstol(token, nullptr, 10));
    }
}

void CRegistryCleanerDlg::HandleScanning()
{
    Guarded({L"HandleScanning"}, [&] {
        ReadScanOptions();
        // Cleared before the stop test, so that a scan stopped before it starts does not show the
        // record of an earlier one.
        m_bScanRecorded = false;
        if (g_bStopScan) {
            SetProgressText(kStoppedByUserText);
            return;
        }
        m_pScanner->ResetFoundCount();
        m_pScanner->StartScan(m_nScanIds, m_pProgressStatus, m_pCountStatus);
        m_nFoundCount = m_pScanner->GetFoundCount();

        CString details;
        details.Format(L"%d Invalid entries found", m_nFoundCount);
        m_bScanRecorded = CLastScanReport().Write(kLastScanSectionRegistry, details);
        if (!m_bScanRecorded)
            AddLogEntry(L"The scan's result could not be written to " + CLastScanReport().Path());
        CString count;
        count.Format(L"%d", m_nFoundCount);
        CProductRegistry().Set(kHomeSettingsKey, kHomeRegistryDetailsValue, count.GetString());

        LogHyphenLine();
        CString total;
        total.Format(L"Total invalid entries: %d", m_nFoundCount);
        AddLogEntry(total, nullptr, nullptr, 0);
        LogHyphenLine();

        AddDatabaseInDirectry();
        // The count and report steps are over by now, so a stop changes the status text and skips
        // the last reset, which the next scan makes up for before it starts the scanner.
        if (g_bStopScan) {
            SetProgressText(kStoppedByUserText);
            return;
        }
        SetProgressText(m_bScanRecorded ? total : total + L". " + kLastScanNotRecordedText);
        m_pScanner->ResetFoundCount();
    });
}

// Puts the non-child entries of the found list into the report file, or one empty record when
// nothing was found. The first record that cannot be written ends the loop; those before it stay
// in the file.
void CRegistryCleanerDlg::AddDatabaseInDirectry()
{
    Guarded({L"CRegistryCleanerDlg::AddDatabaseInDirectry()"}, [&] {
        CProductRegistry().Set(kScanSettingsKey, kReportWrittenValue, DWORD(1));
        if (!g_pFoundEntries) {
            LogNoEntriesToDelete();
            SetProgressText(L"Registry is Cleaned and Optimized.");
            m_strReportFile = ReadReportFileName();
            WriteToDBForReport(m_strReportFile);
            return;
        }
        m_strReportFile = ReadReportFileName();
        for (const FOUND_ENTRY* entry = g_pFoundEntries; entry; entry = entry->pNext) {
            if (entry->nChildFlag)
                continue;
            if (!WriteToDBForReport(entry->szKey, entry->szValue, entry->szData, entry->szCategoryName,
                                    entry->nCategoryId, entry->nKind, entry->nChildFlag, entry->nSecondFlag,
                                    m_strReportFile))
                return;
            // Lets the window handle its messages between records. The loop reads pNext
            // afterwards, so no handler run here may free this entry.
            DoEvents();
        }
    });
}

bool CRegistryCleanerDlg::WriteToDBForReport(const CString& filePath)
{
    return CRCReportFile(filePath).AppendEmpty();
}

bool CRegistryCleanerDlg::WriteToDBForReport(const CString& key, const CString& value, const CString& data,
                                             const CString& /*categoryName*/, int categoryId, int kind,
                                             int /*childFlag*/, int /*secondFlag*/, const CString& filePath)
{
    if (CRCReportFile(filePath).Append(CRCReportFile::MakeRecord(key, value, data, categoryId, kind)))
        return true;
    AddLogEntry(L"Exception caught in CRegistryCleanerDlg::WriteToDBForReport()");
    return false;
}

// Names a new store after the current time: 5 March 2024, 14:07:09 gives "05_03_2024 14-07-09",
// with hyphens since a file name cannot hold colons. The settings get the bare name, the caller
// the full path; the file itself is not created here. Two calls within one second give the same
// name.
CString CRegistryCleanerDlg::GetBackupDBFile(const CString& folderName)
{
    return Guarded({L"RegistryCleanerDlg::GetBackupDBFile"}, CString(), [&] {
        // No backslash is put between the two, so the install path has to end in one.
        CString folder = CCPUInfo().GetInstallPath() + folderName;
        DWORD attributes = GetFileAttributesW(folder);
        bool isFolder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (!isFolder && !CreateDirectoryW(folder, nullptr)) {
            AddLogEntry(L"Exception caught in RegistryCleanerDlg::GetBackupDBFile");
            return CString();
        }
        CTime now = CTime::GetCurrentTime();
        CString name;
        name.Format(L"%02d_%02d_%d %s", now.GetDay(), now.GetMonth(), now.GetYear(),
                    now.Format(L"%H-%M-%S").GetString());
        CProductRegistry().Set(kScanSettingsKey, kBackupStoreNameValue, name.GetString());
        return folder + L"\\" + name;
    });
}
