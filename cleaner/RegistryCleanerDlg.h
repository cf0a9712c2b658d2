// CRegistryCleanerDlg: the registry cleaner. As a window (dialog 129, shown
// modally by the main window) it hosts the cleaner's seven tab pages; as the
// main window's windowless member it is the registry module the boost run
// calls on its worker threads: ExecuteScan scans the categories of the scan
// options and records the result (LastScanReport.db, Home_Settings, the run's
// report file); DeleteInvalidEntries removes the found entries, in process or
// through the privileged service. Both work without the window's controls;
// the status controls are the main window's.
//
// Source files: RegistryCleanerScan.cpp (the scan and its records),
// RegistryCleanerClean.cpp (the clean), RegistryCleanerWindow.cpp (the
// window), RegistryCleanerTabs.cpp (its tab table).
#pragma once
#include "classlib/Dialog.h"
#include "cleaner/RemovalCounts.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"
#include <memory>

class CLoomwatchDlgBitmaps;
class CServiceRemover;
class CStartupEntryActions;
class CTabDialog;
class CToolTipCtrlEx;
struct FOUND_ENTRY;

class CRegistryCleanerDlg : public CDialog {
    DECLARE_DYNAMIC(CRegistryCleanerDlg)
    DECLARE_MESSAGE_MAP()
public:
    enum { IDD = 129 };
    static constexpr int kScanIdCount = 22;
    // The tabs, in the order of the full window (RegistryCleanerTabs.cpp).
    enum Tab { kScanOptionsTab, kRecoverTab, kRestorePointTab, kIgnoreListTab, kStartupTab, kDefragTab,
               kRegistryBackupTab, kTabCount };

    // progressStatus and countStatus: the main window's controls for the
    // progress and result lines and for the count line (either may be null).
    // serviceRemover: the service link's remover the clean uses on Vista and
    // later without administrator rights (null: no link, nothing is removed
    // there).
    CRegistryCleanerDlg(CWnd* progressStatus, CWnd* countStatus, CServiceRemover* serviceRemover = nullptr,
                        CWnd* parent = nullptr);
    ~CRegistryCleanerDlg() override;
    CRegistryCleanerDlg(const CRegistryCleanerDlg&) = delete;
    CRegistryCleanerDlg& operator=(const CRegistryCleanerDlg&) = delete;

    // HandleScanning: true when it returned, false when a failure escaped it.
    bool ExecuteScan();
    void HandleScanning();
    // True when the last scan's result was written to LastScanReport.db; when
    // not, its status text says so.
    bool ScanRecorded() const { return m_bScanRecorded; }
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

    // The window.
    BOOL InitTabDialog();
    BOOL AddPagesToTabDialog();
    void InsertToolTips();
    void AttachToolTip(CWnd* control, UINT stringId);
    void OnBnClickedBtnHelp();
    BOOL PreTranslateMessage(MSG* msg) override;
    CTabDialog* TabDialog() const { return m_pTabDialog; }
    // The page of a tab (null when the window did not make it).
    CDialog* Page(Tab tab) const { return m_pPages[tab]; }
    // The tab of the container's page index (the Windows version and the
    // edition decide which tabs there are).
    Tab TabAt(int pageIndex) const;
    // The help topic F1 and the help button open now, and the last opened.
    int CurrentHelpTopic();
    int LastHelpTopic() const { return m_nLastHelpTopic; }

    // What the last clean removed and could not remove.
    const RemovalCounts& GetRemovalCounts() const { return m_removalCounts; }

    CVantorelScannerWrapper* m_pScanner;
    CWnd* m_pProgressStatus;
    CWnd* m_pCountStatus;
    int m_nScanIds[kScanIdCount];
    int m_nFoundCount = 0;
    CString m_strReportFile;
    // The suite edition (product number "63" with the suite installed): the
    // window has no Registry Backup tab. The main window sets it.
    bool m_bSuiteEdition = false;
    bool m_bScanRecorded = false;
    // What the startup entries tab has the service do for a standard user
    // (not owned; null: the work is done in process). The main window sets it.
    CStartupEntryActions* m_pStartupServiceActions = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnClose();
    void OnBnClickedClose();
    void AdjustControls();

private:
    // Which of the seven tabs this Windows and this edition show, in order.
    int VisibleTabs(Tab tabs[kTabCount]);
    CDialog* NewPage(Tab tab);
    void DeletePagesAndButtons();

    void SetProgressText(const CString& text);
    // Removes one non-child entry; key as found.
    RemovalAnswer RemoveEntry(const FOUND_ENTRY& entry, bool throughService, const CString& userRoot);
    void RecordFailure(const FOUND_ENTRY& entry, RemovalAnswer answer);
    // Writes the clean's totals: log, status text, LastScanReport.db, Home_RC_Details.
    void FinishClean();

    std::unique_ptr<CVantorelScannerWrapper> m_scanner;
    CServiceRemover* m_pServiceRemover;
    RemovalCounts m_removalCounts;

    // The window's members.
    CxSkinButton m_closeButton;
    CxSkinButton m_helpButton;
    CColorStatic m_caption;
    CStatic m_placeholder;
    CStatic m_logo;
    CTabDialog* m_pTabDialog = nullptr;
    CToolTipCtrlEx* m_pToolTip = nullptr;
    CLoomwatchDlgBitmaps* m_pSkin = nullptr;
    CDialog* m_pPages[kTabCount] = {};
    CxSkinButton* m_pTabButtons[kTabCount] = {};
    Tab m_shownTabs[kTabCount] = {};
    int m_nShownTabs = 0;
    int m_nLastHelpTopic = 0;
};
