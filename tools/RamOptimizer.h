// CRamOptimizer: the RAM optimizer, engine and report window (dialog 359) in
// one object. As the engine it samples the memory status, keeps the history
// of samples recorded during a boost run (RecordRAMStatus on the UI thread's
// timer) and runs the boost run's RAM step (ExecuteRAMOptimization on the
// worker): it claims and gives back memory and reports how much more is
// available in its status text and in the section "RO" of LastScanReport.db.
// As the window it shows the four numbers, two bars, a scrolling graph that
// first replays the recorded history, and a slider for MemoryToFree.
//
// The engine needs no window: the boost run calls it on the main window's
// member, whose window does not exist then.
#pragma once
#include "classlib/CommonControls.h"
#include "controls/ColorStatic.h"
#include "controls/ProgressCtrlX.h"
#include "controls/xSkinButton.h"
#include "foundation/registry/Registry.h"
#include "tools/OptimizerDialog.h"
#include "tools/OptimizerStepOutcome.h"
#include "tools/RamGraph.h"
#include "tools/RamHistory.h"
#include <memory>

// HKEY_LOCAL_MACHINE, 64-bit view.
inline constexpr LPCWSTR kRamSettingsKey = L"SOFTWARE\\Veltrix\\RAM_Settings";
inline constexpr LPCWSTR kMemoryToFreeValue = L"MemoryToFree";
inline constexpr LPCWSTR kPrevPhysMemValue = L"PrevPhysMem";

class CRamOptimizer : public COptimizerDialog {
    DECLARE_MESSAGE_MAP()
public:
    // The control of the main window the RAM step writes into.
    static constexpr int kBoostStatusControl = 1073;
    static constexpr DWORD kReplayPauseMs = 1000;
    static constexpr UINT_PTR kGraphTimer = 1;
    static constexpr UINT kGraphPeriodMs = 500;

    explicit CRamOptimizer(CWnd* parent = nullptr);
    ~CRamOptimizer() override;

    // --- engine ---
    // Reads the memory status into the current sample and appends it to the
    // history; 1, or 0 after an exception.
    int RecordRAMStatus();
    // Empties the history (the current sample and the replay stay).
    void ResetRAMHistory();
    // The next sample becomes current: the next recorded one while the replay
    // lasts (then a pause of kReplayPauseMs), otherwise a live one; 1, or 0
    // after an exception (the current sample unchanged).
    int CurrentRAMStatus();
    // The boost run's RAM step: Optimized when more memory is available after
    // it, AlreadyOptimized when not.
    OptimizerStepOutcome ExecuteRAMOptimization();

    // The text control the RAM step writes into; null: the main window's
    // control kBoostStatusControl, when there is a main window.
    void SetStatusTarget(HWND statusText) { m_statusTarget = statusText; }
    // Starts the replay of the recorded history from its first sample.
    void StartReplay();

    MemorySample CurrentSample() const;
    int HistoryCount() const { return m_history.Count(); }
    ULONGLONG MemoryToFree() const { return m_ullMemoryToFree; }

    // --- window ---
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
    void WriteStatus(LPCWSTR text);
    void SetCurrent(const MemorySample& sample);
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

    // Engine.
    mutable CCriticalSection m_lock;   // the current sample and the replay position
    MemorySample m_current;
    CRamHistory m_history;
    int m_nReplayCount = 0;
    int m_nReplayIndex = 0;
    ULONGLONG m_ullMemoryToFree = 0;
    CRegistry m_registry;
    HWND m_statusTarget = nullptr;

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
