// The requests a page's walk sent for its rows, waiting for the scanner's
// confirmations: the scanner answers each removal, restore and change of the
// ignore list with a record of the request's own code and texts, entry count
// 1 when it was done and 0 when not. A row counts as done only when its
// request was confirmed; refused, unanswered or never sent, it stays.
#pragma once
#include "classlib/Afx.h"
#include "suite/foundation/PipeRecords.h"
#include <functional>
#include <vector>

namespace suite::regrecover {

class CConfirmedRequests {
public:
    enum class State { Waiting, Done, Refused };
    struct Request {
        HTREEITEM row;
        size_t tag;   // the page's own mark of the row (an index)
        RCPipeRecord record;
        State state;
    };

    void Clear() { m_requests.clear(); }
    void Sent(HTREEITEM row, size_t tag, const RCPipeRecord& record);
    // A record of the scanner: the first waiting request of its code and texts
    // is done or refused by its entry count. False when it answers none, or
    // when a text field lacks its terminator (the record is refused).
    bool Answer(const BYTE* record);
    bool AnyWaiting() const;
    // Serves the thread's messages (through which the answers arrive) until
    // no request waits, timeoutMs passed or stop answers true.
    void WaitForAnswers(DWORD timeoutMs, const std::function<bool()>& stop);

    const std::vector<Request>& Requests() const { return m_requests; }
    size_t Count(State state) const;

private:
    std::vector<Request> m_requests;
};

} // namespace suite::regrecover
