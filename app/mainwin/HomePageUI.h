// CHOMEPAGEUI: the home page's summary (the modules' last runs, their run
// marks and Detail buttons, the health picture) as a dialog of its own on
// template 590, closed with its OK button. The main window shows the same
// summary as its home page and opens no such dialog.
#pragma once
#include "classlib/Afx.h"
#include "app/mainwin/HomePageUIIds.h"
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/KelFont.h"
#include "controls/xSkinButton.h"
#include <iterator>
#include <memory>

class CHOMEPAGEUI : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CHOMEPAGEUI(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // The labels bound to the dialog: the column headings, the module names,
    // the dates and the results.
    static constexpr int kLabelIds[] = {
        IDC_HOMEUI_HEAD_ACTIVITY, IDC_HOMEUI_HEAD_LAST, IDC_HOMEUI_HEAD_DETAILS, IDC_HOMEUI_NAME_RC,
        IDC_HOMEUI_NAME_PC,       IDC_HOMEUI_NAME_IO,   IDC_HOMEUI_NAME_RO,      IDC_HOMEUI_DATE_RC,
        IDC_HOMEUI_DATE_PC,       IDC_HOMEUI_DATE_IO,   IDC_HOMEUI_DATE_RO,      IDC_HOMEUI_RESULT_RC,
        IDC_HOMEUI_RESULT_PC,     IDC_HOMEUI_RESULT_IO, IDC_HOMEUI_RESULT_RO};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnBnClickedOk();

    CxSkinButton m_btnOk;
    CColorStatic m_labels[std::size(kLabelIds)];
    std::unique_ptr<CKelFont> m_buttonFont, m_labelFont;
};
