// The privacy guard's own cleaning steps: the temporary files of the user and
// of Windows, the user's recycle bins, and the shredding of the recycle bins
// through the shredder servers. Each writes a heading, a row per file or
// folder and a summary into its report, and records into the store.
//
// Only folders Windows owns are emptied: the user's temporary folder of the
// profile and the Windows folder's Temp, never a folder the TEMP variable or
// anything else points elsewhere (C:\Temp ...). The recycle bins are those of
// the user the process runs as (the SID of its token).
#pragma once
#include "suite/modules/privacy/PrivacyCleaningReport.h"
#include "suite/modules/privacy/PrivacyCleaningServers.h"
#include <string>
#include <vector>

namespace suite::privacy {

// The SID text of the user of the process's token ("S-1-5-21-..."), empty when unknown.
std::wstring TokenUserSidText();
// The temporary folders the step empties, without trailing backslashes: the
// profile's own temporary folder and the Windows folder's Temp, each once.
std::vector<std::wstring> TemporaryFoldersToClean();
// The root of every drive present ("C:" ...).
std::vector<std::wstring> PresentDrives();
// Bytes of all files below a folder (its sub-folders' too; links not followed).
double CalculateFolderSize(const std::wstring& folder);

// How a shredding ended, for the box the caller shows afterwards.
enum class ShredOutcome { NothingInTheBins, Shredded, SomeItemsStayed };

class CPrivacyOwnCleaning {
public:
    explicit CPrivacyOwnCleaning(IPrivacyCleaningReport& report) : m_report(report) {}

    void DeleteTempFiles();
    void DeleteRecycleFiles();
    // The shredders and the mode of servers must exist.
    ShredOutcome ExecuteShredRecycle(const CPrivacyCleaningServers& servers);

    // Deletes what a search pattern ("<folder>\*.*") finds, folders with
    // everything in them; the bins' own index files stay.
    void DeleteFiles(const std::wstring& pattern);

    struct Counters {
        int filesDeleted = 0;
        int foldersDeleted = 0;
        int filesNotDeleted = 0;
        double bytesFreed = 0;
    };
    const Counters& Counted() const { return m_counters; }

private:
    void Message(const std::wstring& text);
    void Summary(const wchar_t* step, const wchar_t* prefix, int files, int folders, int failures, double bytes,
                 const wchar_t* kind, const PrivacyRowLook& look, bool record);

    IPrivacyCleaningReport& m_report;
    Counters m_counters;
};

} // namespace suite::privacy
