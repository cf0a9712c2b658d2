// CRegistryCleaner: the registry cleaner's scan page (dialog 218). The user
// ticks categories in the options view and starts a scan, which the scanner
// process runs (request 900 with the category mask); the scanner's found
// entries and progress (902) fill the results view's tree-list, one category
// row per category with one entry row per entry, until the scan ends (906).
// From the results the page deletes (903) or ignores (905) the checked
// entries (RegistryCleanerRuns.cpp).
//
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
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ModulePage.h"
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
    void SetStopFlag(bool stop) override { m_stop = stop ? 1 : 0; }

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
    static DWORD WINAPI StartScanThread(void* page);
    void StartScan();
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
    // as done only once the scanner confirmed it.
    struct SentEntry {
        HTREEITEM row;
        HTREEITEM group;
        std::wstring key, value, data, category;
        int answer = -1;  // -1 none yet, 0 refused, 1 done
    };
    bool SendEntryRequest(int32_t code, HTREEITEM row, HTREEITEM group);
    void OnRunAnswer(const RCPipeRecord& record, const EntryTexts& texts);
    // Serves the window's messages until every sent entry is answered, the
    // scanner has been silent for kAnswerWaitMs, or the stop flag is set.
    void WaitForAnswers();
    // Removes the confirmed rows (and categories left empty); the count of
    // confirmed entries, with notDone the sent ones that were not.
    int RemoveConfirmedRows(bool lowerTotal, int& notDone);
    void BeginRun(int32_t code);
    void EndRun();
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
    volatile LONG m_stop = 0;
    HANDLE m_doneEvent = nullptr;
    bool m_scanning = false;

    int32_t m_runCode = 0;
    std::vector<SentEntry> m_sent;
    DWORD m_lastAnswerTick = 0;
};

} // namespace suite::regcleaner
