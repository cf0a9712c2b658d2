// CPrivacyGuardDlg: the privacy guard ("track cleaner") page. The user ticks
// categories of traces in the tree and presses Clean; one erase run on a
// worker thread has the cleaning servers wipe them and does the page's own
// steps, writes every step into the result list and the found-items store,
// puts the number of result rows into setting\wormcounts.ini, merges the
// store into PrivacyGuard.DB and ends with a message box that says how the
// run really ended (none while the frame closes).
//
// The worker thread makes, uses and releases the servers and the event sink
// itself; the frame's close path sets the stop flag and waits for the done
// event, which the page signals when the run is over.
#pragma once
#include "classlib/Afx.h"
#include "foundation/handles/KernelHandle.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/ListCtrlStyled.h"
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/privacy/PrivacyCategoryTree.h"
#include "suite/modules/privacy/PrivacyCleaningReport.h"
#include "suite/modules/privacy/PrivacyCleaningServers.h"
#include "suite/modules/privacy/PrivacyEraseRun.h"
#include "suite/modules/privacy/PrivacyFoundItems.h"
#include <atomic>
#include <string>

namespace suite::privacy {

class CPrivacyGuardDlg : public CModulePage, public IPrivacyCleaningReport {
public:
    CPrivacyGuardDlg();
    ~CPrivacyGuardDlg() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    HANDLE DoneEvent() const override { return m_doneEvent.Get(); }
    void SetStopFlag(bool stop) override
    {
        if (stop)
            m_stop.Request();
        else
            m_stop.Clear();
    }

    // IPrivacyCleaningReport: the result list, the progress bar and the store.
    void AddRow(const std::wstring& text, const wchar_t* kind, const PrivacyRowLook* look) override;
    void AddSpacer() override;
    void Progress(int position) override;
    CPrivacyFoundItems& Store() override { return m_store; }

    // The counts file and the history file of the page.
    static std::wstring CountsFilePath();
    static std::wstring HistoryFilePath();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT TitleControlId() const override;
    void PlaceControls(HDWP& batch, const RECT& client) override;
    COLORREF BackgroundColour() const override { return RGB(255, 255, 255); }
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnBnClickedErase();
    void OnBnClickedPrevious();
    void OnBnClickedNext();
    void OnBnClickedCheckSelectAll();
    DECLARE_MESSAGE_MAP()

private:
    static UINT StartScanThread(LPVOID page);
    void HandlePrivacyGuard();
    PrivacyRunOutcome ExecuteErase(DWORD mask);
    void UpdateWormCount();
    void SavePrivacyGuardLogDB();
    void ShowResults(bool shown);
    void ShowMessage(const std::wstring& text);
    bool Stopping() const { return m_stop.IsRequested(); }
    static std::wstring Text(const wchar_t* key);

    CPrivacyCategoryTree m_PrivacyTree;
    CListCtrlStyled m_lstBstResult;
    CxSkinButton m_btnErase;
    CxSkinButton m_btnSecond;
    CBitmapButtonXP m_btnPrevious;
    CBitmapButtonXP m_btnNext;
    CColorStatic m_title;
    CProgressCtrl m_progress;
    CButton m_selectAll;
    CBrush m_whiteBrush;

    CPrivacyFoundItems m_store;
    KernelHandle m_doneEvent;
    KernelHandle m_thread;
    CStopToken m_stop;
    std::atomic<bool> m_running{false};
    int m_eventProgress = 2;
};

} // namespace suite::privacy
