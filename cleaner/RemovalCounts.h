// What a clean of the registry module did: entries removed, and entries it
// could not remove. The user's result texts are made from both.
#pragma once
#include "cleaner/ServiceRemover.h"

// What kept the clean from removing entries, apart from the entries
// themselves: no backup store could be written (nothing may go without its
// backup), or the service that removes them for a standard user did not answer.
enum class RemovalBlock { None, NoBackup, NoService };

struct RemovalCounts {
    int nDeleted = 0;
    int nFailed = 0;
    RemovalBlock blockedBy = RemovalBlock::None;

    // Why entries were not removed, one sentence; empty when nothing blocked the clean.
    CString BlockText() const;

    // The status line after the clean: "%d Invalid Registry Entries
    // Quarantined", with the entries not removed when there were any and
    // what kept them.
    CString StatusText() const;
    // The registry module's DETAILS in LastScanReport.db after the clean:
    // "Last Scan Entires Deleted" when every entry went, otherwise both counts.
    CString ReportText() const;
};
