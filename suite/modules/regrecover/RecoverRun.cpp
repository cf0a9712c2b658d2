#include "RecoverRun.h"
#include "RecoverListRewrite.h"
#include "RegistryCategories.h"
#include "foundation/StopPoint.h"
#include "foundation/backups/RecoverFile.h"
#include "suite/foundation/RecordText.h"
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace suite::regrecover {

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

bool CRecoverRun::OnScannerRecord(const BYTE* record)
{
    int32_t code = 0;
    std::memcpy(&code, record, sizeof code);
    return (code == kRecoverRegistryEntry || code == kRewriteRecoverEntry) && m_requests.Answer(record);
}

void CRecoverRun::CountLeft(const RecoverRunOutcome& outcome)
{
    CString count;
    count.Format(L"%d", static_cast<int>(outcome.left.size()));
    m_progress.ShowRunText(RunLine::Count, count);
}

RecoverRunOutcome CRecoverRun::Restore(const RecoverRunInput& input)
{
    RecoverRunOutcome outcome;
    m_requests.Clear();
    for (size_t index : input.chosen) {
        if (m_stop.IsRequested()) {
            outcome.stopped = true;
            break;
        }
        const CRecoverRecord& record = input.records[index];
        if (!CRecoverDatabase::IsRecoverable(record)) {
            Note(L"Recover refused, the backup lies outside the Backup folder: " + Described(record));
            continue;
        }
        RCPipeRecord request{};
        request.code = kRecoverRegistryEntry;
        request.valueType = record.valueType;
        if (!WriteRecordText(request.key, record.key) || !WriteRecordText(request.valueName, record.value) ||
            !WriteRecordText(request.data, record.data) || !WriteRecordText(request.categoryOrBackup, record.backupFile)) {
            Note(L"Recover refused, a text does not fit its request: " + Described(record));
            continue;
        }
        // Without the scanner's answer, the entry back in the registry says
        // it was recovered (one that is there already shows nothing).
        const CString key = record.key, value = record.value;
        CConfirmedRequests::EffectCheck back;
        if (NamesRegistryRoot(key) && !IsRegistryEntryThere(key, value))
            back = [key, value] { return IsRegistryEntryThere(key, value); };
        if (m_links.send(request))
            m_requests.Sent(index, request, std::move(back));
        else
            Note(L"Recover request not delivered: " + Described(record));
        m_links.pump();
    }
    m_requests.WaitForAnswers(m_links.quietMs, [this] { return m_stop.IsRequested(); }, m_links.pump);
    outcome.stopped = outcome.stopped || m_stop.IsRequested();
    std::vector<size_t> recovered;
    for (const CConfirmedRequests::Request& request : m_requests.Requests())
        if (m_requests.Outcome(request) == CConfirmedRequests::State::Done)
            recovered.push_back(request.tag);
    m_requests.Clear();
    if (!recovered.empty() && RewriteList(input, recovered))
        outcome.left = recovered;
    CountLeft(outcome);
    return outcome;
}

RecoverRunOutcome CRecoverRun::Discard(const RecoverRunInput& input)
{
    RecoverRunOutcome outcome;
    std::vector<size_t> discarded;
    for (size_t index : input.chosen) {
        const CRecoverRecord& record = input.records[index];
        // Only a backup inside the Backup folder is deleted.
        if (!record.backupFile.IsEmpty() && !CRecoverDatabase::IsRecoverable(record)) {
            Note(L"Discard refused, the backup lies outside the Backup folder: " + Described(record));
            continue;
        }
        discarded.push_back(index);
    }
    // The records go first: a stop before the backups are deleted leaves
    // files no record names, never a record without its backup.
    if (!discarded.empty() && RewriteList(input, discarded)) {
        for (size_t index : discarded) {
            const CString& backup = input.records[index].backupFile;
            if (!backup.IsEmpty() && backup != L"-" && !::DeleteFileW(backup) &&
                ::GetLastError() != ERROR_FILE_NOT_FOUND)
                Note(L"The backup of a discarded entry could not be deleted: " + backup);
        }
        outcome.left = discarded;
    }
    CountLeft(outcome);
    return outcome;
}

bool CRecoverRun::RewriteList(const RecoverRunInput& input, const std::vector<size_t>& droppedIndices)
{
    std::vector<CRecoverRecord> dropped;
    for (size_t index : droppedIndices)
        dropped.push_back(input.records[index]);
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
    SendRemaining(input, droppedIndices, remaining);
    const bool rewritten = CRecoverListRewrite::Finish(dropped);
    if (!rewritten)
        Note(L"The recover list's rewrite was not finished; its entries stay: " + CRecoverListRewrite::SetAsidePath());
    return rewritten;
}

void CRecoverRun::SendRemaining(const RecoverRunInput& input, const std::vector<size_t>& dropped,
                                const std::vector<CRecoverRecord>& remaining)
{
    const std::set<size_t> leaving(dropped.begin(), dropped.end());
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
        if (m_links.send(request))
            m_requests.Sent(0, request, [snapshot, identity, needed] {
                return snapshot->Count(identity) >= needed;
            });
        seam::StopPoint(L"rewrite");
        m_links.pump();
    };
    // The records shown in display order, each group's request first (it
    // carries no texts), then the records that are not shown, in file order.
    for (const std::vector<size_t>& group : input.shown) {
        std::vector<const CRecoverRecord*> entries;
        for (size_t index : group)
            if (!leaving.count(index))
                if (const CRecoverRecord* staying = take(input.records[index]))
                    entries.push_back(staying);
        if (entries.empty())
            continue;
        RCPipeRecord groupRequest{};
        groupRequest.code = kRewriteRecoverEntry;
        m_links.send(groupRequest);
        for (const CRecoverRecord* record : entries)
            send(*record);
    }
    for (size_t i = 0; i < remaining.size(); ++i)
        if (!sent[i])
            send(remaining[i]);
    m_requests.WaitForAnswers(m_links.quietMs, [] { return false; }, m_links.pump);
    m_requests.Clear();
}

bool CRecoverRun::RewriteInPlace(const std::vector<CRecoverRecord>& dropped)
{
    const bool rewritten = CRecoverDatabase::RemoveRecords(dropped) != 0;
    if (!rewritten)
        Note(L"The recover list could not be rewritten; its entries stay: " + CRecoverDatabase::NewDatabasePath());
    return rewritten;
}

} // namespace suite::regrecover
