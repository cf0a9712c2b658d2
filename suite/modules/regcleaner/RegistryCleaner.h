// CRegistryCleaner: the registry cleaner's scan page (dialog 218). The user
// ticks categories in the options view and starts a scan, which the scanner
// process runs (request 900 with the category mask); the scanner's found
// entries and progress (902) fill the results view's tree-list, one category
// row per category with one entry row per entry, until the scan ends (906).
// From the results the page deletes (903) or ignores (905) the checked
// entries (RegistryCleanerRuns.cpp): the page hands them to the run
// (CRegistryEntriesRun) on a worker of its own, shows the run's status texts
// and progress, and removes the rows the run did.
//
// The scan's request and its stop go through CRegistryScanSession.
// The scanner's records reach the page on its window thread (the view posts
// them there), so the tree-list and the counts are only ever touched there.
// The done event is reset while a scan or a run is under way; the frame's
// close path stops the page and waits for it.
#pragma once
#include "classlib/Afx.h"
#include "classlib/WindowThreadCalls.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/state/StopToken.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/RCLoomwatchTreeCtrl.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ModulePage.h"
#include "controls/ControlTextSink.h"
#include "suite/modules/regcleaner/RegistryCleanerIds.h"
#include "suite/modules/regcleaner/RegistryEntriesRun.h"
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
    HANDLE DoneEvent() const override { return m_doneEvent.Get(); }
    void SetStopFlag(bool stop) override;
    bool AwaitsIgnoreListing() const override { return m_entriesRun && m_entriesRun->AwaitsListing(); }

    // How long a delete or ignore run waits for the scanner's next answer, and
    // a stopped scan for its end.
    static constexpr DWORD kAnswerWaitMs = CRegistryEntriesRun::kAnswerWaitMs;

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
    // A 902 record: the session takes it, the page shows the entry found.
    void AddInvalidEntry(const RCPipeRecord& record, const EntryTexts& texts);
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

    // The delete and ignore runs: the checked entry rows go to the run, which
    // works on the page's worker; its texts and its end come back here.
    // The checked entry rows of the categories the action takes, with their rows.
    void CollectCheckedEntries(EntryAction action);
    // Begins the action's run over the checked rows, on the page's worker.
    void StartRun(EntryAction action);
    static UINT RunThread(LPVOID page);
    void WaitForRunWorker();
    // On the page's thread, when the run has ended (or failed).
    void RunEnded(const EntriesRunEnd& end);
    void RunFailed();
    void DeleteRunEnded(const EntriesRunEnd& end);
    void IgnoreRunEnded(const EntriesRunEnd& end);
    // Removes the rows done (and categories left empty).
    void RemoveDoneRows(const EntriesRunEnd& end, bool lowerTotal);
    void BeginRun();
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
    CRegistryScanSession m_session;
    KernelHandle m_doneEvent;
    std::atomic<bool> m_scanning{false};

    // The delete and ignore runs' stop; the scan's is the session's.
    CStopToken m_runStop;
    CWindowThreadCalls m_calls;
    // The status line of the runs and the scan.
    CControlTextSink m_statusLine{m_calls, *this, IDC_RC_STATUS};
    std::unique_ptr<CRegistryEntriesRun> m_entriesRun;
    KernelHandle m_runWorker;
    EntryAction m_runAction = EntryAction::Delete;
    std::vector<RegistryEntry> m_runEntries;
    // Each entry's row and category row, in the entries' order.
    std::vector<std::pair<HTREEITEM, HTREEITEM>> m_runRows;
    int m_runRowCount = 0;  // the tree-list's rows when the run began
};

} // namespace suite::regcleaner
