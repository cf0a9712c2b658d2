// CRegistryCleaner: the registry cleaner's scan page (dialog 218). The user
// ticks categories in the options view and starts a scan, which the scanner
// process runs (request 900 with the category mask); the scanner's found
// entries and progress (902) fill the results view's tree-list, one category
// row per category with one entry row per entry, until the scan ends (906).
// From the results the page deletes (903) or ignores (905) the checked
// entries (RegistryCleanerRuns.cpp).
//
// The scan's request and its stop go through CRegistryScanSession.
// The scanner's records reach the page on its window thread (the view posts
// them there), so the tree-list and the counts are only ever touched there.
// The done event is reset while a scan or a run is under way; the frame's
// close path stops the page and waits for it.
#pragma once
#include "classlib/Afx.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/RCLoomwatchTreeCtrl.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/ConfirmedRequests.h"
#include "suite/foundation/ListedEntries.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/regcleaner/RegistryScanSession.h"
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace suite::regcleaner {

struct EntryTexts;

class CRegistryCleaner : public CModulePage {
public:
    CRegistryCleaner();
    ~CRegistryCleaner() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    void OnScannerRecord(const BYTE* record) override;
    BOOL OnBnClickedBtnStop() override;
    HANDLE DoneEvent() const override { return m_doneEvent; }
    void SetStopFlag(bool stop) override { m_stop = stop; }
    bool AwaitsIgnoreListing() const override { return m_listed.Active(); }

    // How long a delete or ignore run waits for the scanner's next answer, and
    // a stopped scan for its end.
    static constexpr DWORD kAnswerWaitMs = 10000;

protected:
    BOOL OnInitDialog() override;
    void PlaceControls(HDWP& batch, const RECT& client) override;
    void PaintContent(HDC dc, const RECT& client) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnScanNotSent(WPARAM, LPARAM);
    LRESULT OnStopSent(WPARAM, LPARAM);
    LRESULT OnScanStartEnded(WPARAM outcome, LPARAM);

    void OnBnClickedBtnScan();
    void OnStopClicked() { OnBnClickedBtnStop(); }
    void OnBnClickedBtnPrev();
    void OnBnClickedBtnNext();
    void OnBnClickedCheckAll();
    void OnBnClickedCheckSelAll();
    void OnBnClickedBtnDelete();
    void OnBnClickedBtnIgnoreEntry();
    DECLARE_MESSAGE_MAP()

private:
    // The scan.
    void GetAllCheckedListItems();
    void AddInvalidEntry(const RCPipeRecord& record, const EntryTexts& texts);
    void OnScanProgress(int code);
    void UpdateScanStatus();
    void OnScanFinished();
    void ShowOptionsView(bool options);
    void InitResultTree();
    void SetResultColumnTitles();
    void SaveWormCount();
    // The install folder, with a trailing backslash, that the counts file and
    // the backup folder lie in.
    static std::wstring ProductFolder();
    void SkinButtons();
    void Show(UINT id, bool shown);
    void Enable(UINT id, bool enabled);
    void SetStatus(const std::wstring& text);
    std::wstring Text(const wchar_t* key) const;
    void EnableNavigation(bool enable);

    // The delete and ignore runs: each checked entry row is sent, and counts
    // as done once the scanner confirmed it or the page saw it done.
    bool SendEntryRequest(int32_t code, HTREEITEM row, HTREEITEM group);
    void OnRunAnswer(const BYTE* record);
    // Serves the window's messages until every sent entry is answered or
    // seen, kAnswerWaitMs passed without news, or the stop flag is set.
    void WaitForAnswers();
    void AskForIgnoreListing();
    // Removes the done rows (and categories left empty); the count of
    // done entries, with notDone the sent ones that were not.
    int RemoveConfirmedRows(bool lowerTotal, int& notDone);
    void BeginRun(int32_t code);
    void EndRun();
    void EnableRunInputs(bool enable);
    void EnsureBackupFolder();
    int RowCount();

    CListCtrl m_categoryList;
    CStatic m_resultsFrame;
    std::unique_ptr<CRCLoomwatchTreeCtrl> m_tree;
    CProgressCtrl m_progress;
    CColorStatic m_title;
    CxSkinButton m_scan, m_stopButton, m_delete, m_ignore;
    CBitmapButtonXP m_previous, m_next;
    HBRUSH m_whiteBrush = nullptr;
    HBRUSH m_statusBrush = nullptr;

    std::vector<int> m_checkedCategories;
    int m_totalEntries = 0;
    int m_currentCategory = -1;
    // The delete and ignore runs' stop; the scan's is the session's.
    std::atomic<bool> m_stop{false};
    CRegistryScanSession m_session;
    HANDLE m_doneEvent = nullptr;
    std::atomic<bool> m_scanning{false};

    int32_t m_runCode = 0;
    CConfirmedRequests m_sent;  // each request's tag is its category row
    CListedEntries m_listed;    // the listing an ignore run asks for
};

} // namespace suite::regcleaner
