// What the boost run and its clean record and say that needs no window: how a
// module's scan step ended, the result texts the clean writes only after a
// step that succeeded, the clean's closing message with what failed, and the
// clean's module choice (Home_Settings) and the privacy cleaner's mode.
#pragma once
#include "app/mainwin/BoostRequest.h"
#include "cleaner/RemovalCounts.h"

// How a module's step of the last boost scan ended.
enum class BoostStepResult {
    NotRun,
    Done,          // the step did its work (the registry scan, the privacy scan, an optimization)
    NothingDone,   // it ran, but left the module as it was (no internet setting chosen)
    Stopped,
    Failed,
};

// What the clean did for one module.
struct BoostCleanResult {
    bool selected = false;
    bool succeeded = false;
    int failures = 0;       // registry entries that could not be removed
    RemovalBlock blockedBy = RemovalBlock::None;   // what kept them, when anything did
    bool nothingChosen = false;   // an optimizer step that had no option chosen to work on
};

// The DETAILS a failed optimizer step leaves in LastScanReport.db ("Internet
// optimization failed.", "Memory Optimization failed."); null for the cleaners.
LPCWSTR FailedStepDetails(BoostModule module);

// The DETAILS the clean writes for the privacy, internet or RAM module when
// its work succeeded ("Recover All Space", "Optimized successfully.", "Memory
// is Optimized"); the privacy clean's failure text otherwise. The internet and
// RAM modules write nothing after a scan step that did not succeed (the scan's
// own record stays).
LPCWSTR CleanDetails(BoostModule module, bool succeeded);

// The message at the end of a clean: the summary by the selected modules
// when every one succeeded, otherwise the line of each module that did not
// (the registry's with what kept its entries, when anything did).
CString CleanSummaryMessage(const BoostCleanResult (&results)[kModuleCount]);

// Home_Settings RC, PC, IO, RO (HKEY_LOCAL_MACHINE under productKey, 64-bit
// view): written from the run marks before a clean, read back by it (only
// the value 1 selects a module).
bool WriteCleanChoice(const CString& productKey, const BYTE (&marks)[kModuleCount]);
void ReadCleanChoice(const CString& productKey, bool (&selected)[kModuleCount]);

// checkDel of Privacy_Settings: 1 has the privacy step delete, 0 only scan.
bool SetPrivacyDeleteMode(bool deleteTraces);
