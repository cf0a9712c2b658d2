// What one message of the cleaning coordinator means to the program: a record
// of some kind, a program log line, space to add to the run's recovered total.
// The coordinator marks its messages: "***" an option heading, "**" a
// sub-option heading, "FILENAME " a file, "Finished" the end of a server's
// work; any other text is a detail line, and one that speaks of space to
// "recover" carries the megabytes before its " MB"; "$" separates a detail's
// parts.
#pragma once
#include "classlib/String.h"

struct PrivacyLogOutcome {
    bool addsRecord = false;
    CString recordText;
    int recordType = 0;
    CString logLine;        // empty: nothing to log
    double recoveredMB = 0; // megabytes to add to the run's total
};

PrivacyLogOutcome ClassifyPrivacyLogMessage(CString message);
