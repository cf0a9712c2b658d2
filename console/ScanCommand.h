#pragma once
#include "console/CommandArguments.h"

class CDriverScanner;

// The scan of "scan" and "clean": the ids are the words from first on (none:
// 0 to 14, at most CSystemScanner::MAX_SCAN_IDS); progress and findings are
// printed as they come, then "RESULT" with StartSanning's answer, then
// "IGNORE LIST UNREADABLE" with the id and the file of each category whose
// ignore file is there but could not be read (its findings are reported
// without its stored entries left out, and are not removed). False, with
// nothing run, when the ids are wrong.
bool ScanAndReport(CDriverScanner& scanner, const CommandArguments& words, size_t first);

// "scan [id ...]".
int RunScanCommand(const CommandArguments& args);
