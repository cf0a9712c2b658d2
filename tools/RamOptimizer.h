// CRamOptimizer: the RAM optimizer's report window (dialog 359) over a RAM
// run (RamRun.h): the four numbers, two bars, a scrolling graph that first
// replays the run's recorded history, and a slider for MemoryToFree. The main
// window opens it over the run its boost run uses; the settings dialog over
// one of the window's own.
#pragma once
#include "classlib/CommonControls.h"
#include "controls/ColorStatic.h"
#include "controls/ProgressCtrlX.h"
#include "controls/xSkinButton.h"
#include "foundation/registry/Registry.h"
#include "tools/OptimizerDialog.h"
#include "tools/RamGraph.h"
#include "tools/RamRun.h"
#include <memory>

class CRamOptimizer : public COptimizerDialog {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kGraphTimer = 1;
    static constexpr UINT kGraphPeriodMs = 500;

    // run: the RAM run the window shows (not owned; null: one of its own).
    explicit CRamOptimizer(CRamRun* run = nullptr, CWnd* parent = nullptr);
    ~CRamOptimizer() override;

    CRamRun& Run() { return *m_run; }

    void SetSettingsMode(bool report) { m_bSettingsMode = report; }
    BOOL OnInitDialog() override;

    // The slider's range and start for that much physical memory (megabytes).
    static int SliderMaximum(ULONGLONG totalPhysMegabytes);
    static int SliderStart(ULONGLONG totalPhysMegabytes);
    static CString SliderText(ULONGLONG megabytes);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBnClickedBtnClose() override;
    void OnBnClickedBtnHelp() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnTimer(UINT_PTR id);
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnPaint();
    void OnSliderCustomDraw(NMHDR* header, LRESULT* result);

private:
    void DrawGraph();
    void CreateRectangle(CDC* dc);
    void DrawLegend(CDC* dc);
    void PlaceLegendLabels();
    void AdjustControls();
    void InsertToolTips();
    void ApplyReportLayout();
    void ShowNumbers(const MemorySample& sample);
    void ShowBars(const MemorySample& sample);
    void ReleaseDrawingObjects();

    std::unique_ptr<CRamRun> m_ownRun;
    CRamRun* m_run;
    CRegistry m_registry;

    // Window.
    bool m_bSettingsMode = false;
    CColorStatic m_totalPhys, m_availPhys, m_totalPage, m_availPage;
    CColorStatic m_physGroup, m_pageGroup, m_title, m_sliderText, m_note;
    CStatic m_graphFrame;
    CxSkinButton m_help, m_close;
    CSliderCtrl m_slider;
    CProgressCtrlX m_physBar, m_pageBar;
    CFont m_groupFont, m_barFont;
    CBrush m_whiteBrush;
    CPen m_framePen, m_physPen, m_pagePen;
    CRamGraph m_graph;
    CRect m_legendRect;
    int m_bFirstPaint = TRUE;
};
