// CRegistryCleanerDlg: the registry cleaner window's registry module, what the
// main window's boost run calls on its worker threads: ExecuteScan scans the
// categories of the scan options and records the result (LastScanReport.db,
// Home_Settings, the run's report file); DeleteInvalidEntries removes the
// found entries, in process or through the privileged service. Both work
// without the window's controls; the status controls are the main window's.
//
// Source files: RegistryCleanerScan.cpp (the scan and its records),
// RegistryCleanerClean.cpp (the clean).
#pragma once
#include "cleaner/RemovalCounts.h"
#include "cleaner/VantorelScannerWrapper.h"
#include <memory>

class CWnd;
class CServiceRemover;
struct FOUND_ENTRY;

class CRegistryCleanerDlg {
public:
    static constexpr int kScanIdCount = 22;

    // progressStatus and countStatus: the main window's controls for the
    // progress and result lines and for the count line (either may be null).
    // serviceRemover: the service link's remover the clean uses on Vista and
    // later without administrator rights (null: no link, nothing is removed
    // there).
    CRegistryCleanerDlg(CWnd* progressStatus, CWnd* countStatus, CServiceRemover* serviceRemover = nullptr);
    ~CRegistryCleanerDlg();
    CRegistryCleanerDlg(const CRegistryCleanerDlg&) = delete;
    CRegistryCleanerDlg& operator=(const CRegistryCleanerDlg&) = delete;

    // HandleScanning: true when it returned, false when a failure escaped it.
    bool ExecuteScan();
    void HandleScanning();
    // m_nScanIds from ScanOptions; left as they are without RC_Scan_Settings.
    void ReadScanOptions();
    // Removes the found entries, taking each off g_pFoundEntries.
    void DeleteInvalidEntries();
    // The run's report records of g_pFoundEntries, or one empty record.
    void AddDatabaseInDirectry();
    // Makes the folder of the program folder and names this clean's backup
    // store in it (FileNAme_RC_Setting); empty when the folder cannot be made.
    CString GetBackupDBFile(const CString& folderName);
    bool WriteToDBForReport(const CString& filePath);
    bool WriteToDBForReport(const CString& key, const CString& value, const CString& data, const CString& categoryName,
                            int categoryId, int kind, int childFlag, int secondFlag, const CString& filePath);

    // What the last clean removed and could not remove.
    const RemovalCounts& GetRemovalCounts() const { return m_removalCounts; }

    CVantorelScannerWrapper* m_pScanner;
    CWnd* m_pProgressStatus;
    CWnd* m_pCountStatus;
    int m_nScanIds[kScanIdCount];
    int m_nFoundCount = 0;
    CString m_strReportFile;

private:
    void SetProgressText(const CString& text);
    // Removes one non-child entry; key as found.
    RemovalAnswer RemoveEntry(const FOUND_ENTRY& entry, bool throughService, const CString& userRoot);
    void RecordFailure(const FOUND_ENTRY& entry, RemovalAnswer answer);
    // Writes the clean's totals: log, status text, LastScanReport.db, Home_RC_Details.
    void FinishClean();

    std::unique_ptr<CVantorelScannerWrapper> m_scanner;
    CServiceRemover* m_pServiceRemover;
    RemovalCounts m_removalCounts;
};
