// CRegistryRun: the registry module's run, without a window. Scan scans the
// categories of the scan options and records the result (LastScanReport.db,
// Home_Settings, the run's report file), keeping what it found in the
// program-wide found list (FoundEntries.h); Clean removes the found entries,
// in process or, for a standard user on Vista and later, through the
// privileged service. Both report their status and count texts to a sink and
// end early when a stop is requested. The main window's boost run and the
// registry cleaner window work with the one run object the main window keeps;
// the console test driver and the tests make their own.
//
// Source files: RegistryRunScan.cpp (the scan and its records),
// RegistryRunClean.cpp (the clean).
#pragma once
#include "cleaner/RCReportFile.h"
#include "cleaner/RemovalCounts.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include <memory>

class CServiceRemover;
struct FOUND_ENTRY;

class CRegistryRun {
public:
    static constexpr int kScanIdCount = 22;

    // serviceRemover: the service link's remover the clean uses on Vista and
    // later without administrator rights (null: no link, nothing is removed
    // there). sink: where the status and count texts go (null: nowhere).
    // Neither is owned.
    explicit CRegistryRun(CServiceRemover* serviceRemover = nullptr, IRunProgressSink* sink = nullptr);
    ~CRegistryRun();
    CRegistryRun(const CRegistryRun&) = delete;
    CRegistryRun& operator=(const CRegistryRun&) = delete;

    // The scan driver: the cleaner's pages load their lists through it.
    CVantorelScannerWrapper& Scanner() { return *m_scanner; }

    // Scans and records; false when a failure escaped the scan.
    bool Scan();
    // True when the last scan's result was written to LastScanReport.db; when
    // not, its status text says so.
    bool ScanRecorded() const { return m_bScanRecorded; }
    // Removes the found entries, taking each off g_pFoundEntries.
    void Clean();
    // The run's report records of g_pFoundEntries, or one empty record.
    void WriteReportRecords();

    // From any thread: the scan or clean under way ends at its next step
    // (the engine within its category). Clear before the next run.
    void RequestStop();
    void ClearStop();
    bool IsStopRequested() const { return m_stop.IsRequested(); }

    // The scan ids of ScanOptions; left as they are without RC_Scan_Settings.
    void ReadScanOptions();
    const int* ScanIds() const { return m_nScanIds; }
    // Found by the last scan (child entries not counted).
    int FoundCount() const { return m_nFoundCount; }
    // What the last clean removed and could not remove.
    const RemovalCounts& GetRemovalCounts() const { return m_removalCounts; }
    const CString& ReportFile() const { return m_strReportFile; }

    // Makes the folder of the program folder and names this clean's backup
    // store in it (FileNAme_RC_Setting); empty when the folder cannot be made.
    static CString NewBackupStorePath(const CString& folderName);

private:
    void ShowStatus(const CString& text);
    void ScanAndRecord();
    bool WriteReportRecord(CRCReportFile::Appender& report, const FOUND_ENTRY& entry);
    // Removes one non-child entry; key as found.
    RemovalAnswer RemoveEntry(const FOUND_ENTRY& entry, bool throughService, const CString& userRoot);
    void RecordFailure(const FOUND_ENTRY& entry, RemovalAnswer answer);
    // Writes the clean's totals: log, status text, LastScanReport.db, Home_RC_Details.
    void FinishClean();
    // Whether a loop over the found entries lets the window's messages
    // through now (DoEvents): every kPumpEveryMs, often enough to answer a
    // click at once, seldom enough not to cost a call per entry.
    bool PumpDue();
    static constexpr DWORD kPumpEveryMs = 30;

    std::unique_ptr<CVantorelScannerWrapper> m_scanner;
    CServiceRemover* m_pServiceRemover;
    IRunProgressSink* m_pSink;
    bool m_bScanRecorded = false;
    CStopToken m_stop;
    int m_nScanIds[kScanIdCount];
    int m_nFoundCount = 0;
    CString m_strReportFile;
    RemovalCounts m_removalCounts;
    DWORD m_pumpedAt = 0;
};
