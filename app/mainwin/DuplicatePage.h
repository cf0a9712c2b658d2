// The duplicate finder's page of the main window: its controls (template
// 6104, made in the window when the page is first opened), the choice of
// what to search (ticked drives, a browsed or a dropped folder), the exclude
// list (ExcludeDB), the search and the clean on worker threads (the engine of
// tools/duplicates) and the result list. The window
// (CVantorelDlg) owns one and routes the page's commands to it.
//
// Only one search or clean runs at a time. A worker never touches a control:
// the engine's counters and progress target are read by the window's timer
// 50, and the end of a run is posted to the window, which shows it.
#pragma once
#include "app/mainwin/VantorelDlg.h"
#include "controls/DrivePickerListCtrl.h"
#include "tools/duplicates/DuplicateCleaner.h"
#include "tools/duplicates/DuplicateFinder.h"
#include "tools/duplicates/ExcludeDB.h"
#include <atomic>

// Posted by the workers when their run has ended (wParam: the outcome).
inline constexpr UINT WM_VELTRIX_DUPLICATE_SEARCH_DONE = 0x80D0;
inline constexpr UINT WM_VELTRIX_DUPLICATE_CLEAN_DONE = 0x80D1;
// Sent by the clean thread for a file whose drive has no Recycle Bin
// (lParam: its path); the answer is 1 to delete it for good.
inline constexpr UINT WM_VELTRIX_DUPLICATE_ASK_DELETE = 0x80D2;

class CDuplicatePage {
public:
    static constexpr int kResultColumns = 6; // tick, name, path, size, date, MD5

    CDuplicatePage(CVantorelDlg& window, const CString& programFolder);
    ~CDuplicatePage();

    // The window's initialisation: binds and dresses the controls, fills
    // the drive list, hides the page and loads the exclude list.
    void Init();

    // Commands.
    void OnFindDuplicate();
    void OnDriveListItemChanged();
    void OnBrowseScanFolder();
    void OnAddExcludeFolder();
    void OnRecoverExcludeFolders();
    void OnSelectAllDuplicates();
    void OnSelectAllExcludes();
    // A folder dropped on the window while the page shows: searched at once.
    void OnDroppedFolder(const CString& path);
    void StartSearch();
    void StartClean();
    void OnSearchDone(DuplicateSearchOutcome outcome);
    void OnCleanDone();
    bool AskDeleteForGood(const CString& path);
    // Timer 50: the counters and the percentage toward the target.
    void OnPercentTimer();

    // Page groups.
    void ShowDuplicateControls();
    void HideDuplicateControls();
    // Lists the drives in the page's drive list, the first time only.
    void FillDriveListOnce();
    void EnableDuplicateControls(bool enable);

    // The exclude list from ExcludeDB; rows read later stand above earlier ones.
    void ReadExcludeDB();
    void SetScanFolderText(const CString& path);

private:
    static UINT FindDublicateFileThread(LPVOID page);
    static UINT CleanDublicateFileThread(LPVOID page);
    class ProgressSink;

    // Places the page's controls, in pixels of the window's client area.
    void AdjustControls();
    // The folder heading beside the folder box, or above it when its text needs more room.
    void PlaceFolderHeading();
    void ShowStatistics();
    // Stop gives way to Scan, the window's buttons come back.
    void ShowChoiceAgain();
    void ShowMessage(LPCWSTR text);
    // The clean thread's question, asked on the window's thread.
    bool AskFromWorker(const CString& path);
    bool StartWorker(AFX_THREADPROC proc, int priority);
    void EndWorker();
    void FillResultList();
    // The result list's ticks into the finder's rows, and back.
    void TakeTicksFromList();
    void PutTicksIntoList();
    CString BrowseForFolder();
    std::vector<CString> DriveRowTexts() const;
    std::vector<CString> ExcludeRowTexts() const;
    void WritePercent(LPCWSTR format, int percent);

    CVantorelDlg& m_window;
    CDuplicateFinder m_finder;
    CDuplicateCleaner m_cleaner;
    CExcludeDB m_excludeDB;
    std::unique_ptr<ProgressSink> m_sink;

    DuplicateSourceMode m_sourceMode = DuplicateSourceMode::NothingChosen;
    std::vector<CString> m_selectedDrives;
    DUPLICATE_SEARCH_REQUEST m_request;
    DUPLICATE_CLEAN_RESULT m_cleanResult;
    std::atomic<bool> m_busy{false};
    HANDLE m_hWorker = nullptr;
    int m_shownPercent = 0;
    BYTE m_bResultAllChecked = 1;
    BYTE m_bExcludeAllChecked = 0;

    CDrivePickerListCtrl m_driveList;
    bool m_bDriveListFilled = false;
    CListCtrl m_resultList;
    CListCtrlStyled m_excludeList;
    CBitmapButtonXP m_resultSelectAll, m_excludeSelectAll;
    CxSkinButton m_browseButton, m_addExcludeButton, m_recoverButton, m_deleteFileButton;
    CEdit m_folderEdit;
    CStatic m_markPicture, m_dropZonePicture;
    CColorStatic m_title, m_folderHeading, m_dropHint, m_hintSelected, m_hintClean;
    CColorStatic m_resultSelectAllLabel, m_excludeSelectAllLabel;
    CColorStatic m_duplicatesCountLabel, m_duplicatesCount, m_filesCountLabel, m_filesCount, m_foldersCountLabel,
        m_foldersCount, m_progressLabel, m_progress;
};
