// CRamRun: the RAM optimizer's engine, without a window. It samples the
// memory status, keeps the history of samples recorded during a boost run
// (RecordRAMStatus on the UI thread's timer), replays it for the report
// window, and runs the boost run's RAM step (ExecuteRAMOptimization on the
// worker): it claims and gives back memory and reports how much more is
// available on its sink's status line and in the section "RO" of
// LastScanReport.db. A stop asked from any thread ends the step at its next
// check.
#pragma once
#include "foundation/registry/Registry.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "tools/OptimizerStepOutcome.h"
#include "tools/RamHistory.h"
#include <mutex>

// HKEY_LOCAL_MACHINE, 64-bit view.
inline constexpr LPCWSTR kRamSettingsKey = L"SOFTWARE\\Veltrix\\RAM_Settings";
inline constexpr LPCWSTR kMemoryToFreeValue = L"MemoryToFree";
inline constexpr LPCWSTR kPrevPhysMemValue = L"PrevPhysMem";

class CRamRun {
public:
    static constexpr DWORD kReplayPauseMs = 1000;

    // sink: where the RAM step reports its status line (not owned; null: nowhere).
    explicit CRamRun(IRunProgressSink* sink = nullptr);
    CRamRun(const CRamRun&) = delete;
    CRamRun& operator=(const CRamRun&) = delete;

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
    // Starts the replay of the recorded history from its first sample.
    void StartReplay();

    // From any thread: the step under way ends at its next check. Clear
    // before the next run.
    void RequestStop() { m_stop.Request(); }
    void ClearStop() { m_stop.Clear(); }

    MemorySample CurrentSample() const;
    int HistoryCount() const { return m_history.Count(); }
    // Megabytes the step claims (MemoryToFree, or half the physical memory);
    // the report window's slider sets it too.
    ULONGLONG MemoryToFree() const { return m_ullMemoryToFree; }
    void SetMemoryToFree(ULONGLONG megabytes) { m_ullMemoryToFree = megabytes; }

private:
    void WriteStatus(LPCWSTR text);
    void SetCurrent(const MemorySample& sample);
    bool Stopped();

    IRunProgressSink* m_pSink;
    CStopToken m_stop;
    mutable std::mutex m_lock;   // the current sample and the replay position
    MemorySample m_current;
    CRamHistory m_history;
    int m_nReplayCount = 0;
    int m_nReplayIndex = 0;
    ULONGLONG m_ullMemoryToFree = 0;
    CRegistry m_registry;
};
