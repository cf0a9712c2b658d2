// CInternetOptimizerDlg: the internet optimizer page. It lists the nine
// network settings with check boxes and state images; its buttons start the
// internet run (CInternetSettingsRun), which asks the scanner to apply (700)
// or restore (701) the checked ones. The page animates its progress bar until
// the run ends, shows the run's text in the suite's message box, and shows
// for each checked setting whether it is applied now, as the run read it from
// InternetOptimizer.ini beside the library. The page never touches the
// settings itself.
#pragma once
#include "classlib/ImageList.h"
#include "suite/controls/HTMLListCtrl.h"
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/optimizers/InternetSettingsRun.h"

namespace suite {

class CInternetOptimizerDlg : public CModulePage {
public:
    CInternetOptimizerDlg();
    ~CInternetOptimizerDlg() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    void OnScannerRecord(const BYTE* record) override;
    void SetStopFlag(bool stop) override;

    // The state images of the list.
    enum : int { kStateUnread = 0, kStateApplied = 1, kStateNotApplied = 2 };

protected:
    BOOL OnInitDialog() override;
    void PlaceControls(HDWP& batch, const RECT& client) override;
    void OnTimer(UINT_PTR id);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnBnClickedOptimize();
    void OnBnClickedRollBack();
    void OnBnClickedSelectAll();
    DECLARE_MESSAGE_MAP()

private:
    // Starts the run of request (700 or 701) for the checked items.
    void SendRequest(int32_t request);
    void StartProgress();
    void RunEnded(const InternetRunEnd& end);
    void ShowText(const CString& text);
    // Each checked item's image from the states read; the select-all box is cleared.
    void RefreshImages(const std::array<bool, kInternetOptionCount>& applied);
    void UpdateSelectAll();

    // The run's status line: each text in the suite's message box.
    class CRunMessages : public IRunProgressSink {
    public:
        explicit CRunMessages(CInternetOptimizerDlg& page) : m_page(page) {}
        void ShowRunText(RunLine, const CString& text) override { m_page.ShowText(text); }

    private:
        CInternetOptimizerDlg& m_page;
    };

    CHTMLListCtrl m_list;
    CImageList m_images;
    CxSkinButton m_optimize, m_rollBack;
    HBRUSH m_whiteBrush = nullptr;
    CRunMessages m_runMessages{*this};
    CStopToken m_stop;
    CInternetSettingsRun m_run;
};

} // namespace suite
