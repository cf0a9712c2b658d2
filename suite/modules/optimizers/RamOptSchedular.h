// CRamOptSchedular: the RAM schedule dialog, run modally by the scheduler
// page. The user picks how many megabytes the scheduled RAM job frees (10 to
// 200 in steps of 10); each pick is stored at once (CRamScheduleValues), and
// Save or Close end the dialog. A write that fails is reported and keeps the
// dialog open: Save ends it only once the pick shown is stored.
#pragma once
#include "classlib/Dialog.h"
#include "classlib/Gdi.h"
#include "suite/controls/BitmapButtonXP.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include "suite/controls/xSkinButton.h"
#include <memory>

namespace suite {

class CRamOptSchedular : public CDialog {
public:
    explicit CRamOptSchedular(CWnd* parent = nullptr);
    ~CRamOptSchedular() override;

    // 1 after Save, 0 after Close; the caller reads it once the dialog ended.
    BYTE m_bSettingsSaved = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    LRESULT OnNcHitTest(CPoint point);
    void OnCbnSelchangeTimerelease();
    void OnBnClickedSave();
    void OnBnClickedClose();
    // Closing the window (Alt+F4) is the Close button.
    void OnClose() { OnBnClickedClose(); }
    LRESULT OnWriteFailed(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyRegion();
    void ReportFailedWrite();
    void PaintAndLayOut(CDC* dc);

    std::unique_ptr<CLoomwatchDlgBitmaps> m_painter;
    CColorStatic m_title;
    CxSkinButton m_save;
    CBitmapButtonXP m_close;
    HBRUSH m_whiteBrush = nullptr;
};

} // namespace suite
