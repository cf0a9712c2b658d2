// The duplicate finder page's choice of what to search: the page opened
// anew, the ticked drives, the folder browser, a dropped folder, and the
// exclude list kept in ExcludeDB.
#include "app/mainwin/DuplicatePage.h"
#include "app/mainwin/MainWindowControls.h"
#include "app/mainwin/MainWindowIds.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include <shlobj.h>

// Puts the page back at the choosing step. ShowDuplicateControls shows the choice and the results
// alike, so the result parts are hidden again right after it; in the other order they would stay
// visible.
void CDuplicatePage::OnFindDuplicate()
{
    ShowDuplicateControls();
    m_window.m_btnScan.EnableWindow(TRUE);
    m_window.m_btnScan.ShowWindow(SW_SHOW);
    m_window.m_btnClean.ShowWindow(SW_HIDE);
    ShowControls({&m_resultList, &m_resultSelectAll, &m_resultSelectAllLabel, &m_hintSelected, &m_hintClean,
                  &m_duplicatesCountLabel, &m_filesCountLabel, &m_foldersCountLabel, &m_duplicatesCount, &m_filesCount,
                  &m_foldersCount, &m_progressLabel, &m_progress}, SW_HIDE);
    SetScanFolderText(L"");
    m_sourceMode = DuplicateSourceMode::NothingChosen;
    EnableDuplicateControls(true);
    EnableMadeControls({&m_duplicatesCountLabel}, true);
    for (int row = 0; row < m_driveList.GetItemCount(); ++row)
        m_driveList.SetCheck(row, FALSE);
    m_resultList.DeleteAllItems();
    m_title.SetWindowText(L"Select Drive or Folder to Scan for Duplicate File");
    AddLogEntry(L"Inside Dublicate About button");
}

void CDuplicatePage::SetScanFolderText(const CString& path)
{
    m_folderEdit.SetWindowText(path);
}

// Rebuilds the whole selection from the ticks instead of following the one row that changed, so
// the order of the clicks does not matter.
void CDuplicatePage::OnDriveListItemChanged()
{
    m_selectedDrives.clear();
    for (int row = 0; row < m_driveList.GetItemCount(); ++row) {
        if (!m_driveList.GetCheck(row))
            continue;
        CString drive;
        // The item data of a row is its drive letter as a character: 'D' becomes "D:".
        drive.Format(L"%c:", wchar_t(m_driveList.GetItemData(row)));
        m_selectedDrives.push_back(drive);
    }
    const bool none = m_selectedDrives.empty();
    if (!none)
        m_sourceMode = DuplicateSourceMode::Drives;
    // Drives and a folder exclude each other: one ticked drive locks the folder box and the browse
    // button, and unticking the last one frees them. OnBrowseScanFolder locks the drive list in
    // the same way.
    EnableMadeControls({&m_folderEdit, &m_browseButton}, none);
}

std::vector<CString> CDuplicatePage::DriveRowTexts() const
{
    std::vector<CString> texts;
    for (int row = 0; row < m_driveList.GetItemCount(); ++row)
        texts.push_back(m_driveList.GetItemText(row, 0));
    return texts;
}

// The folder stands in column 1; column 0 is inserted with empty text.
std::vector<CString> CDuplicatePage::ExcludeRowTexts() const
{
    std::vector<CString> texts;
    for (int row = 0; row < m_excludeList.GetItemCount(); ++row)
        texts.push_back(m_excludeList.GetItemText(row, 1));
    return texts;
}

// Returns an empty string when the dialog is cancelled or the chosen item has no file system path,
// so callers test IsEmpty() and need no separate result.
CString CDuplicatePage::BrowseForFolder()
{
    CString path;
    LPITEMIDLIST root = nullptr;
    SHGetSpecialFolderLocation(m_window.m_hWnd, CSIDL_DRIVES, &root);
    std::vector<wchar_t> displayName(32767, L'\0');
    BROWSEINFOW browse{};
    browse.hwndOwner = m_window.m_hWnd;
    browse.pidlRoot = root;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = L"Select Folder from here.";
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    if (LPITEMIDLIST chosen = SHBrowseForFolderW(&browse)) {
        wchar_t folder[MAX_PATH] = {};
        if (SHGetPathFromIDListW(chosen, folder))
            path = folder;
        // The shell allocates both item lists and leaves them to the caller, so each is freed here
        // once it is no longer needed.
        CoTaskMemFree(chosen);
    }
    if (root)
        CoTaskMemFree(root);
    // A drive root is kept as its letter and colon.
    if (!path.IsEmpty() && path.Right(1) == L"\\")
        path = path.Left(path.GetLength() - 1);
    return path;
}

// Cancelling counts as a choice too: the box is emptied, the mode goes back to NothingChosen and
// the drive list can be used again.
void CDuplicatePage::OnBrowseScanFolder()
{
    const CString path = BrowseForFolder();
    SetScanFolderText(path);
    m_sourceMode = path.IsEmpty() ? DuplicateSourceMode::NothingChosen : DuplicateSourceMode::BrowsedFolder;
    EnableMadeControls({&m_driveList}, path.IsEmpty());
}

void CDuplicatePage::OnDroppedFolder(const CString& path)
{
    if (m_busy)
        return;
    // StartSearch copies the mode and the text of the folder box into its request, so both must be
    // set before the scan button's handler is called.
    m_sourceMode = DuplicateSourceMode::DroppedFolder;
    SetScanFolderText(path.Left(MAX_PATH));
    m_window.OnBnClickedBtnScan();
}

// Adds to the rows already there, so a caller that wants a fresh list must empty it first, or the
// folders would appear twice.
void CDuplicatePage::ReadExcludeDB()
{
    Guarded({L"CVantorelDlg::ReadExcludeDB"}, [&] {
        const int at = m_excludeList.GetItemCount();
        for (const CString& folder : m_excludeDB.ReadAll()) {
            // The index stays the same for each folder, so a later one pushes the earlier ones
            // down: A, B, C read into an empty list stand as C, B, A.
            const int row = m_excludeList.InsertItem(at, L"");
            m_excludeList.SetItemText(row, 1, folder);
        }
    });
}

void CDuplicatePage::OnAddExcludeFolder()
{
    const CString path = BrowseForFolder();
    if (path.IsEmpty())
        return;
    Guarded({L"CVantorelDlg::CreateExcludeDB"}, [&] { m_excludeDB.CreateExcludeDB(path); });
    // The list is read anew from the store instead of adding the path to it, so it shows what was
    // really kept.
    m_excludeList.DeleteAllItems();
    ReadExcludeDB();
}

void CDuplicatePage::OnRecoverExcludeFolders()
{
    std::vector<CString> chosen;
    for (int row = 0; row < m_excludeList.GetItemCount(); ++row)
        if (m_excludeList.GetCheck(row))
            chosen.push_back(m_excludeList.GetItemText(row, 1));
    if (chosen.empty()) {
        ShowMessage(L"\n\n\n\nPlease select the option(s) to Recover.");
        return;
    }
    Guarded({L"CVantorelDlg::CollectKeptExcludeEntries"}, [&] { m_excludeDB.RecoverEntries(chosen); });
    // All rows are made anew here, so ticks set before the recovery are gone afterwards.
    m_excludeList.DeleteAllItems();
    ReadExcludeDB();
    ShowMessage(L"\n\n\n\nFolder Recovered.");
}

void CDuplicatePage::OnSelectAllExcludes()
{
    m_bExcludeAllChecked = !m_bExcludeAllChecked;
    LoadCheckBox(m_excludeSelectAll, m_bExcludeAllChecked != 0);
    for (int row = 0; row < m_excludeList.GetItemCount(); ++row)
        m_excludeList.SetCheck(row, m_bExcludeAllChecked);
}

void CDuplicatePage::OnSelectAllDuplicates()
{
    // The ticks set by hand must reach the finder's rows first. PutTicksIntoList writes every row
    // back, and would otherwise undo a tick the user changed on a row that SetCopiesTicked leaves
    // alone.
    TakeTicksFromList();
    m_bResultAllChecked = !m_bResultAllChecked;
    LoadCheckBox(m_resultSelectAll, m_bResultAllChecked != 0);
    // The first row of each group keeps its tick.
    m_finder.SetCopiesTicked(m_bResultAllChecked != 0);
    PutTicksIntoList();
}
