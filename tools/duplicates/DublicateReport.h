// CDublicateReport: the modal window that shows one duplicate report file
// (DuplicateReportFile.h): one row per file a clean moved to the Recycle Bin,
// with its name, path, creation date and size. The opener sets the caption
// text ("Date:... Time:..."), the report path and the time text, then runs it
// modally. No caption bar: the window is dragged by any point of its surface.
// The program includes DuplicateReport.rc.
#pragma once
#include "classlib/Dialog.h"
#include "controls/ColorStatic.h"
#include "controls/ListCtrlStyled.h"
#include "controls/SkinnedDialog.h"
#include "controls/xSkinButton.h"
#include <memory>

class CDublicateReport : public CSkinnedDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr COLORREF kRowTextColor = 0x4B4B4B;
    // The window's text (it has no caption bar to show it).
    static constexpr LPCWSTR kWindowTitle = L"Duplicate Report";

    explicit CDublicateReport(CWnd* parent = nullptr);
    ~CDublicateReport() override;

    BOOL OnInitDialog() override;
    void DisplayDublicateRecordInList();

    CString m_strCaption;
    CString m_strReportPath;
    CString m_strTime;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void AdjustControls(CDC* dc);

    CListCtrlStyled m_list;
    CColorStatic m_title;
    CColorStatic m_caption;
    CxSkinButton m_cancelButton;
};
