// CInternetOptimizer: the internet optimizer page (dialog 136) and the boost
// run's internet step. The page lists the nine TCP/IP and browser settings
// with a check box each (the choice is stored at once under IO_Settings) and
// a status picture from InternetOptimizer.ini; Scan refreshes the pictures of
// the chosen rows, Rollback has Netbrisk restore them. ExecuteOptimization
// has Netbrisk tune the stored choice without the page and reports in its
// status text and in the section "IO" of LastScanReport.db.
#pragma once
#include "classlib/ImageList.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/HTMLListCtrl.h"
#include "controls/xSkinButton.h"
#include "tools/InternetSettings.h"
#include "tools/OptimizerDialog.h"
#include "tools/OptimizerStepOutcome.h"
#include "tools/OptimizerWindowParts.h"
#include <memory>

class CInternetOptimizer : public COptimizerDialog {
    DECLARE_MESSAGE_MAP()
public:
    // The control of the main window the internet step writes into.
    static constexpr int kBoostStatusControl = 1070;

    explicit CInternetOptimizer(CWnd* parent = nullptr);
    ~CInternetOptimizer() override;

    // The boost run's internet step; any thread, with or without the page.
    // Failed also when Netbrisk cannot be loaded (the last report then stays).
    OptimizerStepOutcome ExecuteOptimization();
    // The text control the internet step writes into; null: the main
    // window's control kBoostStatusControl, when there is a main window.
    void SetStatusTarget(HWND statusText) { m_statusTarget = statusText; }

    bool LoadDLL();
    // Mode 1: every row from its status key; mode 0: the checked rows.
    void SetStatus(BYTE mode);
    void ChangeStatus(const CString& key, int index, BYTE mode);

    BOOL OnInitDialog() override;

    // The row's text in the list: the title in dark red bold over the description.
    static CString RowText(const CString& title, const CString& description);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnBnClickedBtnScan();
    void OnBnClickedBtnRollback();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnBnClickedSelectAll();
    void OnBnClickedBtnHelp() override;
    void OnDestroy();
    void OnListItemChecked(NMHDR* header, LRESULT* result);
    LRESULT OnRefreshChosenRows(WPARAM, LPARAM);

private:
    void FillDisplayList();
    void InsertToolTips();
    void AttachToolTip(CWnd* control, UINT stringId);
    void AdjustControls(CDC* dc);
    void ShowSelectAll(bool all);
    void CheckAllRows(bool checked);
    InternetChoice CheckedRows() const;
    CString Text(UINT id);
    void ShowMessage(UINT id);
    void WriteStatus(LPCWSTR text);

    BYTE m_bSelectAll = 1;
    CxSkinButton m_scan, m_rollback, m_close;
    CHTMLListCtrl m_list;
    CImageList m_images;
    CBitmapButtonXP m_selectAll;
    CColorStatic m_title;
    StatusLegend m_legend;
    CStatic m_frame1064, m_frame1066, m_frame1063, m_frame1065;
    CxSkinButton m_help;
    CColorStatic m_info, m_selectAllLabel;
    CStatic m_picture1039;
    HWND m_statusTarget = nullptr;
};
