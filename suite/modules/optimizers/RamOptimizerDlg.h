// CRamOptimizerDlg: the RAM optimizer page. It shows the machine's physical
// memory and page file live (a sampling thread, ten times a second), draws a
// rolling graph of both free amounts (a sample a second), and frees the
// chosen amount of memory on request through OptimizeMemory of Memvane.dll,
// beside the library, on a worker thread. Its done event is signalled
// whenever no run goes on; the frame's close path waits for it.
#pragma once
#include "suite/controls/xSkinButton.h"
#include "suite/frame/ModulePage.h"
#include "suite/modules/optimizers/RamGraph.h"
#include <atomic>

namespace suite {

class CRamOptimizerDlg : public CModulePage {
public:
    CRamOptimizerDlg();
    ~CRamOptimizerDlg() override;

    BOOL CreatePage(CWnd* view) override;
    void RefreshStrings() override;
    HANDLE DoneEvent() const override { return m_runDone; }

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
    // Calls Memvane with the amount (loaded on the first run, kept loaded).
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
    // The free amounts after the last run (MB).
    long long m_freePhysicalAfterRun = 0, m_freePageFileAfterRun = 0;
    HANDLE m_runDone = nullptr;
    HMODULE m_memvane = nullptr;
    HANDLE m_sampler = nullptr;
    HANDLE m_worker = nullptr;
    std::atomic<bool> m_stopSampling{false};
};

} // namespace suite
