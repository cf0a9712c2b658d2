/*
 * Shows the recover list as a tree and passes the checked records to m_run for restoring or
 * discarding. Rows and records are tied by index: each entry row's item data leads to its place in
 * m_records, and the run takes and returns these same indices. FillRecoverList therefore replaces
 * rows and records together, and a walk removes rows while leaving m_records as it is. Both
 * buttons share RunOverCheckedRows, which brackets the run with BeginWalk and EndWalk.
 */
#include "RCRecoverDlg.h"
#include "RegistryCategories.h"
#include "RecoverListRewrite.h"
#include "foundation/backups/FilesFolder.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/frame/FrameIds.h"
#include <map>

namespace suite::regrecover {

SUITE_MODULE_PAGE(ID_PAGE_RECOVER, CRCRecoverDlg);

CRCRecoverDlg::CRCRecoverDlg() : CRegistryListPage(IDD_RC_RECOVER, L"CRCRecoverDlg", {IDC_RC_DELETE, IDC_RC_RECOVER})
{
    // The recover list and the backups lie in the product folder.
    engine::SetFilesFolder(CProductInfo().GetInstallPath().c_str());
}

void CRCRecoverDlg::RefreshStrings()
{
    Guarded(L"RefreshStrings", [&] {
        SetText(IDC_RC_TITLE, L"IDS_REG_RECOVER");
        SetText(IDC_RC_RECOVER, L"IDS_RECOVER_EN");
        SetText(IDC_RC_DELETE, L"IDS_DELETE_EN");
    });
}

void CRCRecoverDlg::OnButton(UINT id)
{
    if (id == IDC_RC_RECOVER)
        OnBnClickedRecover();
    else if (id == IDC_RC_DELETE)
        OnBnClickedBtnDelete();
}

void CRCRecoverDlg::OnScannerRecord(const BYTE* record)
{
    Guarded(L"OnScannerRecord", [&] {
        // Every record is passed on and the result ignored: the page shows nothing from records
        // itself, and the run picks out the codes of its own requests.
        m_run.OnScannerRecord(record);
    });
}

void CRCRecoverDlg::FillRecoverList()
{
    Guarded(L"FillRecoverList", [&] {
        ::OutputDebugStringW(L"In FillRecoverList");
        EnableNavigation(false);
        m_tree.DeleteAllItems();
        // Cleared along with the rows, whose item data would otherwise point at records of the
        // earlier reading.
        m_records.clear();
        ::ResetEvent(m_doneEvent.Get());
        // A rewrite that was ended before it was finished keeps every
        // record of the list as it was.
        CRecoverListRewrite::Finish({});
        // Read under the writers' lock; the records it cannot read are not
        // shown, and stay in the file.
        const bool read = CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(),
                                                 CRecoverDatabase::Format::New6Lines, m_records);
        for (size_t i = 0; read && i < m_records.size(); ++i)
            AddRecoverEntry(m_records[i], i);
        ::SetEvent(m_doneEvent.Get());
        // After a failed read the tree is empty and the buttons stay disabled, while navigation
        // comes back.
        EnableButtons(read);
        EnableNavigation(true);
        UpdateSelectAll();
    });
}

void CRCRecoverDlg::AddRecoverEntry(const CRecoverRecord& record, size_t index)
{
    Guarded(L"AddRecoverEntry", [&] {
        // A record of a higher category gets no row but keeps its place in m_records, so the
        // indices of later rows still fit.
        if (record.category > kLastRecoverCategory)
            return;
        const ShownCategory category = CategoryOf(record.category);
        HTREEITEM group = GroupRow(category.name, category.groupImage);
        CString type;
        type.Format(L"%d", record.valueType);
        HTREEITEM row = m_tree.InsertChild(group, category.name, record.key, record.value, record.data,
                                           record.backupFile, type, category.entryImage);
        if (!row)
            return;
        // Stored one higher so that 0, the data of a row that was given none, can mean no record.
        m_tree.GetTreeCtrl().SetItemData(row, static_cast<DWORD>(index + 1));
        m_tree.GetTreeCtrl().Expand(group, TVE_EXPAND);
        m_tree.ResetScrollBar();
    });
}

const CRecoverRecord* CRCRecoverDlg::RecordOf(HTREEITEM row)
{
    const DWORD data = m_tree.GetTreeCtrl().GetItemData(row);
    // With five records, 1 gives m_records[0] and 5 gives m_records[4], while 0 and 6 give null.
    // The pointer holds only until the list is read again.
    return data >= 1 && data <= m_records.size() ? &m_records[data - 1] : nullptr;
}

void CRCRecoverDlg::BeginWalk()
{
    EnableNavigation(false);
    EnableButtons(false);
    ::ResetEvent(m_doneEvent.Get());
}

// Undoes BeginWalk. The stop flag is cleared here so that a stop meant for this walk does not end
// the next one.
void CRCRecoverDlg::EndWalk()
{
    UncheckSelectAll();
    EnableButtons(true);
    EnableNavigation(true);
    m_stop.Clear();
    ::SetEvent(m_doneEvent.Get());
}

void CRCRecoverDlg::OnBnClickedRecover()
{
    Guarded(L"OnBnClickedRecover", [&] {
        // The two buttons differ only in the run's method and the four text keys.
        RunOverCheckedRows(&CRecoverRun::Restore, L"IDS_NO_ENTRIES_TORECOVER_EN", L"IDS_SELECT_ENTRIES_TO_RECOVER_EN",
                           L"IDS_ENTRIES_RECOVERED_EN", L"IDS_ENTRIES_NOT_RECOVERED_EN");
    });
    ::SetEvent(m_doneEvent.Get());
}

void CRCRecoverDlg::OnBnClickedBtnDelete()
{
    Guarded(L"OnBnClickedBtnDelete", [&] {
        RunOverCheckedRows(&CRecoverRun::Discard, L"IDS_NOENTRIES_TO_DELETE_EN", L"IDS_SELECT_ENTRIES_TODELETE_EN",
                           L"IDS_DELETED_ENTRIES_EN", L"IDS_ENTRIES_NOT_DELETED_EN");
    });
    ::SetEvent(m_doneEvent.Get());
}

void CRCRecoverDlg::RunOverCheckedRows(RunStep step, const wchar_t* emptyKey, const wchar_t* noneCheckedKey,
                                       const wchar_t* allDoneKey, const wchar_t* notAllDoneKey)
{
    // Checked before BeginWalk, so this return leaves no disabled controls behind.
    if (m_tree.GetItemCount() == 0) {
        ShowMessage(emptyKey);
        return;
    }
    BeginWalk();
    const std::vector<HTREEITEM> checked = CheckedEntryRows();
    std::map<size_t, HTREEITEM> rowOf;
    std::vector<size_t> chosen;
    for (HTREEITEM row : checked)
        if (const CRecoverRecord* record = RecordOf(row)) {
            // RecordOf points into m_records, so the distance from its start is the record's
            // index.
            const size_t index = size_t(record - m_records.data());
            rowOf[index] = row;
            chosen.push_back(index);
        }
    // The rows as shown, for the rewrite's order.
    std::vector<std::vector<size_t>> shown;
    // Root rows are groups and their children entries. Unchecked rows are included: two groups of
    // two and one records might give {{0, 2}, {1}}.
    for (HTREEITEM group = m_tree.GetRootItem(); group; group = m_tree.GetNextItem(group, TVGN_NEXT)) {
        shown.emplace_back();
        for (HTREEITEM row = m_tree.GetChildItem(group); row; row = m_tree.GetNextItem(row, TVGN_NEXT))
            if (const CRecoverRecord* record = RecordOf(row))
                shown.back().push_back(size_t(record - m_records.data()));
    }
    const RecoverRunOutcome outcome = (m_run.*step)(RecoverRunInput{m_records, shown, chosen});
    std::vector<HTREEITEM> leftRows;
    // The run returns only indices it was given in chosen, so each has a row in rowOf.
    for (size_t index : outcome.left)
        leftRows.push_back(rowOf[index]);
    // Only the rows go. Erasing their records from m_records would shift the indices stored in the
    // rows that stay.
    DeleteRows(leftRows);
    // The walk has ended before the box asks for a click.
    EndWalk();
    if (outcome.stopped)
        return;
    // Tested first, as zero rows left out of zero checked would otherwise count as all done.
    if (checked.empty())
        ShowMessage(noneCheckedKey);
    else
        ShowMessage(leftRows.size() == checked.size() ? allDoneKey : notAllDoneKey);
}

} // namespace suite::regrecover
