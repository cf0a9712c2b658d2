// CRecoverRun: the recover page's two runs over the records of the recover
// list NewRecoverDB.db, without a window. Restore asks the scanner to restore
// each chosen record (request 904); a record counts as restored only when the
// scanner confirmed it or, from a scanner that confirms nothing, its entry is
// seen back in the registry. Discard drops the chosen records without a
// request and deletes their backups. Either acts only on records whose backup
// lies inside the product's Backup folder (or, for a discard, that have
// none). Then the scanner rewrites the list from the records that stay
// (request 1007 each, in display order, CRecoverListRewrite keeping the old
// list aside until the new one holds them all; a list with lines that are no
// record is rewritten here).
//
// One thread: the run, its waits and the scanner's records (OnScannerRecord)
// are all on the caller's thread; the waits hand the thread to the links'
// pump, through which the records come. A stop ends the restore requests and
// the wait for their answers; the rewrite of what was done still runs, so
// that the list never names an entry whose restore or discard was confirmed
// or seen before the run ended (one the scanner finishes after a stop stays
// named until the list is rewritten again). What the
// run refused or could not deliver goes to the progress sink's status line,
// the number of records that left the list to its count line.
#pragma once
#include "ScannerRunLinks.h"
#include "foundation/backups/RecoverDatabase.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/foundation/ConfirmedRequests.h"
#include <vector>

namespace suite::regrecover {

// The records as the page read them (by index into that list).
struct RecoverRunInput {
    const std::vector<CRecoverRecord>& records;
    // The records shown, group by group in display order.
    const std::vector<std::vector<size_t>>& shown;
    // The records chosen for the run.
    const std::vector<size_t>& chosen;
};

struct RecoverRunOutcome {
    // The chosen records that left the list (none when it was not rewritten).
    std::vector<size_t> left;
    bool stopped = false;
};

class CRecoverRun {
public:
    CRecoverRun(ScannerRunLinks links, const CStopToken& stop, IRunProgressSink& progress)
        : m_links(std::move(links)), m_stop(stop), m_progress(progress)
    {
    }
    CRecoverRun(const CRecoverRun&) = delete;
    CRecoverRun& operator=(const CRecoverRun&) = delete;

    RecoverRunOutcome Restore(const RecoverRunInput& input);
    RecoverRunOutcome Discard(const RecoverRunInput& input);
    // A record of the scanner: true when it answers a request of the run.
    bool OnScannerRecord(const BYTE* record);

private:
    // Drops the records from the list; false when it was not rewritten.
    bool RewriteList(const RecoverRunInput& input, const std::vector<size_t>& dropped);
    void SendRemaining(const RecoverRunInput& input, const std::vector<size_t>& dropped,
                       const std::vector<CRecoverRecord>& remaining);
    bool RewriteInPlace(const std::vector<CRecoverRecord>& dropped);
    void Note(const CString& text) { m_progress.ShowRunText(RunLine::Status, text); }
    void CountLeft(const RecoverRunOutcome& outcome);

    ScannerRunLinks m_links;
    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    CConfirmedRequests m_requests;
};

} // namespace suite::regrecover
