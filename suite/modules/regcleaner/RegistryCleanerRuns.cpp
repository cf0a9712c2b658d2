// The scan page's delete and ignore runs over the checked entry rows of its
// tree-list: one request a row (903 delete, 905 ignore), then the scanner's
// confirmations, each a record of the request's code whose entryCount is 1
// when the entry was done, or, from a scanner that sends none, the effect
// the page sees itself (a deleted entry gone from the registry, an ignored
// one in the ignore listing it asks for after the run's requests). Only rows
// confirmed or seen done leave the tree-list and count as done; a request
// that was not delivered, was refused or had neither keeps its row and
// counts as not done.
#include "suite/modules/regcleaner/RegistryCleaner.h"
#include "suite/controls/MessageBox.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/ConfirmedRequests.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/ChildView.h"
#include "suite/frame/FrameIds.h"
#include "suite/modules/regcleaner/RegistryCategories.h"
#include "suite/modules/regcleaner/RegistryCleanerIds.h"
#include "suite/modules/regcleaner/ScannerRecordText.h"
#include <cwchar>
#include <set>

namespace suite::regcleaner {

namespace {

const std::wstring kRunLine(72, L'=');

std::wstring Number(const wchar_t* format, int number)
{
    wchar_t text[64];
    std::swprintf(text, std::size(text), format, number);
    return text;
}

void ShowMessage(const std::wstring& text)
{
    CMessageBox box;
    box.m_strMessage = text.c_str();
    box.DoModal();
}

} // namespace

int CRegistryCleaner::RowCount() { return m_tree->GetItemCount(); }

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

bool CRegistryCleaner::SendEntryRequest(int32_t code, HTREEITEM row, HTREEITEM group)
{
    RCPipeRecord request{};
    request.code = code;
    request.firstFlag = _wtoi(m_tree->GetItemText(row, 6)) >= 1 ? 1 : 0;
    request.secondFlag = _wtoi(m_tree->GetItemText(row, 7)) >= 1 ? 1 : 0;
    WriteField(request.key, std::wstring(m_tree->GetItemText(row, 2)));
    WriteField(request.valueName, std::wstring(m_tree->GetItemText(row, 3)));
    WriteField(request.data, std::wstring(m_tree->GetItemText(row, 4)));
    WriteField(request.categoryOrBackup, std::wstring(m_tree->GetItemText(row, 1)));
    // Without the scanner's answer, a removed entry shows by its absence (an
    // entry already absent shows nothing), an ignored one in the listing.
    CConfirmedRequests::EffectCheck effect;
    const CString key = m_tree->GetItemText(row, 2), value = m_tree->GetItemText(row, 3);
    const CString data = m_tree->GetItemText(row, 4);
    if (code == kFixRegistryEntry && NamesRegistryRoot(key) && IsRegistryEntryThere(key, value))
        effect = [key, value] { return !IsRegistryEntryThere(key, value); };
    else if (code == kIgnoreRegistryEntry)
        effect = [this, key, value, data] { return m_listed.Holds(key, value, data); };
    if (!TheArdentisApp().SendToScanner(&request, sizeof(request)))
        return false;
    m_sent.Sent(row, reinterpret_cast<size_t>(group), request, std::move(effect));
    return true;
}

void CRegistryCleaner::OnRunAnswer(const BYTE* record)
{
    if (m_runCode == 0)
        return;  // an answer after its run ended
    m_sent.Answer(record);
}

void CRegistryCleaner::AskForIgnoreListing()
{
    // The scanner takes its requests in order: the listing shows the ignores.
    m_listed.Begin();
    RCPipeRecord listing{};
    listing.code = kIgnoreListEntry;
    if (!TheArdentisApp().SendToScanner(&listing, sizeof listing))
        m_listed.End();
}

void CRegistryCleaner::WaitForAnswers()
{
    m_sent.WaitForAnswers(kAnswerWaitMs, [this] { return m_stop.load(); }, [] { PumpWaitingMessages(); });
}

int CRegistryCleaner::RemoveConfirmedRows(bool lowerTotal, int& notDone)
{
    int done = 0;
    std::set<HTREEITEM> groups;
    CRCNewTreeListCtrl& tree = m_tree->GetTreeCtrl();
    for (const CConfirmedRequests::Request& entry : m_sent.Requests()) {
        const auto group = reinterpret_cast<HTREEITEM>(entry.tag);
        if (m_sent.Outcome(entry) != CConfirmedRequests::State::Done || !m_tree->DeleteItem(entry.row)) {
            ++notDone;
            continue;
        }
        ++done;
        groups.insert(group);
        const DWORD count = tree.GetItemData(group);
        tree.SetItemData(group, count ? count - 1 : 0);
        if (lowerTotal)
            --m_totalEntries;
    }
    for (HTREEITEM group : groups)
        if (!m_tree->ItemHasChildren(group))
            m_tree->DeleteItem(group);
    m_sent.Clear();
    m_runCode = 0;
    return done;
}

void CRegistryCleaner::BeginRun(int32_t code)
{
    ::ResetEvent(m_doneEvent);
    EnableNavigation(false);
    Enable(IDC_RC_DELETE, false);
    Enable(IDC_RC_STOP, true);
    Show(IDC_RC_STOP, true);
    GetDlgItem(IDC_RC_STOP)->SetFocus();
    Enable(IDC_RC_SCAN, false);
    Show(IDC_RC_SCAN, false);
    Enable(IDC_RC_IGNORE, false);
    EnableRunInputs(false);
    m_stop = false;
    m_progress.SetRange32(0, static_cast<short>(RowCount()));
    m_progress.SetStep(1);
    m_progress.SetPos(0);
    m_sent.Clear();
    m_runCode = code;
}

void CRegistryCleaner::EnableRunInputs(bool enable)
{
    // While a run walks the rows nothing may change them: Previous (and the
    // Scan behind it) would empty the tree-list, the ticks choose the rows.
    Enable(IDC_RC_PREVIOUS, enable);
    Enable(IDC_RC_RESULTS_SELECT_ALL, enable);
    if (m_tree->GetTreeCtrl().m_hWnd)
        m_tree->GetTreeCtrl().EnableWindow(enable);
}

void CRegistryCleaner::EndRun()
{
    EnableRunInputs(true);
    Enable(IDC_RC_STOP, false);
    Show(IDC_RC_STOP, false);
    Enable(IDC_RC_IGNORE, true);
    Enable(IDC_RC_DELETE, true);
    EnableNavigation(true);
}

void CRegistryCleaner::OnBnClickedBtnDelete()
{
    AddLogEntry(L" Deleting", nullptr, nullptr, 0, 1);
    AddLogEntry((kRunLine + L"\r\n").c_str(), nullptr, nullptr, 2, 1);
    if (RowCount() == 0) {
        ShowMessage(Text(L"IDS_NOENTRIES_TO_DELETE_EN"));
        SetStatus(Text(L"IDS_NO_ENTRY"));
        AddLogEntry(L" No Entries to delete", nullptr, nullptr, 0, 1);
        AddLogEntry(kRunLine.c_str(), nullptr, nullptr, 2, 1);
        Enable(IDC_RC_STOP, false);
        Show(IDC_RC_STOP, false);
        return;
    }
    const bool ended = SuiteGuarded({L"OnBnClickedBtnDelete"}, false, [&] {
        const int rows = RowCount();
        BeginRun(kFixRegistryEntry);
        SetStatus(L"Deleting...");
        EnsureBackupFolder();
        bool met = false, stopped = false;
        int notDelivered = 0;
        for (HTREEITEM group = m_tree->GetRootItem(); group && !stopped;
             group = m_tree->GetNextItem(group, TVGN_NEXT)) {
            AddLogEntry(L"======Root Entry : %s======", m_tree->GetItemText(group, 0), nullptr, 0, 1);
            for (HTREEITEM row = m_tree->GetChildItem(group); row; row = m_tree->GetNextItem(row, TVGN_NEXT)) {
                PumpWaitingMessages();
                m_progress.StepIt();
                if (m_stop) {
                    stopped = true;
                    break;
                }
                if (!m_tree->GetCheck(row))
                    continue;
                met = true;
                if (!SendEntryRequest(kFixRegistryEntry, row, group)) {
                    ++notDelivered;
                    continue;
                }
                const std::wstring line = std::wstring(m_tree->GetItemText(row, 1)) + L" : " +
                                          std::wstring(m_tree->GetItemText(row, 2)) + L" : " +
                                          std::wstring(m_tree->GetItemText(row, 3)) + L" : " +
                                          std::wstring(m_tree->GetItemText(row, 4));
                AddLogEntry(L"D_CHILD   : %s", line.c_str(), nullptr, 0, 1);
            }
        }
        const bool sentAny = !m_sent.Requests().empty();
        WaitForAnswers();
        int notDone = notDelivered;
        const int deleted = RemoveConfirmedRows(false, notDone);
        m_progress.SetPos(rows);
        if (stopped) {
            SetStatus(Text(L"IDS_DELETION_STOPPED_EN") + Number(L" %d", deleted));
            AddLogEntry(L" Deletion Stopped By User ", nullptr, nullptr, 0, 1);
            AddLogEntry(kRunLine.c_str(), nullptr, nullptr, 2, 0);
            EndRun();
            ::SetEvent(m_doneEvent);
            return true;
        }
        CheckDlgButton(IDC_RC_RESULTS_SELECT_ALL, BST_UNCHECKED);
        if (met) {
            if (sentAny)
                if (CModulePage* recover = static_cast<CChildView*>(GetParent())->Page(ID_PAGE_RECOVER))
                    recover->ReloadList(10);
            std::wstring status = Text(L"IDS_DELETION_COMPLETED_EN") + Number(L" %d ", deleted);
            if (notDone) {
                status += Text(L"IDS_RC_NOT_DELETED_EN") + Number(L" %d", notDone);
                ShowMessage(Text(L"IDS_RC_ENTRIES_NOT_DELETED_EN") + Number(L" %d", notDone));
            } else {
                ShowMessage(Text(L"IDS_DELETED_ENTRIES_EN"));
            }
            SetStatus(status);
        } else {
            ShowMessage(Text(L"IDS_SELECT_ENTRIES_TODELETE_EN"));
            SetStatus(L"");
        }
        EndRun();
        AddLogEntry(Number(L"Total Deleted Entries : %d ", deleted).c_str(), nullptr, nullptr, 0, 1);
        AddLogEntry(Number(L"Total Entries Not Deleted : %d ", notDone).c_str(), nullptr, nullptr, 0, 1);
        AddLogEntry(L" Deletion Completed ", nullptr, nullptr, 0, 1);
        AddLogEntry(kRunLine.c_str(), nullptr, nullptr, 2, 0);
        ::SetEvent(m_doneEvent);
        return true;
    });
    if (!ended) {
        EnableRunInputs(true);
        Enable(IDC_RC_SCAN, true);
        Show(IDC_RC_SCAN, true);
        Enable(IDC_RC_STOP, false);
        Show(IDC_RC_STOP, false);
        m_progress.SetPos(RowCount());
        m_sent.Clear();
        m_runCode = 0;
        ::SetEvent(m_doneEvent);
    }
}

void CRegistryCleaner::OnBnClickedBtnIgnoreEntry()
{
    if (RowCount() == 0) {
        ShowMessage(Text(L"IDS_NO_IGNORE_ENTRIES_EN"));
        return;
    }
    SuiteGuarded({L"CRegistryCleaner::OnBnClickedBtnIgnoreEntry"}, [&] {
        BeginRun(kIgnoreRegistryEntry);
        bool shown = false, met = false;
        int notDelivered = 0;
        for (HTREEITEM group = m_tree->GetRootItem(); group; group = m_tree->GetNextItem(group, TVGN_NEXT)) {
            if (IsNeverIgnored(m_tree->GetItemText(group, 0))) {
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
            if (m_stop) {
                SetStatus(Text(L"IDS_STOPPED_BY_USER_EN"));
                break;
            }
            for (HTREEITEM row = m_tree->GetChildItem(group); row; row = m_tree->GetNextItem(row, TVGN_NEXT)) {
                if (m_tree->GetCheck(row)) {
                    met = true;
                    if (m_stop) {
                        SetStatus(Text(L"IDS_STOPPED_BY_USER_EN"));
                        break;
                    }
                    if (!SendEntryRequest(kIgnoreRegistryEntry, row, group))
                        ++notDelivered;
                }
                m_progress.StepIt();
                PumpWaitingMessages();
            }
        }
        const bool sentAny = !m_sent.Requests().empty();
        if (sentAny)
            AskForIgnoreListing();
        WaitForAnswers();
        m_listed.End();
        int notDone = notDelivered;
        const int ignored = RemoveConfirmedRows(true, notDone);
        EndRun();
        if (met) {
            m_progress.StepIt();
            if (sentAny)
                if (CModulePage* ignoreList = static_cast<CChildView*>(GetParent())->Page(ID_PAGE_IGNORE_LIST))
                    ignoreList->ReloadList(0);
            if (notDone) {
                SetStatus(Text(L"IDS_RC_NOT_IGNORED_EN") + Number(L" %d", notDone));
                ShowMessage(Text(L"IDS_RC_ENTRIES_NOT_IGNORED_EN") + Number(L" %d", notDone));
            } else {
                ShowMessage(Text(L"IDS_IGNORE_ENTRIES_SUCCESSFUL_EN"));
            }
        } else {
            ShowMessage(Text(L"IDS_SELECT_IGNORE_EN"));
        }
        AddLogEntry(Number(L"Total Ignored Entries : %d ", ignored).c_str(), nullptr, nullptr, 0, 1);
        AddLogEntry(Number(L"Total Entries Not Ignored : %d ", notDone).c_str(), nullptr, nullptr, 0, 1);
    });
    EnableRunInputs(true);
    m_listed.End();
    m_sent.Clear();
    m_runCode = 0;
    ::SetEvent(m_doneEvent);
}

} // namespace suite::regcleaner
