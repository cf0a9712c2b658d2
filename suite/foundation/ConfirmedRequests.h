// The requests a page's walk sent for its rows, and whether each was done.
// A scanner may confirm each removal, restore and change of the ignore list
// with a record of the request's own code and texts, entry count 1 when it
// was done and 0 when not; where it confirms, its answer decides. A scanner
// that follows the pipe's records to the letter sends no such answer: then
// the page looks at the effect itself (the request's check: the value gone,
// the value back, ...) and counts what it sees. A row counts as done only
// when its request was confirmed or its effect was seen; refused, unseen or
// never sent, it stays.
#pragma once
#include "classlib/String.h"
#include "suite/foundation/PipeRecords.h"
#include <functional>
#include <vector>

namespace suite {

class CConfirmedRequests {
public:
    enum class State { Waiting, Done, Refused };
    // Whether the request's effect can be seen now (null: it cannot be seen).
    // The page gives one only where the entry's state before the request
    // differs from the one it asks for, so that what it sees is a change.
    using EffectCheck = std::function<bool()>;
    struct Request {
        size_t tag;   // the page's own mark of the row (an index)
        RCPipeRecord record;
        EffectCheck effect;
        State answer = State::Waiting;  // the scanner's, when it gave one
        bool seen = false;              // the effect was seen
    };

    void Clear() { m_requests.clear(); }
    void Sent(size_t tag, const RCPipeRecord& record, EffectCheck effect = nullptr);
    // A record of the scanner: the first unanswered request of its code and
    // texts is done or refused by its entry count. False when it answers
    // none, or when a text field lacks its terminator (the record is refused).
    bool Answer(const BYTE* record);
    bool AnyWaiting() const;
    // Serves the thread's messages (pump; through them the answers arrive)
    // and looks at the effects, until every request is answered (or, while
    // none has been answered, every effect is seen), quietMs passed without
    // an answer or a newly seen effect, or stop answers true.
    void WaitForAnswers(DWORD quietMs, const std::function<bool()>& stop, const std::function<void()>& pump);

    const std::vector<Request>& Requests() const { return m_requests; }
    // Done or refused by the scanner's answer where the scanner answers (it
    // answered a request of the walk); where it does not, done when the
    // effect was seen.
    State Outcome(const Request& request) const;
    size_t Count(State state) const;

private:
    // Looks at the effects not seen yet; true when one was seen now.
    bool LookAtEffects();
    bool AnyAnswered() const;

    std::vector<Request> m_requests;
};

// Whether a registry entry as the scanner names it ("HKEY_LOCAL_MACHINE\..."
// or another root's full name; an empty value name or the mark "-": the key
// itself) is there now, in the 64-bit view. False also for a key text without
// a known root.
bool IsRegistryEntryThere(const CString& key, const CString& value);
// Whether the key text names a registry root the check above knows.
bool NamesRegistryRoot(const CString& key);

} // namespace suite
