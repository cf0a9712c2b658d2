// CInternetOptimizer: the internet optimizer page (dialog 136) over an
// internet run (InternetRun.h). The page lists the nine TCP/IP and browser
// settings with a check box each (the choice is stored at once under
// IO_Settings) and a status picture from InternetOptimizer.ini; Scan refreshes
// the pictures of the chosen rows, Rollback has Netbrisk restore them; a step
// of its run refreshes them while the page is open.
#pragma once
#include "classlib/ImageList.h"
#include "controls/BitmapButtonXP.h"
#include "controls/ColorStatic.h"
#include "controls/HTMLListCtrl.h"
#include "controls/xSkinButton.h"
#include "tools/InternetSettings.h"
#include "tools/OptimizerDialog.h"
#include "tools/InternetRun.h"
#include "tools/OptimizerWindowParts.h"
#include <memory>

class CInternetOptimizer : public COptimizerDialog {
    DECLARE_MESSAGE_MAP()
public:
    // run: the internet run whose steps refresh the open page (not owned;
    // null: one of its own).
    explicit CInternetOptimizer(CInternetRun* run = nullptr, CWnd* parent = nullptr);
    ~CInternetOptimizer() override;

    CInternetRun& Run() { return *m_run; }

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
    std::unique_ptr<CInternetRun> m_ownRun;
    CInternetRun* m_run;
};
