// The scan page's delete and ignore runs over the checked entry rows of its
// tree-list, as a view of the run (CRegistryEntriesRun): the page gathers the
// checked rows, the run sends them and judges what the scanner did, on the
// page's worker; the page steps its progress bar as the run goes, shows the
// run's status texts and, once it has ended, removes the rows done and says
// how it went. Nothing that changes the rows can be pressed meanwhile.
#include "suite/modules/regcleaner/RegistryCleaner.h"
#include "classlib/Thread.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/ChildView.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/regcleaner/RegistryCategories.h"
#include "suite/modules/regcleaner/RegistryCleanerIds.h"
#include <string>
#include <set>

namespace suite::regcleaner {

namespace {

void ShowMessage(const std::wstring& text)
{
    CMessageBox box;
    box.m_strMessage = text.c_str();
    box.DoModal();
}

// StartRun, RunThread and RunEnded guard their parts of one run under the same name, chosen here
// by the action.
const wchar_t* GuardNameOf(EntryAction action)
{
    return action == EntryAction::Delete ? L"OnBnClickedBtnDelete" : L"CRegistryCleaner::OnBnClickedBtnIgnoreEntry";
}

} // namespace

void CRegistryCleaner::SetStopFlag(bool stop)
{
    if (stop)
        m_runStop.Request();
    else
        m_runStop.Clear();
}

int CRegistryCleaner::RowCount() { return m_tree->GetItemCount(); }

// The folder's name is appended directly, so ProductFolder has to give a path that ends in a
// separator. An empty path creates nothing, and the run goes on.
void CRegistryCleaner::EnsureBackupFolder()
{
    SuiteGuarded({L"CRegistryCleanerDlg::GetBackupDBFile"}, [&] {
        const std::wstring product = ProductFolder();
        if (product.empty())
            return;
        const std::wstring folder = product + L"NewBackupDB";
        const DWORD attributes = ::GetFileAttributesW(folder.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            ::CreateDirectoryW(folder.c_str(), nullptr);
    });
}

// Fills m_runEntries and m_runRows in step: index i means the same entry in both, and later in the
// run's outcomes, which is how RemoveDoneRows finds the row of an entry that was done. Root items
// are the category groups, their children the entries.
void CRegistryCleaner::CollectCheckedEntries(EntryAction action)
{
    m_runEntries.clear();
    m_runRows.clear();
    bool shown = false;
    for (HTREEITEM group = m_tree->GetRootItem(); group; group = m_tree->GetNextItem(group, TVGN_NEXT)) {
        if (action == EntryAction::Ignore && IsNeverIgnored(m_tree->GetItemText(group, 0))) {
            // Nothing of such a category is sent: its ticks are cleared, and
            // the first one ticked says so once.
            if (shown) {
                m_tree->SetCheckAll(FALSE, group);
                continue;
            }
            for (HTREEITEM row = m_tree->GetChildItem(group); row; row = m_tree->GetNextItem(row, TVGN_NEXT))
                if (m_tree->GetCheck(row)) {
                    ShowMessage(Text(L"IDS_RECYCLEBIN_IGNORE_MSG_EN"));
                    shown = true;
                    m_tree->SetCheckAll(FALSE, group);
                    break;
                }
            continue;
        }
        for (HTREEITEM row = m_tree->GetChildItem(group); row; row = m_tree->GetNextItem(row, TVGN_NEXT)) {
            if (!m_tree->GetCheck(row))
                continue;
            RegistryEntry entry;
            entry.category = m_tree->GetItemText(row, 1);
            entry.key = m_tree->GetItemText(row, 2);
            entry.value = m_tree->GetItemText(row, 3);
            entry.data = m_tree->GetItemText(row, 4);
            // The flag columns hold numbers as text: "1" gives true, while "0" or an empty text
            // gives false, since _wtoi returns 0 for both.
            entry.child = _wtoi(m_tree->GetItemText(row, 6)) >= 1;
            entry.admin = _wtoi(m_tree->GetItemText(row, 7)) >= 1;
            m_runEntries.push_back(std::move(entry));
            m_runRows.emplace_back(row, group);
        }
    }
}

void CRegistryCleaner::BeginRun()
{
    ::ResetEvent(m_doneEvent.Get());
    EnableNavigation(false);
    Enable(IDC_RC_DELETE, false);
    Enable(IDC_RC_STOP, true);
    Show(IDC_RC_STOP, true);
    // Stop is enabled and shown before this, because a disabled window cannot take the focus.
    GetDlgItem(IDC_RC_STOP)->SetFocus();
    Enable(IDC_RC_SCAN, false);
    Show(IDC_RC_SCAN, false);
    Enable(IDC_RC_IGNORE, false);
    EnableRunInputs(false);
    // A stop left over from an earlier run would end this one before its first request.
    m_runStop.Clear();
    // Kept for DeleteRunEnded, which fills the bar to this value after rows were removed, when
    // RowCount would no longer match the bar's range.
    m_runRowCount = RowCount();
    m_progress.SetRange32(0, static_cast<short>(m_runRowCount));
    m_progress.SetStep(1);
    m_progress.SetPos(0);
}

void CRegistryCleaner::EnableRunInputs(bool enable)
{
    // While a run works on the rows nothing may change them: Previous (and
    // the Scan behind it) would empty the tree-list, the ticks choose the rows.
    Enable(IDC_RC_PREVIOUS, enable);
    Enable(IDC_RC_RESULTS_SELECT_ALL, enable);
    if (m_tree->GetTreeCtrl().m_hWnd)
        m_tree->GetTreeCtrl().EnableWindow(enable);
}

// Undoes BeginRun except for Scan, which stays hidden and disabled; after a failed delete
// RunFailed brings it back itself.
void CRegistryCleaner::EndRun()
{
    EnableRunInputs(true);
    Enable(IDC_RC_STOP, false);
    Show(IDC_RC_STOP, false);
    Enable(IDC_RC_IGNORE, true);
    Enable(IDC_RC_DELETE, true);
    EnableNavigation(true);
}

// Prepares the run on the page's thread, then leaves it to the worker. The worker reads
// m_runAction and m_runEntries without a lock, so the page must not change them until RunEnded or
// RunFailed has been called back.
void CRegistryCleaner::StartRun(EntryAction action)
{
    // The last worker may have posted its end without having returned yet, so it is waited for
    // before its handle and the run's members are used again.
    WaitForRunWorker();
    m_runAction = action;
    const bool begun = SuiteGuarded({GuardNameOf(action)}, false, [&] {
        BeginRun();
        if (action == EntryAction::Delete)
            EnsureBackupFolder();
        // Comes after BeginRun because it can open a message box in the middle of its walk over
        // the tree; messages are handled while the box is open, and the locked inputs keep the
        // rows from changing.
        CollectCheckedEntries(action);
        return true;
    });
    if (!begun) {
        RunFailed();
        return;
    }
    m_runWorker.Reset(AfxBeginOwnedThread(&CRegistryCleaner::RunThread, this));
    // Without a thread no end would ever be posted, so the run is closed here: NotStarted marks
    // the entries NotDelivered and RunEnded reports them in the usual way.
    if (!m_runWorker.Get())
        RunEnded(m_entriesRun->NotStarted(action, m_runEntries));
}

// Posts the end instead of handling it, since the tree and the message boxes belong to the page's
// thread. The end is captured by copy, as this function has returned by the time the page may get
// to it.
UINT CRegistryCleaner::RunThread(LPVOID parameter)
{
    auto& page = *static_cast<CRegistryCleaner*>(parameter);
    EntriesRunEnd end;
    const bool ran = SuiteGuarded({GuardNameOf(page.m_runAction)}, false, [&] {
        end = page.m_entriesRun->Run(page.m_runAction, page.m_runEntries);
        return true;
    });
    if (ran)
        page.m_calls.Post([&page, end] { page.RunEnded(end); });
    else
        page.m_calls.Post([&page] { page.RunFailed(); });
    return 0;
}

void CRegistryCleaner::WaitForRunWorker()
{
    if (!m_runWorker.Get())
        return;
    ::WaitForSingleObject(m_runWorker.Get(), INFINITE);
    m_runWorker.Reset();
}

// Removes the rows whose outcome is Done and leaves the others ticked in the tree. With 5 entries
// sent from a group that counts 12, and 3 of them done, 3 rows go and the group's count becomes 9.
// With lowerTotal the scan's found count drops by 3 as well.
void CRegistryCleaner::RemoveDoneRows(const EntriesRunEnd& end, bool lowerTotal)
{
    std::set<HTREEITEM> groups;
    CRCNewTreeListCtrl& tree = m_tree->GetTreeCtrl();
    for (size_t index = 0; index < end.outcomes.size() && index < m_runRows.size(); ++index) {
        const auto [row, group] = m_runRows[index];
        if (end.outcomes[index] != EntryOutcome::Done || !m_tree->DeleteItem(row))
            continue;
        groups.insert(group);
        // The group's item data is its number of entries. It is unsigned, so the test for 0 keeps
        // it from wrapping round to a huge count.
        const DWORD count = tree.GetItemData(group);
        tree.SetItemData(group, count ? count - 1 : 0);
        if (lowerTotal)
            m_session.ForgetFound(1);
    }
    // Groups are checked only after the row loop, and the set holds each of them once, so an
    // emptied group is deleted a single time.
    for (HTREEITEM group : groups)
        if (!m_tree->ItemHasChildren(group))
            m_tree->DeleteItem(group);
    m_runEntries.clear();
    m_runRows.clear();
}

void CRegistryCleaner::RunEnded(const EntriesRunEnd& end)
{
    const EntryAction action = m_runAction;
    const bool ended = SuiteGuarded({GuardNameOf(action)}, false, [&] {
        if (action == EntryAction::Delete)
            DeleteRunEnded(end);
        else
            IgnoreRunEnded(end);
        return true;
    });
    if (!ended)
        RunFailed();
}

void CRegistryCleaner::DeleteRunEnded(const EntriesRunEnd& end)
{
    // Has to be read before RemoveDoneRows empties the list. False means that no row was ticked,
    // not that nothing was deleted.
    const bool met = !m_runEntries.empty();
    RemoveDoneRows(end, false);
    m_progress.SetPos(m_runRowCount);
    // A stopped run opens no box: its status line already tells how many were deleted, and their
    // rows are gone by now.
    if (end.stopped) {
        EndRun();
        ::SetEvent(m_doneEvent.Get());
        return;
    }
    CheckDlgButton(IDC_RC_RESULTS_SELECT_ALL, BST_UNCHECKED);
    if (met) {
        if (end.anySent)
            if (CModulePage* recover = static_cast<CChildView*>(GetParent())->Page(ID_PAGE_RECOVER))
                recover->ReloadList(10);
        ShowMessage(end.notDone ? Text(L"IDS_RC_ENTRIES_NOT_DELETED_EN") + L" " + std::to_wstring(end.notDone)
                                : Text(L"IDS_DELETED_ENTRIES_EN"));
    } else {
        ShowMessage(Text(L"IDS_SELECT_ENTRIES_TODELETE_EN"));
    }
    EndRun();
    ::SetEvent(m_doneEvent.Get());
}

void CRegistryCleaner::IgnoreRunEnded(const EntriesRunEnd& end)
{
    const bool met = !m_runEntries.empty();
    RemoveDoneRows(end, true);
    // Here the inputs are released before the box opens, unlike after a delete, so the rows and
    // the run's lists must be settled by this point.
    EndRun();
    if (met) {
        m_progress.StepIt();
        if (end.anySent)
            if (CModulePage* ignoreList = static_cast<CChildView*>(GetParent())->Page(ID_PAGE_IGNORE_LIST))
                ignoreList->ReloadList(0);
        ShowMessage(end.notDone ? Text(L"IDS_RC_ENTRIES_NOT_IGNORED_EN") + L" " + std::to_wstring(end.notDone)
                                : Text(L"IDS_IGNORE_ENTRIES_SUCCESSFUL_EN"));
    } else {
        ShowMessage(Text(L"IDS_SELECT_IGNORE_EN"));
    }
    ::SetEvent(m_doneEvent.Get());
}

// Removes no rows itself, so entries handled before the failure may still be listed in the tree.
void CRegistryCleaner::RunFailed()
{
    // As a run that caught a failure: the page and the frame are given back
    // as at a run's end, and a delete leaves the page to scan again.
    EndRun();
    if (m_runAction == EntryAction::Delete) {
        Enable(IDC_RC_SCAN, true);
        Show(IDC_RC_SCAN, true);
        m_progress.SetPos(RowCount());
    }
    m_runEntries.clear();
    m_runRows.clear();
    ::SetEvent(m_doneEvent.Get());
}

// Tests only whether the tree has rows at all. With rows but no ticks a run still starts, and its
// end finds m_runEntries empty and asks for a selection.
void CRegistryCleaner::OnBnClickedBtnDelete()
{
    AddLogEntry(L" Deleting", nullptr, nullptr, 0, 1);
    AddLogEntry((RunLogLine() + L"\r\n").c_str(), nullptr, nullptr, 2, 1);
    if (RowCount() == 0) {
        ShowMessage(Text(L"IDS_NOENTRIES_TO_DELETE_EN"));
        SetStatus(Text(L"IDS_NO_ENTRY"));
        AddLogEntry(L" No Entries to delete", nullptr, nullptr, 0, 1);
        AddLogEntry(RunLogLine().c_str(), nullptr, nullptr, 2, 1);
        Enable(IDC_RC_STOP, false);
        Show(IDC_RC_STOP, false);
        return;
    }
    StartRun(EntryAction::Delete);
}

void CRegistryCleaner::OnBnClickedBtnIgnoreEntry()
{
    if (RowCount() == 0) {
        ShowMessage(Text(L"IDS_NO_IGNORE_ENTRIES_EN"));
        return;
    }
    StartRun(EntryAction::Ignore);
}

} // namespace suite::regcleaner
