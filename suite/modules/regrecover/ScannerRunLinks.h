// What the recover page's and the ignore list page's runs work with: how a
// request reaches the scanner, how the thread is served while a run waits,
// and how long a run waits for the scanner's next answer or the next effect
// it sees. A page gives the library's scanner link and its window's message
// pump (through which the scanner's records reach the run); a test gives a
// pipe of its own and a pump that hands over the records its pipe received.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/SuiteLog.h"
#include <windows.h>
#include <functional>

namespace suite::regrecover {

struct ScannerRunLinks {
    // Hands one request to the scanner; true when it was delivered.
    std::function<bool(const RCPipeRecord&)> send;
    // Serves the run's thread: after each request and while a run waits.
    std::function<void()> pump;
    // The longest a run waits without an answer or a newly seen effect: the
    // pages' bound is below the frame's bound on its wait for a page at
    // closing.
    static constexpr DWORD kPageQuietMs = 8000;
    DWORD quietMs = kPageQuietMs;
};

// A page's sink of its runs' texts: the notes (status lines) go to the
// general log; the page shows its outcome in its own notice.
class CLoggedRunNotes : public IRunProgressSink {
public:
    void ShowRunText(RunLine line, const CString& text) override
    {
        if (line == RunLine::Status)
            AddLogEntry(text.GetString());
    }
};

} // namespace suite::regrecover
