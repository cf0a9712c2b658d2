#include "RCRecoverDlg.h"
#include "suite/foundation/RecordText.h"
#include "RegistryCategories.h"
#include "RecoverListRewrite.h"
#include "foundation/StopPoint.h"
#include "foundation/backups/FilesFolder.h"
#include "foundation/backups/RecoverFile.h"
#include "suite/foundation/ProductInfo.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/frame/ArdentisApp.h"
#include "suite/frame/FrameIds.h"
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace suite::regrecover {

SUITE_MODULE_PAGE(ID_PAGE_RECOVER, CRCRecoverDlg);

namespace {

CString Described(const CRecoverRecord& record)
{
    return record.key + L"\\" + record.value + L" #@# " + record.backupFile;
}

// The records of the recover list by how the list names them, read again at
// most every look at the effects.
class CListSnapshot {
public:
    int Count(const std::wstring& identity)
    {
        if (!m_read || ::GetTickCount() - m_readAt >= kReadEveryMs) {
            m_read = true;
            m_readAt = ::GetTickCount();
            m_counts.clear();
            CRecoverFile list(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, L"\n");
            list.Load();
            for (const CRecoverRecord& record : list.Records())
                ++m_counts[CRecoverListRewrite::Identity(record)];
        }
        const auto found = m_counts.find(identity);
        return found == m_counts.end() ? 0 : found->second;
    }

private:
    static constexpr DWORD kReadEveryMs = 50;
    bool m_read = false;
    DWORD m_readAt = 0;
    std::map<std::wstring, int> m_counts;
};

} // namespace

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
        int32_t code = 0;
        std::memcpy(&code, record, sizeof code);
        if (code == kRecoverRegistryEntry || code == kRewriteRecoverEntry)
            m_requests.Answer(record);
    });
}

void CRCRecoverDlg::FillRecoverList()
{
    Guarded(L"FillRecoverList", [&] {
        ::OutputDebugStringW(L"In FillRecoverList");
        EnableNavigation(false);
        m_tree.DeleteAllItems();
        m_records.clear();
        ::ResetEvent(m_doneEvent);
        // A rewrite that was ended before it was finished keeps every
        // record of the list as it was.
        CRecoverListRewrite::Finish({});
        // Read under the writers' lock; the records it cannot read are not
        // shown, and stay in the file.
        const bool read = CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(),
                                                 CRecoverDatabase::Format::New6Lines, m_records);
        for (size_t i = 0; read && i < m_records.size(); ++i)
            AddRecoverEntry(m_records[i], i);
        ::SetEvent(m_doneEvent);
        EnableButtons(read);
        EnableNavigation(true);
        UpdateSelectAll();
    });
}

void CRCRecoverDlg::AddRecoverEntry(const CRecoverRecord& record, size_t index)
{
    Guarded(L"AddRecoverEntry", [&] {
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
        m_tree.GetTreeCtrl().SetItemData(row, static_cast<DWORD>(index + 1));
        m_tree.GetTreeCtrl().Expand(group, TVE_EXPAND);
        m_tree.ResetScrollBar();
    });
}

const CRecoverRecord* CRCRecoverDlg::RecordOf(HTREEITEM row)
{
    const DWORD data = m_tree.GetTreeCtrl().GetItemData(row);
    return data >= 1 && data <= m_records.size() ? &m_records[data - 1] : nullptr;
}

void CRCRecoverDlg::BeginWalk()
{
    EnableNavigation(false);
    EnableButtons(false);
    ::ResetEvent(m_doneEvent);
}

void CRCRecoverDlg::EndWalk()
{
    UncheckSelectAll();
    EnableButtons(true);
    EnableNavigation(true);
    ::SetEvent(m_doneEvent);
}

void CRCRecoverDlg::OnBnClickedRecover()
{
    Guarded(L"OnBnClickedRecover", [&] {
        if (m_tree.GetItemCount() == 0) {
            ShowMessage(L"IDS_NO_ENTRIES_TORECOVER_EN");
            return;
        }
        BeginWalk();
        const std::vector<HTREEITEM> checked = CheckedEntryRows();
        m_requests.Clear();
        for (HTREEITEM row : checked) {
            const CRecoverRecord* record = RecordOf(row);
            if (!record)
                continue;
            if (!CRecoverDatabase::IsRecoverable(*record)) {
                AddLogEntry(L"Recover refused, the backup lies outside the Backup folder: %s",
                            Described(*record).GetString());
                continue;
            }
            RCPipeRecord request{};
            request.code = kRecoverRegistryEntry;
            request.valueType = record->valueType;
            if (!WriteRecordText(request.key, record->key) || !WriteRecordText(request.valueName, record->value) ||
                !WriteRecordText(request.data, record->data) || !WriteRecordText(request.categoryOrBackup, record->backupFile)) {
                AddLogEntry(L"Recover refused, a text does not fit its request: %s", Described(*record).GetString());
                continue;
            }
            // Without the scanner's answer, the entry back in the registry
            // says it was recovered (one that is there already shows nothing).
            const CString key = record->key, value = record->value;
            CConfirmedRequests::EffectCheck back;
            if (NamesRegistryRoot(key) && !IsRegistryEntryThere(key, value))
                back = [key, value] { return IsRegistryEntryThere(key, value); };
            if (TheArdentisApp().SendToScanner(&request, sizeof request))
                m_requests.Sent(row, size_t(record - m_records.data()), request, std::move(back));
            else
                AddLogEntry(L"Recover request not delivered: %s", Described(*record).GetString());
            // The window answers between the requests.
            PumpWaitingMessages();
        }
        m_requests.WaitForAnswers(kAnswerWaitMs, [] { return false; }, [] { PumpWaitingMessages(); });
        std::vector<HTREEITEM> recoveredRows;
        std::vector<CRecoverRecord> recovered;
        for (const CConfirmedRequests::Request& request : m_requests.Requests()) {
            if (m_requests.Outcome(request) != CConfirmedRequests::State::Done)
                continue;
            recoveredRows.push_back(request.row);
            recovered.push_back(m_records[request.tag]);
        }
        m_requests.Clear();
        if (!recovered.empty() && UpdateRemoveDB(recoveredRows, recovered))
            DeleteRows(recoveredRows);
        else
            recoveredRows.clear();
        // The walk has ended before the box asks for a click.
        EndWalk();
        if (checked.empty())
            ShowMessage(L"IDS_SELECT_ENTRIES_TO_RECOVER_EN");
        else
            ShowMessage(recoveredRows.size() == checked.size() ? L"IDS_ENTRIES_RECOVERED_EN"
                                                               : L"IDS_ENTRIES_NOT_RECOVERED_EN");
    });
    ::SetEvent(m_doneEvent);
}

void CRCRecoverDlg::OnBnClickedBtnDelete()
{
    Guarded(L"OnBnClickedBtnDelete", [&] {
        if (m_tree.GetItemCount() == 0) {
            ShowMessage(L"IDS_NOENTRIES_TO_DELETE_EN");
            return;
        }
        BeginWalk();
        const std::vector<HTREEITEM> checked = CheckedEntryRows();
        std::vector<HTREEITEM> discardedRows;
        std::vector<CRecoverRecord> discarded;
        for (HTREEITEM row : checked) {
            const CRecoverRecord* record = RecordOf(row);
            if (!record)
                continue;
            // Only a backup inside the Backup folder is deleted.
            if (!record->backupFile.IsEmpty() && !CRecoverDatabase::IsRecoverable(*record)) {
                AddLogEntry(L"Discard refused, the backup lies outside the Backup folder: %s",
                            Described(*record).GetString());
                continue;
            }
            discardedRows.push_back(row);
            discarded.push_back(*record);
        }
        // The records go first: a stop before the backups are deleted leaves
        // files no record names, never a record without its backup.
        if (!discarded.empty() && UpdateRemoveDB(discardedRows, discarded)) {
            for (const CRecoverRecord& record : discarded)
                if (!record.backupFile.IsEmpty() && record.backupFile != L"-" && !::DeleteFileW(record.backupFile) &&
                    ::GetLastError() != ERROR_FILE_NOT_FOUND)
                    AddLogEntry(L"The backup of a discarded entry could not be deleted: %s",
                                record.backupFile.GetString());
            DeleteRows(discardedRows);
        } else {
            discardedRows.clear();
        }
        EndWalk();
        if (checked.empty())
            ShowMessage(L"IDS_SELECT_ENTRIES_TODELETE_EN");
        else
            ShowMessage(discardedRows.size() == checked.size() ? L"IDS_DELETED_ENTRIES_EN"
                                                               : L"IDS_ENTRIES_NOT_DELETED_EN");
    });
    ::SetEvent(m_doneEvent);
}

bool CRCRecoverDlg::UpdateRemoveDB(const std::vector<HTREEITEM>& droppedRows, const std::vector<CRecoverRecord>& dropped)
{
    // A rewrite ended earlier is finished first. The scanner's requests carry
    // records only: a list with lines that are no record, or with the old
    // database beside it, is rewritten here, keeping those lines.
    if (!CRecoverListRewrite::Finish({}) ||
        ::GetFileAttributesW(CRecoverDatabase::OldDatabasePath()) != INVALID_FILE_ATTRIBUTES)
        return RewriteInPlace(dropped);
    CRecoverFile list(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines, L"\n");
    if (list.Load() != CRecoverFile::State::Loaded || !list.IsWhole() || list.IsEmpty())
        return RewriteInPlace(dropped);
    std::vector<CRecoverRecord> remaining = list.Records();
    for (const CRecoverRecord& record : dropped)
        for (auto it = remaining.begin(); it != remaining.end(); ++it)
            if (*it == record) {
                remaining.erase(it);
                break;
            }
    if (!CRecoverListRewrite::SetAside())
        return RewriteInPlace(dropped);
    SendRemainingEntries(droppedRows, remaining);
    const bool rewritten = CRecoverListRewrite::Finish(dropped);
    if (!rewritten)
        AddLogEntry(L"The recover list's rewrite was not finished; its entries stay: %s",
                    CRecoverListRewrite::SetAsidePath().GetString());
    return rewritten;
}

void CRCRecoverDlg::SendRemainingEntries(const std::vector<HTREEITEM>& droppedRows,
                                         const std::vector<CRecoverRecord>& remaining)
{
    const std::set<HTREEITEM> leaving(droppedRows.begin(), droppedRows.end());
    std::vector<bool> sent(remaining.size());
    auto take = [&](const CRecoverRecord& record) -> const CRecoverRecord* {
        for (size_t i = 0; i < remaining.size(); ++i)
            if (!sent[i] && remaining[i] == record) {
                sent[i] = true;
                return &remaining[i];
            }
        return nullptr;
    };
    const auto snapshot = std::make_shared<CListSnapshot>();
    std::map<std::wstring, int> asked;
    m_requests.Clear();
    // One request per entry, the scanner appending it to the new list; the
    // list seen holding it says it was done where the scanner does not answer.
    auto send = [&](const CRecoverRecord& record) {
        const CString name = CategoryOf(record.category).name;
        RCPipeRecord request{};
        request.code = kRewriteRecoverEntry;
        // An entry of no category the scanner knows, or whose texts do not
        // fit, is kept from the list set aside.
        if (name.IsEmpty() || !WriteRecordText(request.key, record.key) ||
            !WriteRecordText(request.valueName, record.value) || !WriteRecordText(request.data, record.data) ||
            !WriteRecordText(request.categoryOrBackup, CRecoverListRewrite::BackupLine(record)) ||
            !WriteRecordText(request.categoryName, name))
            return;
        const std::wstring identity = CRecoverListRewrite::Identity(record);
        const int needed = ++asked[identity];
        if (TheArdentisApp().SendToScanner(&request, sizeof request))
            m_requests.Sent(nullptr, 0, request, [snapshot, identity, needed] {
                return snapshot->Count(identity) >= needed;
            });
        seam::StopPoint(L"rewrite");
        PumpWaitingMessages();
    };
    // The rows in display order, each group's row first (its request carries
    // no texts), then the records that have no row, in file order.
    for (HTREEITEM group = m_tree.GetRootItem(); group; group = m_tree.GetNextItem(group, TVGN_NEXT)) {
        std::vector<const CRecoverRecord*> entries;
        for (HTREEITEM row = m_tree.GetChildItem(group); row; row = m_tree.GetNextItem(row, TVGN_NEXT)) {
            const CRecoverRecord* record = leaving.count(row) ? nullptr : RecordOf(row);
            if (const CRecoverRecord* staying = record ? take(*record) : nullptr)
                entries.push_back(staying);
        }
        if (entries.empty())
            continue;
        RCPipeRecord groupRequest{};
        groupRequest.code = kRewriteRecoverEntry;
        TheArdentisApp().SendToScanner(&groupRequest, sizeof groupRequest);
        for (const CRecoverRecord* record : entries)
            send(*record);
    }
    for (size_t i = 0; i < remaining.size(); ++i)
        if (!sent[i])
            send(remaining[i]);
    m_requests.WaitForAnswers(kAnswerWaitMs, [] { return false; }, [] { PumpWaitingMessages(); });
    m_requests.Clear();
}

bool CRCRecoverDlg::RewriteInPlace(const std::vector<CRecoverRecord>& dropped)
{
    const bool rewritten = CRecoverDatabase::RemoveRecords(dropped) != 0;
    if (!rewritten)
        AddLogEntry(L"The recover list could not be rewritten; its entries stay: %s",
                    CRecoverDatabase::NewDatabasePath().GetString());
    return rewritten;
}

} // namespace suite::regrecover
