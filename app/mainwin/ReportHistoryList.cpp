/*
 * Fills a list control with report paths from two folders and acts on its rows. The path shown in
 * column 1 is the only link from a row to its file: Load writes it there, and DeleteTicked and
 * LastSelectedPath read it back. AddColumns has to run before the first Load.
 */
#include "app/mainwin/ReportHistoryList.h"
#include "app/mainwin/RunReportFolder.h"

void CReportHistoryList::AddColumns()
{
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, 25);
    m_list.InsertColumn(1, L"Last Scan History", LVCFMT_LEFT, 700);
    // 0x25 is grid lines, check boxes and full-row selection; DeleteTicked and ToggleSelectAll
    // need the check boxes.
    m_list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x25);
}

void CReportHistoryList::Load(const CString& runFolder, const CString& duplicateFolder)
{
    // Trimming comes before listing, so no row names a file that the trim has just deleted.
    m_list.DeleteAllItems();
    TrimReportFolder(runFolder, kReportFolderLimit, true);
    TrimReportFolder(duplicateFolder, kReportFolderLimit, false);
    std::vector<CString> listed = ListReportFolder(runFolder, true);
    for (const CString& path : ListReportFolder(duplicateFolder, false))
        listed.push_back(path);
    for (const CString& path : listed) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), L" ");
        m_list.SetItemText(row, 1, path);
        m_list.SetItemBkColor(row, RGB(255, 255, 255), FALSE);
        m_list.SetItemTextColor(row, RGB(75, 75, 75), FALSE);
        m_list.SetItemStyle(row, 0x30, FALSE);
    }
    m_list.Invalidate();
}

bool CReportHistoryList::DeleteTicked()
{
    bool anyTicked = false;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (!m_list.GetCheck(row))
            continue;
        anyTicked = true;
        // Only the files go; the rows stay until the next Load.
        DeleteRunReport(m_list.GetItemText(row, 1));
    }
    return anyTicked;
}

bool CReportHistoryList::ToggleSelectAll()
{
    // The flag flips whatever the single ticks are, so rows ticked by hand do not change what the
    // next press does.
    m_bAllTicked = !m_bAllTicked;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetCheck(row, m_bAllTicked);
    return m_bAllTicked;
}

CString CReportHistoryList::LastSelectedPath() const
{
    // Starting at -1 makes the search include row 0; "last" means lowest in the list, not most
    // recently clicked.
    int row = -1, last = -1;
    while ((row = m_list.GetNextItem(row, LVNI_SELECTED)) >= 0)
        last = row;
    return last < 0 ? CString() : m_list.GetItemText(last, 1);
}
