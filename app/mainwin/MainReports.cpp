// The main window's Reports page: the scan history of the run-report folder
// and the duplicate finder's report folder, trimmed, listed, deleted and
// opened in their viewers; the list itself is CReportHistoryList.
#include "app/mainwin/DuplicatePage.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/PCReports.h"
#include "app/mainwin/RunReportFolder.h"
#include "controls/MessageBox.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/Registry.h"

namespace {

// Also decides which viewer opens: a history entry in this folder goes to the run report window,
// an entry from elsewhere to the duplicate report.
constexpr LPCWSTR kRunReportFolderName = L"VeltrixScanReportDB";
constexpr LPCWSTR kDuplicateReportFolderName = L"DuplicateFileScanReportDB";

CString ProgramFolderPath(LPCWSTR folderName)
{
    // No separator is put between the two parts, so the install path has to end in a backslash.
    CCPUInfo info;
    return info.GetInstallPath() + folderName;
}

} // namespace

CString CVantorelDlg::RunReportFolder()
{
    return ProgramFolderPath(kRunReportFolderName);
}

CString CVantorelDlg::DuplicateReportFolder()
{
    return ProgramFolderPath(kDuplicateReportFolderName);
}

void CVantorelDlg::GetBackupDBFile(LPCWSTR folderName)
{
    Guarded({L"CVantorelDlg::GetBackupDBFile"}, [&] {
        const CString folder = ProgramFolderPath(folderName);
        // Only an existing directory skips the creation; a plain file of that name does not count.
        // CreateDirectoryW makes the last level only, so the install folder must be there already.
        const DWORD attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            CreateDirectoryW(folder, nullptr);
        SYSTEMTIME now = {};
        // The time is taken once, so date and time in the name belong to the same moment. The name
        // is not returned but left in the registry as Report_Fname.
        GetLocalTime(&now);
        CRegistry registry;
        registry.Set64BitView(TRUE);
        registry.Set(L"SOFTWARE\\Veltrix\\Home_Settings", L"Report_Fname", RunReportFileName(folder, now));
    });
}

void CVantorelDlg::OnBnClickedBtnReports()
{
    Guarded({L"CVantorelDlg::OnBnClickedBtnReports"}, [&] {
        m_bHomeShown = 0;
        HideHomePageControls();
        HideBoostControls();
        if (m_pDuplicatePage)
            m_pDuplicatePage->HideDuplicateControls();
        // Makes the page on first use, so it must come before LoadScanHistory, which fills the
        // page's list.
        ShowReportsControls(true);
        m_btnClean.ShowWindow(SW_HIDE);
        m_btnScan.EnableWindow(TRUE);
        m_bBoostMode = 1;
        LoadScanHistory();
    });
}

BOOL CVantorelDlg::LoadScanHistory()
{
    Guarded({L"CVantorelDlg::LoadScanHistory"}, [&] { m_reportsPage.m_history.Load(RunReportFolder(), DuplicateReportFolder()); });
    return TRUE;
}

BOOL CVantorelDlg::DeleteScanHistory()
{
    Guarded({L"CVantorelDlg::DeleteScanHistory"}, [&] {
        // False is taken to mean that nothing was ticked. The list is loaded again in either case,
        // so it matches the folders afterwards.
        if (!m_reportsPage.m_history.DeleteTicked()) {
            CMessageBox box(this);
            box.m_strMessage = L"\n\n\n\nPlease select the option(s) to delete.";
            box.DoModal();
        }
        LoadScanHistory();
    });
    return TRUE;
}

void CVantorelDlg::OnBnClickedBtnDeleteLog()
{
    DeleteScanHistory();
}

void CVantorelDlg::OnBnClickedSelectAllHistory()
{
    Guarded({L"CVantorelDlg::OnBnClickedSelectAllHistory"}, [&] {
        // The returned state sets the picture of the box, which keeps it in step with the ticks in
        // the list.
        const bool allTicked = m_reportsPage.m_history.ToggleSelectAll();
        LoadCheckBox(m_reportsPage.m_history.m_selectAll, allTicked);
    });
}

void CVantorelDlg::OnHistoryItemActivate(NMHDR*, LRESULT* result)
{
    *result = 0;
    Guarded({L"CVantorelDlg::OnHistoryItemActivate"}, [&] {
        const CString path = m_reportsPage.m_history.LastSelectedPath();
        if (path.IsEmpty())
            return;
        // Without a backslash slash is -1: the folder becomes empty, the name is the whole path,
        // and the entry is handled as a duplicate report.
        const int slash = path.ReverseFind(L'\\');
        const CString folder = path.Left(slash < 0 ? 0 : slash);
        const CString name = path.Mid(slash + 1);
        // The file name carries the time stamp: characters 0 to 9 are the date, 10 is a separator,
        // 11 to 18 are the time. A change to the naming of reports must keep these positions.
        const CString date = name.Left(10), time = name.Mid(11, 8);
        if (folder.CompareNoCase(RunReportFolder()) != 0) {
            OpenDuplicateReport(path, date, time);
            return;
        }
        // The members are filled before DoModal because the viewer uses heading and path while it
        // initialises.
        CPCReports viewer(this);
        viewer.m_strHeading = L"Date:" + date + L" Time:" + time;
        viewer.m_strTime = time;
        viewer.m_strReportPath = path;
        viewer.DoModal();
    });
}
