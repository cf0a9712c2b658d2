/*
 * Sends the requests of a delete or ignore run and works out what became of each entry. Two
 * threads meet here: Run sends and waits on its own thread, while TakeRecord, called from
 * elsewhere, only copies matching records into a locked queue. TakeQueued empties that queue on
 * the run's thread, so the requests and the listing need no lock. m_takenCode is the gate: Run
 * sets it before the first send and returns it to 0 at the end, after which late answers are
 * turned away. Ended then counts the outcomes and writes the status and the logs.
 */
#include "suite/modules/regcleaner/RegistryEntriesRun.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/modules/regcleaner/ScannerRecordText.h"
#include <cstring>
#include <cwchar>

namespace suite::regcleaner {

namespace {

// The format must take exactly one int. The longest one used here has 29 characters besides its
// number, so even an int of 11 characters fits well within the 64.
std::wstring Number(const wchar_t* format, int number)
{
    wchar_t text[64];
    std::swprintf(text, std::size(text), format, number);
    return text;
}

int32_t CodeOf(EntryAction action) { return action == EntryAction::Delete ? kFixRegistryEntry : kIgnoreRegistryEntry; }

EntryOutcome OutcomeOf(CConfirmedRequests::State state)
{
    switch (state) {
    case CConfirmedRequests::State::Done:
        return EntryOutcome::Done;
    case CConfirmedRequests::State::Refused:
        return EntryOutcome::Refused;
    // Whatever is neither done nor refused counts as unanswered, a request still waiting included.
    default:
        return EntryOutcome::Unanswered;
    }
}

} // namespace

const std::wstring& RunLogLine()
{
    static const std::wstring line(72, L'=');
    return line;
}

CRegistryEntriesRun::CRegistryEntriesRun(Sender send, Texts texts, const CStopToken& stop, IRunProgressSink& progress,
                                         Events events)
    : m_send(std::move(send)), m_texts(std::move(texts)), m_stop(stop), m_progress(progress),
      m_events(std::move(events))
{
}

RCPipeRecord CRegistryEntriesRun::RequestOf(int32_t code, const RegistryEntry& entry)
{
    RCPipeRecord request{};
    request.code = code;
    request.firstFlag = entry.child ? 1 : 0;
    request.secondFlag = entry.admin ? 1 : 0;
    WriteField(request.key, entry.key);
    WriteField(request.valueName, entry.value);
    WriteField(request.data, entry.data);
    WriteField(request.categoryOrBackup, entry.category);
    return request;
}

// The bytes must hold a whole RCPipeRecord; they are copied out, so they need neither alignment
// nor to outlive the call. The test and the push share one lock, so Run cannot close its gate
// between them. False leaves the record to the caller.
bool CRegistryEntriesRun::TakeRecord(const BYTE* bytes)
{
    int32_t code = 0;
    std::memcpy(&code, bytes, sizeof code);
    std::lock_guard<std::mutex> hold(m_lock);
    const bool listing = (code == kIgnoreListEntry || code == kIgnoreListComplete) && m_awaitsListing.load();
    if (!listing && (m_takenCode == 0 || code != m_takenCode))
        return false;
    RCPipeRecord record;
    std::memcpy(&record, bytes, sizeof record);
    m_queue.push_back(record);
    return true;
}

void CRegistryEntriesRun::TakeQueued()
{
    std::vector<RCPipeRecord> taken;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Swapping keeps the lock short: the thread that delivers records never waits while they
        // are being judged.
        taken.swap(m_queue);
    }
    for (const RCPipeRecord& record : taken) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
        if (!m_listed.Take(bytes))
            m_requests.Answer(bytes);
    }
}

void CRegistryEntriesRun::AskForListing()
{
    // The scanner takes its requests in order: the listing shows the ignores.
    m_listed.Begin();
    // Set before the send, because the first listing record can arrive on another thread before
    // m_send returns.
    m_awaitsListing = true;
    RCPipeRecord listing{};
    listing.code = kIgnoreListEntry;
    if (!m_send(listing)) {
        m_awaitsListing = false;
        m_listed.End();
    }
}

void CRegistryEntriesRun::ShowStatus(const std::wstring& text) { m_progress.ShowRunText(RunLine::Status, text.c_str()); }

EntriesRunEnd CRegistryEntriesRun::Run(EntryAction action, const std::vector<RegistryEntry>& entries)
{
    const int32_t code = CodeOf(action);
    const bool deleting = action == EntryAction::Delete;
    m_requests.Clear();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.clear();
        // The gate opens before the first request goes out, so that even an immediate answer is
        // queued.
        m_takenCode = code;
    }
    if (deleting)
        ShowStatus(L"Deleting...");
    EntriesRunEnd end;
    // Entries that a stop leaves unreached simply keep this value.
    end.outcomes.assign(entries.size(), EntryOutcome::NotSent);
    const std::wstring* category = nullptr;
    for (size_t index = 0; index < entries.size(); ++index) {
        const RegistryEntry& entry = entries[index];
        if (m_stop.IsRequested()) {
            // Set only when at least this entry is left unsent. Ended writes the status of a
            // stopped delete, so only an ignore run shows its text here.
            end.stopped = true;
            if (!deleting)
                ShowStatus(Text(L"IDS_STOPPED_BY_USER_EN"));
            break;
        }
        // Compares with the entry before, so a heading is logged for each stretch of one category:
        // A, A, B gives two headings.
        if (deleting && (!category || *category != entry.category)) {
            category = &entry.category;
            AddLogEntry(L"======Root Entry : %s======", entry.category.c_str(), nullptr, 0, 1);
        }
        // Without the scanner's answer, a removed entry shows by its absence
        // (an entry already absent shows nothing), an ignored one in the listing.
        CConfirmedRequests::EffectCheck effect;
        // Copies, because the checks below hold them by value and are called after this pass of
        // the loop is over.
        const CString key = entry.key.c_str(), value = entry.value.c_str(), data = entry.data.c_str();
        if (deleting && NamesRegistryRoot(key) && IsRegistryEntryThere(key, value))
            effect = [key, value] { return !IsRegistryEntryThere(key, value); };
        else if (!deleting)
            effect = [this, key, value, data] { return m_listed.Holds(key, value, data); };
        const RCPipeRecord request = RequestOf(code, entry);
        if (m_send(request)) {
            // An answer that arrives before this line is not lost: it stays in the queue until
            // TakeQueued runs during the wait, when the sent requests are all registered.
            m_requests.Sent(index, request, std::move(effect));
            end.anySent = true;
            if (deleting) {
                const std::wstring line = entry.category + L" : " + entry.key + L" : " + entry.value + L" : " + entry.data;
                AddLogEntry(L"D_CHILD   : %s", line.c_str(), nullptr, 0, 1);
            }
        } else {
            end.outcomes[index] = EntryOutcome::NotDelivered;
        }
        if (m_events.entryHandled)
            m_events.entryHandled(index);
    }
    if (!deleting && end.anySent)
        AskForListing();
    m_requests.WaitForAnswers(m_answerWaitMs, [this] { return m_stop.IsRequested(); }, [this] { TakeQueued(); });
    // Lowered before the queue is cleared: a listing record let in just before is dropped by the
    // clear, and later ones are refused.
    m_awaitsListing = false;
    m_listed.End();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_takenCode = 0;
        m_queue.clear();
    }
    // The tag leads back to the entry's place, since entries that were not delivered have no
    // request and the two lists can differ in length.
    for (const CConfirmedRequests::Request& request : m_requests.Requests())
        end.outcomes[request.tag] = OutcomeOf(m_requests.Outcome(request));
    m_requests.Clear();
    return Ended(action, std::move(end), entries.size());
}

// Sends nothing and waits for nothing, but ends through Ended, so the status and the totals read
// as after any other run.
EntriesRunEnd CRegistryEntriesRun::NotStarted(EntryAction action, const std::vector<RegistryEntry>& entries)
{
    EntriesRunEnd end;
    end.outcomes.assign(entries.size(), EntryOutcome::NotDelivered);
    return Ended(action, std::move(end), entries.size());
}

// Takes outcomes such as Done, NotDelivered, Unanswered, NotSent and counts done 1 and notDone 2;
// the entry never sent is in neither.
EntriesRunEnd CRegistryEntriesRun::Ended(EntryAction action, EntriesRunEnd end, size_t count)
{
    for (const EntryOutcome outcome : end.outcomes) {
        end.done += outcome == EntryOutcome::Done;
        end.notDone += outcome != EntryOutcome::Done && outcome != EntryOutcome::NotSent;
    }
    if (action == EntryAction::Delete) {
        if (end.stopped) {
            ShowStatus(Text(L"IDS_DELETION_STOPPED_EN") + Number(L" %d", end.done));
            AddLogEntry(L" Deletion Stopped By User ", nullptr, nullptr, 0, 1);
            AddLogEntry(RunLogLine().c_str(), nullptr, nullptr, 2, 0);
            return end;
        }
        std::wstring status;
        // With no entries the status stays empty, which wipes the "Deleting..." that Run put up.
        if (count) {
            status = Text(L"IDS_DELETION_COMPLETED_EN") + Number(L" %d ", end.done);
            if (end.notDone)
                status += Text(L"IDS_RC_NOT_DELETED_EN") + Number(L" %d", end.notDone);
        }
        ShowStatus(status);
        AddLogEntry(Number(L"Total Deleted Entries : %d ", end.done).c_str(), nullptr, nullptr, 0, 1);
        AddLogEntry(Number(L"Total Entries Not Deleted : %d ", end.notDone).c_str(), nullptr, nullptr, 0, 1);
        AddLogEntry(L" Deletion Completed ", nullptr, nullptr, 0, 1);
        AddLogEntry(RunLogLine().c_str(), nullptr, nullptr, 2, 0);
        return end;
    }
    // When nothing failed, the status line is left as it is, including the text of a stop.
    if (count && end.notDone)
        ShowStatus(Text(L"IDS_RC_NOT_IGNORED_EN") + Number(L" %d", end.notDone));
    AddLogEntry(Number(L"Total Ignored Entries : %d ", end.done).c_str(), nullptr, nullptr, 0, 1);
    AddLogEntry(Number(L"Total Entries Not Ignored : %d ", end.notDone).c_str(), nullptr, nullptr, 0, 1);
    return end;
}

} // namespace suite::regcleaner
