// The tray program's log "Log\ScanLog.txt" in the install folder (AppFolder):
// the file opened anew for every entry, each entry "[HH:MM:SS] " and its text.
// A missing folder Log drops the entry.
#pragma once
#include "classlib/String.h"
#include "foundation/logs/Guard.h"

// The text is a format with one "%s" place when arg1 is given, two when arg2
// is too; the texts are never read from outside as the format.
void AddTrayLogEntry(LPCWSTR text, LPCWSTR arg1 = nullptr, LPCWSTR arg2 = nullptr) noexcept;

// The log's file: AppFolder + "\Log\ScanLog.txt", or below the folder a test set.
CString TrayLogFile();
// For tests: the folder whose "\Log\ScanLog.txt" takes the entries (empty:
// AppFolder again).
void SetTrayLogFolder(const CString& folder);

// The catch-all of the tray's functions: "Exception caught in " + where in the
// tray log, then the neutral result.
void TrayGuardLine(LPCWSTR line) noexcept;

template <class R, class Body>
R TrayGuarded(const GuardSite& site, R neutral, Body&& body) noexcept
{
    return GuardedTo(&TrayGuardLine, site, std::move(neutral), std::forward<Body>(body));
}

template <class Body>
void TrayGuarded(const GuardSite& site, Body&& body) noexcept
{
    GuardedTo(&TrayGuardLine, site, 0, [&] {
        body();
        return 0;
    });
}
