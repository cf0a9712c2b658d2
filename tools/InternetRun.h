// CInternetRun: the internet optimizer's engine, without a window: the boost
// run's internet step, which hands the stored choice to Netbrisk.dll, reports
// the outcome on its sink's status line and in the section "IO" of
// LastScanReport.db, and then tells its listener (the internet optimizer
// page, while it is open) that the settings' status changed. A stop asked
// from any thread ends the step at its next check.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "tools/OptimizerStepOutcome.h"
#include <functional>
#include <mutex>

// Loads Netbrisk.dll for CNetbriskBinding; false (logged) when it cannot.
bool LoadNetbrisk();

class CInternetRun {
public:
    // sink: where the step reports its status line (not owned; null: nowhere).
    explicit CInternetRun(IRunProgressSink* sink = nullptr) : m_pSink(sink) {}
    CInternetRun(const CInternetRun&) = delete;
    CInternetRun& operator=(const CInternetRun&) = delete;

    // The boost run's internet step; any thread. Failed also when Netbrisk
    // cannot be loaded (the last report then stays).
    OptimizerStepOutcome ExecuteOptimization();

    // From any thread: the step under way ends at its next check. Clear
    // before the next run.
    void RequestStop() { m_stop.Request(); }
    void ClearStop() { m_stop.Clear(); }

    // Called on the step's thread after each step that reached Netbrisk or
    // failed to load it; empty: none.
    void SetStatusChangedListener(std::function<void()> listener);

private:
    void WriteStatus(LPCWSTR text);

    IRunProgressSink* m_pSink;
    CStopToken m_stop;
    std::mutex m_listenerLock;
    std::function<void()> m_statusChanged;
};
