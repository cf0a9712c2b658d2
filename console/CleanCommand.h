#pragma once
#include "console/CommandArguments.h"

// "clean [id ...]": the scan of "scan", then every found entry that is not a
// child of another is removed, with the run's backup index file in
// NewBackupDB\; "REMOVED" or "FAILED" per entry, then "RESULT" with both counts.
// The entries of a category whose ignore file could not be read are not
// removed ("FAILED"). The exit code is 1 when an entry was not removed.
int RunCleanCommand(const CommandArguments& args);
