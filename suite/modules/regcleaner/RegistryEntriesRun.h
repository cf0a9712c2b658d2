// CRegistryEntriesRun: the scan page's delete and ignore runs, without a
// window. Run hands the scanner one request per entry (903 delete, 905
// ignore), in the entries' order, then waits for the scanner's
// confirmations, each a record of the request's code and texts whose
// entryCount is 1 when the entry was done. A scanner that sends none is
// judged by the effect the run sees itself: a deleted entry gone from the
// registry, an ignored one in the ignore listing the run asks for after its
// requests. Only an entry confirmed or seen done counts as done; one that
// was not delivered, was refused or had neither does not.
//
// A stop is honoured before each request and ends the wait for answers: the
// entries not reached yet are never sent. The run's status texts (in the
// language's words) go to its sink's status line and its totals to the
// logs; what became of each entry is the run's end, for the page to remove
// the rows done and say how it went.
//
// Run works on the thread the caller gives it; the scanner's records come
// through TakeRecord from any thread.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/foundation/ConfirmedRequests.h"
#include "suite/foundation/ListedEntries.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace suite::regcleaner {

// One found entry as the scan reported it.
struct RegistryEntry {
    std::wstring category;  // the category's name
    std::wstring key, value, data;
    bool child = false, admin = false;
};

enum class EntryAction { Delete, Ignore };

// What became of one entry.
enum class EntryOutcome {
    Done,          // confirmed, or its effect seen
    Refused,       // the scanner answered that it was not done
    Unanswered,    // neither an answer nor the effect came in time
    NotDelivered,  // the request did not reach the scanner
    NotSent,       // a stop came first
};

struct EntriesRunEnd {
    bool stopped = false;
    bool anySent = false;  // a request reached the scanner
    int done = 0;
    int notDone = 0;  // reached by the run and not done
    std::vector<EntryOutcome> outcomes;  // one per entry, in their order
};

// The line of 72 '=' that closes a run's part of the logs.
const std::wstring& RunLogLine();

class CRegistryEntriesRun {
public:
    // Hands one request to the scanner; true when it was delivered.
    using Sender = std::function<bool(const RCPipeRecord&)>;
    // The language's text of a key.
    using Texts = std::function<std::wstring(const wchar_t* key)>;
    struct Events {
        // On the run's thread, after each entry it reached (sent or not).
        std::function<void(size_t index)> entryHandled;
    };

    // How long the run waits for the scanner's next answer.
    static constexpr DWORD kAnswerWaitMs = 10000;

    // None of the references is owned; all outlive the run.
    CRegistryEntriesRun(Sender send, Texts texts, const CStopToken& stop, IRunProgressSink& progress,
                        Events events = {});
    CRegistryEntriesRun(const CRegistryEntriesRun&) = delete;
    CRegistryEntriesRun& operator=(const CRegistryEntriesRun&) = delete;

    void SetAnswerWait(DWORD milliseconds) { m_answerWaitMs = milliseconds; }

    // One run over the entries; returns when it has ended.
    EntriesRunEnd Run(EntryAction action, const std::vector<RegistryEntry>& entries);
    // Ends a run that could not be started: none of the entries reached the
    // scanner, and the run says so as a run does.
    EntriesRunEnd NotStarted(EntryAction action, const std::vector<RegistryEntry>& entries);

    // From any thread: a record of the scanner (an event record). True when
    // it was the running run's: an answer to its requests' code, or a record
    // of the listing it awaits.
    bool TakeRecord(const BYTE* record);
    // Whether the run awaits an ignore listing it asked for.
    bool AwaitsListing() const { return m_awaitsListing.load(); }

    // The request of an entry (both flags 1 or 0, texts cut to their fields).
    static RCPipeRecord RequestOf(int32_t code, const RegistryEntry& entry);

private:
    void AskForListing();
    // On the run's thread: hands the records taken so far to the requests
    // and the listing.
    void TakeQueued();
    EntriesRunEnd Ended(EntryAction action, EntriesRunEnd end, size_t count);
    void ShowStatus(const std::wstring& text);
    std::wstring Text(const wchar_t* key) const { return m_texts ? m_texts(key) : std::wstring(); }

    Sender m_send;
    Texts m_texts;
    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    Events m_events;
    DWORD m_answerWaitMs = kAnswerWaitMs;

    // Touched on the run's thread only.
    CConfirmedRequests m_requests;  // each request's tag is its entry's index
    CListedEntries m_listed;

    std::mutex m_lock;  // the code taken and the queue
    int32_t m_takenCode = 0;
    std::vector<RCPipeRecord> m_queue;
    std::atomic<bool> m_awaitsListing{false};
};

} // namespace suite::regcleaner
