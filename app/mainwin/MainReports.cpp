// The main window's Reports page: the scan history of the run-report folder
// and the duplicate finder's report folder, trimmed, listed, deleted and
// opened in their viewers.
#include "app/mainwin/DuplicatePage.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/PCReports.h"
#include "app/mainwin/RunReportFolder.h"
#include "controls/MessageBox.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "foundation/logs/Guard.h"
#include "foundation/registry/Registry.h"

namespace {

constexpr LPCWSTR kRunReportFolderName = L"VeltrixScanReportDB";
constexpr LPCWSTR kDuplicateReportFolderName = L"DuplicateFileScanReportDB";

CString ProgramFolderPath(LPCWSTR folderName)
{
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
        const DWORD attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            CreateDirectoryW(folder, nullptr);
        SYSTEMTIME now = {};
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
        ShowReportsControls(true);
        m_btnClean.ShowWindow(SW_HIDE);
        m_btnScan.EnableWindow(TRUE);
        m_bBoostMode = 1;
        LoadScanHistory();
    });
}

BOOL CVantorelDlg::LoadScanHistory()
{
    Guarded({L"CVantorelDlg::LoadScanHistory"}, [&] {
        m_historyList.DeleteAllItems();
        const CString runs = RunReportFolder(), duplicates = DuplicateReportFolder();
        TrimReportFolder(runs, kReportFolderLimit, true);
        TrimReportFolder(duplicates, kReportFolderLimit, false);
        std::vector<CString> listed = ListReportFolder(runs, true);
        for (const CString& path : ListReportFolder(duplicates, false))
            listed.push_back(path);
        for (const CString& path : listed) {
            const int row = m_historyList.InsertItem(m_historyList.GetItemCount(), L" ");
            m_historyList.SetItemText(row, 1, path);
            m_historyList.SetItemBkColor(row, RGB(255, 255, 255), FALSE);
            m_historyList.SetItemTextColor(row, RGB(75, 75, 75), FALSE);
            m_historyList.SetItemStyle(row, 0x30, FALSE);
        }
        m_historyList.Invalidate();
    });
    return TRUE;
}

BOOL CVantorelDlg::DeleteScanHistory()
{
    Guarded({L"CVantorelDlg::DeleteScanHistory"}, [&] {
        bool anyChecked = false;
        for (int row = 0; row < m_historyList.GetItemCount(); ++row) {
            if (!m_historyList.GetCheck(row))
                continue;
            anyChecked = true;
            DeleteRunReport(m_historyList.GetItemText(row, 1));
        }
        if (!anyChecked) {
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
        m_bHistoryAllChecked = !m_bHistoryAllChecked;
        LoadCheckBox(m_historySelectAll, m_bHistoryAllChecked != 0);
        for (int row = 0; row < m_historyList.GetItemCount(); ++row)
            m_historyList.SetCheck(row, m_bHistoryAllChecked);
    });
}

void CVantorelDlg::OnHistoryItemActivate(NMHDR*, LRESULT* result)
{
    *result = 0;
    Guarded({L"CVantorelDlg::OnHistoryItemActivate"}, [&] {
        int row = -1, last = -1;
        while ((row = m_historyList.GetNextItem(row, LVNI_SELECTED)) >= 0)
            last = row;
        if (last < 0)
            return;
        const CString path = m_historyList.GetItemText(last, 1);
        const int slash = path.ReverseFind(L'\\');
        const CString folder = path.Left(slash < 0 ? 0 : slash);
        const CString name = path.Mid(slash + 1);
        const CString date = name.Left(10), time = name.Mid(11, 8);
        if (folder.CompareNoCase(RunReportFolder()) != 0) {
            OpenDuplicateReport(path, date, time);
            return;
        }
        CPCReports viewer(this);
        viewer.m_strHeading = L"Date:" + date + L" Time:" + time;
        viewer.m_strTime = time;
        viewer.m_strReportPath = path;
        viewer.DoModal();
    });
}
