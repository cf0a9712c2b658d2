// CRegSchedularDlg: the registry cleaner's schedule dialog, opened modally
// by the common scheduler page. The user picks the categories a scheduled
// scan covers and whether it only reports or also deletes what it finds;
// Save writes both under the schedule key (ScheduleChoice.h) and ends the
// dialog with IDOK, Close ends it with IDCANCEL and writes nothing. The
// stored choice is shown when the dialog opens. A Save without a category,
// or one whose writes fail, tells the user and keeps the dialog open.
#pragma once
#include "classlib/CommonControls.h"
#include "classlib/Dialog.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include "suite/controls/TGroupBox.h"
#include "suite/controls/xSkinButton.h"
#include <memory>

namespace suite {

class CRegSchedularDlg : public CDialog {
public:
    explicit CRegSchedularDlg(CWnd* parent = nullptr);
    ~CRegSchedularDlg() override;

    // 1 after a successful Save, 0 after Close or a refused Save.
    BYTE m_bSaved = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override { OnBnClickedStartSchedule(); }
    void OnCancel() override { OnBnClickedClose(); }

    void RefreshStrings();
    void ReadSettings();
    void ShowCurrentSelection();
    void OnBnClickedStartSchedule();
    // Writes the scan type; false when it could not be written.
    bool SaveScheduleInfo();
    void OnBnClickedCheckAll();
    void OnBnClickedClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    DECLARE_MESSAGE_MAP()

private:
    void FillCategoryList();
    void LoadFramePictures();
    void ApplyRegion();
    // The radio group's state: 0 report only, 1 delete.
    int CheckedScanType() const;
    void ShowMessage(const wchar_t* key);

    int m_scanType = 0;
    CColorStatic m_title;
    CTGroupBox m_optionsBox, m_typeBox;
    CListCtrl m_categories;
    CxSkinButton m_saveButton, m_cancelScheduleButton;
    CBitmapButtonXP m_closeButton;
    CColorStatic m_details;
    CBrush m_whiteBrush;
    CRgn m_region;
    std::unique_ptr<CLoomwatchDlgBitmaps> m_painter;
};

} // namespace suite
