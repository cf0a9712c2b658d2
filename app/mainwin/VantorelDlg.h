// CVantorelDlg: Veltrix.exe's one main window (template 102). Every page is an
// object the window owns, holding its controls as members, which the window
// shows and hides: the home page (CHomePage: the health level and each
// module's last result), the boost page (CBoostPage: a boost run's results),
// the Reports page (CReportsPage: the run reports of the folder
// "VeltrixScanReportDB", opened in the run report viewer), the duplicate
// finder's page (CDuplicatePage). The controls of the last three are made
// when the page is first needed (their templates 6102 to 6104), not while
// the window opens. It places its controls itself, in pixels, and paints its
// own background; it has no caption bar and is dragged by any point of its
// surface. The tool tips and the tray program's start wait until it has
// painted itself.
//
// A worker thread started by the window (the boost run and its clean) is
// registered with SetWorker; closing the window while one runs asks, stops it
// and waits for its end before the window goes.
#pragma once
#include "classlib/Afx.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/ListCtrlStyled.h"
#include "controls/SkinnedDialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "controls/xSkinButton.h"
#include "controls/xSkinButtonNew.h"
#include "app/mainwin/BoostPage.h"
#include "app/mainwin/BoostRequest.h"
#include "app/mainwin/HomePage.h"
#include "app/mainwin/MainModuleWindows.h"
#include "app/mainwin/ReportsPage.h"
#include <memory>
#include <atomic> // the duplicate finder page

class CVantorelApp;
class CDuplicatePage;
class CBoostRun;
class CControlMoves;
enum class BoostStepResult;

// Posted by the initialisation when the command line is "SCHEDULAR": the
// scheduled run starts once the window is up.
inline constexpr UINT WM_VELTRIX_START_SCHEDULED_RUN = 0x8079;
inline constexpr UINT WM_VELTRIX_SETTINGS_REGISTRY = 0x807C;
inline constexpr UINT WM_VELTRIX_NO_ACTION = 0x807A;

class CVantorelDlg : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CVantorelDlg(CVantorelApp& app);
    ~CVantorelDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The pages made when first needed (MainPageControls.cpp): each one's
    // controls made once in the window from its template, bound, dressed and
    // placed as those of template 102 are at the start. The boost page also
    // makes the boost run's objects (InitBoostRun), which draw into it.
    void EnsureBoostPage();
    void EnsureReportsPage();
    void EnsureDuplicatePageControls();

    // Pages (MainPages.cpp).
    void ShowBoostControls();
    void HideBoostControls();
    void ShowHomePageControls();
    void HideHomePageControls();
    void ShowReportsControls(bool show);
    void ShowHealthLevel();
    void EnableControls(bool enable);
    void DisableHomeRowButtons();
    void EnableHomeRow(BoostModule module, bool enable);
    void OnBnClickedBtnHome();
    void OnBnClickedBtnStop();

    // Run buttons (MainRunButtons.cpp): Scan, the scan-or-stop caption button
    // and Clean act on the boost run in boost mode, on the duplicate search on
    // the duplicate page.
    void OnBnClickedBtnScan();
    void OnBnClickedBtnScanStop();
    void OnBnClickedBtnClean();
    // The boost run (BoostRun.cpp).
    void StartBoostScan();
    void StartBoostClean();
    // The duplicate finder's page (DuplicatePage.cpp).
    void StartDuplicateSearch();
    void StartDuplicateClean();
    // The rest of the duplicate finder's page (DuplicatePage*.cpp): its
    // commands, its exclude list, timer 50 and the ends of its workers.
    void OnFindDuplicate();
    void OnDriveListItemChanged(NMHDR* header, LRESULT* result);
    void OnBrowseScanFolder();
    void OnAddExcludeFolder();
    void OnRecoverExcludeFolders();
    void OnSelectAllDuplicates();
    void OnSelectAllExcludes();
    void ReadExcludeDB();
    LRESULT OnDuplicateSearchDone(WPARAM outcome, LPARAM);
    LRESULT OnDuplicateCleanDone(WPARAM, LPARAM);
    LRESULT OnDuplicateAskDelete(WPARAM, LPARAM path);
    // Opens a clean's report file in the duplicate report window.
    void OpenDuplicateReport(const CString& path, const CString& date, const CString& time);
    // The percentage that timer 50 counts toward; set by the search thread.
    std::atomic<int> m_nDupPercentTarget{0};
    // Made when the page is first opened (or a folder is dropped): null
    // before, when its controls are not made yet.
    std::unique_ptr<CDuplicatePage> m_pDuplicatePage;
    CDuplicatePage& DuplicatePage();

    // The scheduled-run entry: the module choice and origin of a run started
    // by the schedule, then the boost run of that request.
    void DoScheduleScan();

    // The boost run and its clean (BoostRun.cpp, BoostRunScan.cpp,
    // BoostRunClean.cpp): their modules, pictures and worker. One worker of
    // the window at a time: a scan or clean does not start while any runs.
    void InitBoostRun();
    // Prepares the window and starts the scan of request on the worker.
    void BeginBoostRun(const BoostRunRequest& request, int priority);
    // Stop's part in the modules: each module run's stop.
    void StopBoostModules();
    // The running step's result label says that it is stopping.
    void ShowStopping();
    // After a tool dialog: the focus (and with it the highlight) back on the
    // button of the page that shows, not on the tool's button.
    void FocusCurrentPageButton();
    // The scan picture 1306 or the clean picture 1307 of a run (boost or
    // duplicate search): shown and moving, or stopped and hidden.
    void ShowRunAnimation(int pictureId, bool running);
    // True from a scan's start until timer 999 has ended it on this thread.
    bool IsBoostRunEndPending() const;
    void OnMemoryTimer();
    static UINT BoostScanThread(LPVOID window);
    static UINT CleanThread(LPVOID window);
    // The scan's steps, on the worker (BoostRunScan.cpp); what they show they
    // hand to this thread (CBoostRun::OnWindowThread).
    void RunBoostScan();
    BoostStepResult RunBoostStep(BoostModule module, LPCWSTR startText, BoostStepResult (*step)(CBoostRun&));
    void EndBoostRunOnWorker();
    // Timer 999's part: the run is over.
    void EndBoostScan();
    // On the window's thread: a module's run mark (its home check box) and
    // home row, and its last result from LastScanReport.db into the row.
    void SetRunMark(BoostModule module, bool set);
    void CopyReportToHomeRow(BoostModule module);
    // The box at a run's end when the program folder took none of its results.
    void TellResultsNotRecorded();
    // The clean (BoostRunClean.cpp): the choice, the work on the worker, its
    // closing message, and the Clean button made ready again.
    bool SaveCleanInfo();
    void PerformClean();
    void OnCleanEnded();
    void FinishClean();
    std::unique_ptr<CBoostRun> m_pBoostRun;

    // A worker thread of the window (owned by the caller, which keeps the
    // handle open until the window no longer needs it); null: none.
    void SetWorker(HANDLE thread) { m_hWorker = thread; }
    bool IsWorkerRunning() const;

    // Registry details (MainRegistryDetails.cpp): the registry result's "Show
    // Details" and the home page's registry "Detail" open the registry
    // cleaner's details and recover dialog over the scan driver of the
    // window's registry module, the one the boost run scans and cleans with.
    void OnBnClickedRegistryDetails();

    // Reports page (MainReports.cpp).
    void OnBnClickedBtnReports();
    BOOL LoadScanHistory();
    BOOL DeleteScanHistory();
    // The run-report folder of the program folder; no closing backslash.
    static CString RunReportFolder();
    static CString DuplicateReportFolder();
    // Names the next run's report file (Home_Settings Report_Fname) in the
    // folder, created when missing.
    static void GetBackupDBFile(LPCWSTR folderName);

    // Services (MainServices.cpp).
    void OnBnClickedBtnHelp();
    void OnBnClickedBtnFreshline();
    void OnBnClickedButtonMinimize();
    void OnBnClickedBtnExport();
    void UpdateWindowRect(CWnd* control);
    void AttachToolTip(CWnd* control, UINT stringId);

    // The module windows and the program's dialogs, run modally from the
    // window's buttons and messages (MainModuleButtons.cpp); the module
    // objects are made on first use and live as long as the window.
    CMainModuleWindows& ModuleWindows();
    void OnBnClickedBtnRegistryCleaner();
    void OnBnClickedBtnPrivacyCleaner();
    void OnBnClickedBtnInternetOptimizer();
    void OnBnClickedBtnRamOptimizer();
    void OnBnClickedBtnSettings();
    void OnBnClickedBtnScheduler();
    void OnBnClickedBtnProductInfo();
    void OnBnClickedDetailPrivacy();
    void OnBnClickedDetailInternet();
    void OpenAboutBox();
    LRESULT OnShowRegistryCleaner(WPARAM, LPARAM);
    std::unique_ptr<CMainModuleWindows> m_pModuleWindows;

    // Run state.
    BYTE m_bScanIdle = 1;
    BYTE m_bCloseRequested = 0;
    BYTE m_bBoostMode = 1;
    BYTE m_bCleanIdle = 1;
    BYTE m_bNoScanYet = 1;
    BYTE m_bBoostShown = 0;
    BYTE m_bHomeShown = 1;
    BYTE m_bRunMarks[kModuleCount] = {};
    BYTE m_bStopDuplicate = 0;
    BYTE m_bInitialised = 0;
    BYTE m_bPainted = 0;
    BYTE m_bBoostPageMade = 0, m_bReportsPageMade = 0, m_bDuplicatePageMade = 0;

    // The window's own controls, the same on every page (MainWindowControls.cpp
    // binds them and the pages' controls).
    CStatic m_titlePicture;   // the header band, placed by the skin painter
    CColorStatic m_title;
    CxSkinButton m_btnHome, m_btnSettings, m_btnDuplicate, m_btnScheduler, m_btnFreshline, m_btnReports, m_btnExport,
        m_btnProductInfo;
    // The module buttons (hidden: the settings dialog opens the modules).
    CxSkinButton m_btnRegistry, m_btnInternet, m_btnRam, m_btnPrivacy;
    CxSkinButton m_btnScan, m_btnStop, m_btnClean, m_btnBoost;
    CxSkinButtonNew m_btnStop2, m_btnClean2;
    CxSkinButton m_btnHelp, m_btnMinimize, m_btnClose;
    CColorStatic m_runLabel, m_note, m_description, m_description2, m_helpLabel;
    CColorStatic m_rowHeadings[3];
    // The pages.
    CHomePage m_homePage;
    CBoostPage m_boostPage;
    CReportsPage m_reportsPage;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnCancel() override;
    void OnOK() override {}

    void OnClose();
    void OnTimer(UINT_PTR id);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    LRESULT OnSysCommandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnScheduleScan(WPARAM, LPARAM);
    LRESULT OnStartScheduledRun(WPARAM, LPARAM);
    LRESULT OnRestoreRequest(WPARAM, LPARAM);
    LRESULT OnNoAction(WPARAM, LPARAM);
    LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpKey(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    void OnRunMark(BoostModule module);
    void OnRunMarkRC() { OnRunMark(kModuleRC); }
    void OnRunMarkPC() { OnRunMark(kModulePC); }
    void OnRunMarkIO() { OnRunMark(kModuleIO); }
    void OnRunMarkRO() { OnRunMark(kModuleRO); }
    void OnNoNotifyAction(NMHDR* header, LRESULT* result);
    void OnBnClickedSelectAllHistory();
    void OnHistoryItemActivate(NMHDR* header, LRESULT* result);
    void OnBnClickedBtnDeleteLog();
    void OnBnClickedBtnClose();

private:
    void SizeAndCentre();
    // The skins, fonts and places of template 102's controls (MainLayout.cpp);
    // a page made later dresses and places its own.
    void SetUpSkinsAndFonts();
    void AdjustControls();
    // The run's animations beside Stop.
    void PlaceRunAnimations(CControlMoves& batch);
    void InsertToolTips();
    void RegisterRecycleHotKey();
    // Ends the window after the worker (if any) has ended.
    void EndAfterWorker();

    CVantorelApp& m_app;
    HICON m_hIcon = nullptr;
    std::unique_ptr<CToolTipCtrlEx> m_pToolTip;
    CFont m_fontNavButton, m_fontDetailLink, m_fontScanResult, m_fontIssueCount, m_fontModuleName,
        m_fontModuleResult, m_fontModuleButton, m_fontDescription, m_fontRowHeading, m_fontHelpLabel;
    CBrush m_whiteBrush;
    CBrush m_controlBrush;
    HANDLE m_hWorker = nullptr;
};

// Runs the main window modally as the application's main window.
void RunMainWindow(CVantorelApp& app);
