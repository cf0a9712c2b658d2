/*
 * Fills a tree with the scanner's ignored entries and takes the checked ones off through m_run. A
 * fetch is asynchronous: FillIgnoreList sends the request, OnScannerRecord adds rows as records
 * arrive, and EndFetch closes it. Recover instead stays inside one call while the run pumps
 * messages, so OnScannerRecord is entered again from within it. Both disable the controls and
 * reset the done event at the start, and restore both at the end.
 */
#include "RCIgnoreListDlg.h"
#include "suite/foundation/RecordText.h"
#include "RegistryCategories.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include <cstring>

namespace suite::regrecover {

SUITE_MODULE_PAGE(ID_PAGE_IGNORE_LIST, CRCIgnoreListDlg);

namespace {

// The categories the engine keeps ignore lists of that the page does not show.
bool IsHiddenCategory(int id) { return id == 18 || id == 19; }

// Any number from 1 up gives 1; "0", a negative number, an empty text or one without a leading
// number gives 0.
BYTE FlagOf(const CString& column) { return _wtoi(column.GetString()) >= 1 ? 1 : 0; }

} // namespace

CRCIgnoreListDlg::CRCIgnoreListDlg() : CRegistryListPage(IDD_RC_IGNORE_LIST, L"CRCIgnoreListDlg", {IDC_RC_RECOVER}) {}

void CRCIgnoreListDlg::SetStopFlag(bool stop)
{
    CRegistryListPage::SetStopFlag(stop);
    // A fetch has no loop that could see the stop flag, so the event is set here at once. This may
    // run on another thread, which is why m_fetching is atomic.
    if (stop && m_fetching)
        ::SetEvent(m_doneEvent.Get());
}

void CRCIgnoreListDlg::RefreshStrings()
{
    Guarded(L"RefreshStrings", [&] {
        SetText(IDC_RC_RECOVER, L"IDS_RECOVER_EN");
        SetText(IDC_RC_TITLE, L"IDS_TAB_CHL_REG_IGNORLIST");
    });
}

void CRCIgnoreListDlg::OnButton(UINT id)
{
    if (id == IDC_RC_RECOVER)
        OnBnClickedBtnRecover();
}

void CRCIgnoreListDlg::FillIgnoreList()
{
    Guarded(L"FillIgnoreList", [&] {
        ::ResetEvent(m_doneEvent.Get());
        EnableNavigation(false);
        EnableButtons(false);
        RCPipeRecord request{};
        request.code = kIgnoreListEntry;
        m_fetching = TheArdentisApp().SendToScanner(&request, sizeof request);
        if (m_fetching) {
            // Bounds the wait to 30 seconds; without it a lost end record would leave the buttons
            // and navigation disabled.
            SetTimer(kListWaitTimer, kListWaitMs, nullptr);
        } else {
            AddLogEntry(L"The request for the ignore list was not delivered");
            EndFetch();
        }
    });
}

// The shared exit of a fetch, whether the end record came, the timer ran out or the request was
// not delivered.
void CRCIgnoreListDlg::EndFetch()
{
    m_fetching = false;
    KillTimer(kListWaitTimer);
    KillTimer(kReadTimer);
    EnableNavigation(true);
    EnableButtons(true);
    ::SetEvent(m_doneEvent.Get());
}

void CRCIgnoreListDlg::OnPageTimer(UINT_PTR id)
{
    if (id != kListWaitTimer)
        return;
    AddLogEntry(L"The scanner did not send the end of the ignore list in time");
    EndFetch();
}

void CRCIgnoreListDlg::OnScannerRecord(const BYTE* bytes)
{
    Guarded(L"OnScannerRecord", [&] {
        // The run must come first: the listing it asks for uses the same codes as the page's own
        // fetch, and its records would otherwise be added as rows a second time.
        if (m_run.OnScannerRecord(bytes))
            return;
        RCPipeRecord record;
        std::memcpy(&record, bytes, sizeof record);
        if (record.code == kIgnoreListComplete) {
            EndFetch();
        } else if (record.code == kIgnoreListEntry) {
            // All four texts must be readable. One without a terminator refuses the whole record,
            // and the fetch goes on with the next.
            CString texts[4];
            if (ReadRecordText(record.key, texts[0]) && ReadRecordText(record.valueName, texts[1]) &&
                ReadRecordText(record.data, texts[2]) && ReadRecordText(record.categoryOrBackup, texts[3]))
                AddIgnoreEntry(record, texts);
            else
                AddLogEntry(L"Refused an ignore list record whose text has no end");
        }
        UpdateSelectAll();
    });
}

void CRCIgnoreListDlg::AddIgnoreEntry(const RCPipeRecord& record, const CString (&texts)[4])
{
    Guarded(L"AddIgnoreEntry", [&] {
        if (IsHiddenCategory(record.categoryId) || !m_tree.IsInitialized())
            return;
        const ShownCategory category = CategoryOf(record.categoryId);
        HTREEITEM group = GroupRow(category.name, record.entryKind);
        // The texts land in columns 2 to 5 and the flags in 6 and 7. OnBnClickedBtnRecover reads
        // them back by these numbers to build its requests, so both places must change together.
        if (!m_tree.InsertChild(group, category.name, texts[0], texts[1], texts[2], texts[3], record.firstFlag,
                                record.secondFlag, category.entryImage))
            return;
        m_tree.GetTreeCtrl().SetItemData(group, static_cast<DWORD>(record.entryCount));
        const CString entry = texts[0] + L"\\" + texts[1] + L"\\" + texts[2];
        AddLogEntry(L"Invalid Entry Found: %s", entry.GetString(), nullptr, 0, 1);
    });
}

void CRCIgnoreListDlg::OnBnClickedBtnRecover()
{
    Guarded(L"OnBnClickedBtnRecover", [&] {
        ::ResetEvent(m_doneEvent.Get());
        if (m_tree.GetItemCount() == 0) {
            ::SetEvent(m_doneEvent.Get());
            ShowMessage(L"IDS_NO_ENTRIES_TORECOVER_EN");
            return;
        }
        EnableNavigation(false);
        EnableButtons(false);
        const std::vector<HTREEITEM> checked = CheckedEntryRows();
        std::vector<IgnoredEntry> entries;
        // No row is skipped, so entries[i] always belongs to checked[i]; the positions the run
        // returns depend on it.
        for (HTREEITEM row : checked)
            entries.push_back({m_tree.GetItemText(row, 2), m_tree.GetItemText(row, 3), m_tree.GetItemText(row, 4),
                               m_tree.GetItemText(row, 5), FlagOf(m_tree.GetItemText(row, 6)),
                               FlagOf(m_tree.GetItemText(row, 7))});
        const IgnoreRunOutcome outcome = m_run.TakeOff(entries);
        std::vector<HTREEITEM> done;
        // With three rows checked and takenOff holding 0 and 2, the first and third rows are
        // deleted and the second stays.
        for (size_t index : outcome.takenOff)
            done.push_back(checked[index]);
        DeleteRows(done);
        UncheckSelectAll();
        EnableButtons(true);
        EnableNavigation(true);
        // Cleared only after the run has copied the stop into its outcome; left set, it would end
        // the next run before its first entry.
        m_stop.Clear();
        ::SetEvent(m_doneEvent.Get());
        if (outcome.stopped)
            return;
        // Tested first because with nothing checked both sizes are 0, and the comparison below
        // would report success.
        if (checked.empty())
            ShowMessage(L"IDS_SELECT_ENTRY_TORECOVER_EN");
        else
            ShowMessage(done.size() == checked.size() ? L"IDS_RECOVERED_SUCCESSFULLY_EN"
                                                      : L"IDS_IGNORE_NOT_TAKEN_OFF_EN");
    });
    ::SetEvent(m_doneEvent.Get());
}

} // namespace suite::regrecover
