// What a clean of the registry module did: entries removed, and entries it
// could not remove. The user's result texts are made from both.
#pragma once
#include "cleaner/ServiceRemover.h"

struct RemovalCounts {
    int nDeleted = 0;
    int nFailed = 0;

    // The status line after the clean: "%d Invalid Registry Entries
    // Quarantined", with the entries not removed when there were any.
    CString StatusText() const;
    // The registry module's DETAILS in LastScanReport.db after the clean:
    // "Last Scan Entires Deleted" when every entry went, otherwise both counts.
    CString ReportText() const;
};
