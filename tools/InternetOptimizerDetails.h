// CInternetOptimizerDetails: the internet optimizer's details window (dialog
// 501). It shows the nine settings read-only, each with the status picture of
// its key in InternetOptimizer.ini, and a vertical bar with the share of the
// nine that are tuned ("YES"), in percent. It reads the file once, when it
// opens, and changes nothing.
#pragma once
#include "classlib/ImageList.h"
#include "controls/HTMLListCtrl.h"
#include "controls/ProgressCtrlX.h"
#include "controls/ColorStatic.h"
#include "controls/xSkinButton.h"
#include "tools/OptimizerDialog.h"
#include "tools/OptimizerWindowParts.h"
#include <memory>

class CInternetOptimizerDetails : public COptimizerDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CInternetOptimizerDetails(CWnd* parent = nullptr);
    ~CInternetOptimizerDetails() override;

    void SetStatus(BYTE mode);
    void ChangeStatus(const CString& key, int index, BYTE mode);
    BOOL OnInitDialog() override;

    // The bar's percentage for that many tuned settings of nine: count x 100 / 9,
    // cut towards zero (1 gives 11, 5 gives 55, 9 gives 100).
    static int TunedPercent(int count);
    static CString RowText(const CString& title);
    int TunedCount() const { return m_nOptimized; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnDestroy();

private:
    void FillDisplayList();
    void AdjustControls(CDC* dc);

    CFont m_barFont;
    int m_nOptimized = 0;
    CxSkinButton m_close;
    CHTMLListCtrl m_list;
    CImageList m_images;
    CColorStatic m_title;
    StatusLegend m_legend;
    CRect m_listRect;
    CProgressCtrlX m_bar;
    CStatic m_panel1070, m_panel1072, m_panel1071, m_panel1073;
};
