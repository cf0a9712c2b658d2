// CIgnoreListRun: the ignore list page's run, without a window: it takes the
// chosen entries off the engine's ignore lists, one request 2002 each. An
// entry counts as taken off only when the scanner confirmed it or, from a
// scanner that confirms nothing, the listing asked for after the requests
// (request 2001, its records up to the end record 2003) has ended without it.
//
// One thread: the run, its wait and the scanner's records (OnScannerRecord)
// are all on the caller's thread; the wait hands the thread to the links'
// pump, through which the records come. A stop ends the requests before the
// next entry and the wait for their answers. What the run could not ask goes
// to the progress sink's status line, the number taken off to its count line.
#pragma once
#include "ScannerRunLinks.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/foundation/ConfirmedRequests.h"
#include "suite/foundation/ListedEntries.h"
#include <vector>

namespace suite::regrecover {

// An entry of an ignore list as the scanner listed it.
struct IgnoredEntry {
    CString key, value, data;
    CString engineCategory;  // the category name under which the engine keeps it
    BYTE firstFlag = 0, secondFlag = 0;
};

struct IgnoreRunOutcome {
    std::vector<size_t> takenOff;  // positions in the entries handed to the run
    bool stopped = false;
};

class CIgnoreListRun {
public:
    CIgnoreListRun(ScannerRunLinks links, const CStopToken& stop, IRunProgressSink& progress)
        : m_links(std::move(links)), m_stop(stop), m_progress(progress)
    {
    }
    CIgnoreListRun(const CIgnoreListRun&) = delete;
    CIgnoreListRun& operator=(const CIgnoreListRun&) = delete;

    IgnoreRunOutcome TakeOff(const std::vector<IgnoredEntry>& entries);
    // A record of the scanner: true when it was the run's (an answer of its
    // requests, or a record of the listing it awaits).
    bool OnScannerRecord(const BYTE* record);

private:
    void Note(const CString& text) { m_progress.ShowRunText(RunLine::Status, text); }

    ScannerRunLinks m_links;
    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    CConfirmedRequests m_requests;
    CListedEntries m_listed;  // the listing the run asks for
};

} // namespace suite::regrecover
