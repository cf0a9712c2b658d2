// CInternetOptimizerDlg: the internet optimizer page. It lists the nine
// network settings with check boxes and state images, asks the scanner to
// apply (700) or restore (701) the checked ones, animates its progress bar
// until the answer (702 or 703) comes, says how it went, and shows for each
// checked setting whether it is applied now, as InternetOptimizer.ini beside
// the library tells. The page never touches the settings itself.
#pragma once
#include "classlib/ImageList.h"
#include "suite/controls/HTMLListCtrl.h"
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/optimizers/InternetOptions.h"

namespace suite {

class CInternetOptimizerDlg : public CModulePage {
public:
    CInternetOptimizerDlg();
    ~CInternetOptimizerDlg() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    void OnScannerRecord(const BYTE* record) override;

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
    // Sends request (700 or 701) for the checked items, or says none is checked.
    void SendRequest(int32_t request);
    void ShowMessage(const wchar_t* key);
    // Each checked item's image from the file; the select-all box is cleared.
    void RefreshImages();
    void UpdateSelectAll();

    CHTMLListCtrl m_list;
    CImageList m_images;
    CxSkinButton m_optimize, m_rollBack;
    HBRUSH m_whiteBrush = nullptr;
};

} // namespace suite
