// CRamOptimizerDlg: the RAM optimizer page. It shows the machine's physical
// memory and page file live (a sampling thread, ten times a second), draws a
// rolling graph of both free amounts (a sample a second), and frees the
// chosen amount of memory on request: the RAM run (CRamFreeRun, over
// Memvane.dll beside the library) on a worker thread, its end shown on the
// page's thread. Its done event is signalled whenever no run goes on; the
// frame's close asks the run to stop and waits for it.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/optimizers/RamFreeRun.h"
#include "suite/modules/optimizers/RamGraph.h"
#include <atomic>

namespace suite {

class CRamOptimizerDlg : public CModulePage {
public:
    CRamOptimizerDlg();
    ~CRamOptimizerDlg() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    HANDLE DoneEvent() const override { return m_runDone.Get(); }
    void SetStopFlag(bool stop) override;

    // The key and value that keep the chosen amount (HKEY_LOCAL_MACHINE).
    static constexpr const wchar_t* kSettingsKey = L"SOFTWARE\\Ardentis\\Kel RAM Optimizer";
    static constexpr const wchar_t* kAmountValue = L"MemoryOnHotKey";

protected:
    BOOL OnInitDialog() override;
    UINT TitleControlId() const override;
    void PlaceControls(HDWP& batch, const RECT& client) override;
    void PaintContent(HDC dc, const RECT& client) override;

    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
    void OnDestroy();
    void OnBnClickedOptimize();
    LRESULT OnSampleChanged(WPARAM, LPARAM);
    LRESULT OnRunEnded(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    static UINT LiveMemInfo(LPVOID page);
    static UINT RunWorker(LPVOID page);
    // The run with the amount, on the worker.
    void FreeMemory(int megabytes);
    void FitGraph();
    void PlaceLegend();

    CxSkinButton m_optimize;
    HBRUSH m_whiteBrush = nullptr;
    CRamGraph m_graph;
    RECT m_groupBox{};
    RECT m_legend{};
    int m_amount = 10;
    int m_runAmount = 10;
    // The four figures of the sampling thread (MB) and those shown.
    std::atomic<long long> m_sampled[4] = {};
    long long m_shown[4] = {-1, -1, -1, -1};
    // The run's status line goes to the optimizer log: the page shows the
    // run's end in its message box.
    class CRunLog : public IRunProgressSink {
    public:
        void ShowRunText(RunLine line, const CString& text) override;
    };
    CRunLog m_runLog;
    CStopToken m_stop;
    CRamFreeRun m_run;
    // The last run's outcome, read on the page's thread once it ended.
    RamFreeOutcome m_lastRun;
    KernelHandle m_runDone;
    KernelHandle m_sampler;
    KernelHandle m_worker;
    std::atomic<bool> m_stopSampling{false};
};

} // namespace suite
