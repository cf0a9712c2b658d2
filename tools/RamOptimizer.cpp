// CRamOptimizer's engine: samples, history and replay, and the RAM step.
#include "tools/RamOptimizer.h"
#include "app/state/ProgramState.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "resources/OptimizerIds.h"
#include "tools/OptimizerWindowParts.h"
#include "tools/RamOptimizerApp.h"

namespace {
constexpr LPCWSTR kStopped = L"Memory Optimization Stopped by User!";
constexpr LPCWSTR kFailed = L"Memory Optimization failed.";
constexpr LPCWSTR kOptimizing = L"Optimizing Memory...";
constexpr LPCWSTR kNothingGained = L"Memory is Optimized!";
constexpr LPCWSTR kCurrentRamStatusSite = L"CRamOptimizer::CurrentRAMStatus";
} // namespace

CRamOptimizer::CRamOptimizer(CWnd* parent)
    : COptimizerDialog(IDD_RAM_OPTIMIZER, parent, L"CRamOptimizer", {1032, 0, 1032, 0, 0, 0, 0, 0, -1, -1})
{
    // The 64-bit view makes a 32-bit process use the same key as a 64-bit one.
    m_registry.Set64BitView(TRUE);
    Guarded({L"CRamOptimizer::CRamOptimizer"}, [&] {
        // The angles are in tenths of a degree: 900 turns the text upright, reading from bottom to
        // top.
        m_barFont.CreateFont(12, 0, 900, 900, 50, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Arial");
    });
}

CRamOptimizer::~CRamOptimizer() = default;

// m_current is written and copied whole under m_lock, so a reader on another thread never gets
// half of an old sample and half of a new one.
void CRamOptimizer::SetCurrent(const MemorySample& sample)
{
    CSingleLock lock(&m_lock, TRUE);
    m_current = sample;
}

MemorySample CRamOptimizer::CurrentSample() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_current;
}

// Takes a live reading, makes it the current sample and adds it to the history. It returns 1 when
// done and 0 from the guard when the work fails.
int CRamOptimizer::RecordRAMStatus()
{
    return Guarded({kCurrentRamStatusSite}, 0, [&] {
        MemorySample sample = ReadMemorySample();
        SetCurrent(sample);
        m_history.Append(sample);
        return 1;
    });
}

void CRamOptimizer::ResetRAMHistory()
{
    Guarded({L"CRamOptimizer::ResetRAMHistory"}, [&] { m_history.Clear(); });
}

// Fixes the number of samples to replay at this moment; samples appended later are not part of the
// replay.
void CRamOptimizer::StartReplay()
{
    CSingleLock lock(&m_lock, TRUE);
    m_nReplayCount = m_history.Count();
    m_nReplayIndex = 0;
}

// Sets the current sample from the replay while one is under way, else from a live reading. With
// three recorded samples, the first three calls after StartReplay give those and the fourth reads
// live memory.
int CRamOptimizer::CurrentRAMStatus()
{
    return Guarded({kCurrentRamStatusSite}, 0, [&] {
        MemorySample recorded;
        bool replayed = false;
        {
            // Covers the index and the count together. The history takes its own lock inside this
            // one, so code holding the history's lock must not wait for m_lock.
            CSingleLock lock(&m_lock, TRUE);
            if (m_nReplayIndex < m_nReplayCount) {
                if (m_history.At(m_nReplayIndex, recorded)) {
                    ++m_nReplayIndex;
                    replayed = true;
                } else {
                    // A later boost run cleared the history: the replay is over.
                    m_nReplayIndex = m_nReplayCount;
                }
            }
        }
        if (replayed) {
            SetCurrent(recorded);
            // The pause paces the replay and comes after the block above has released m_lock, so
            // other threads can still read the current sample.
            Sleep(kReplayPauseMs);
        } else {
            SetCurrent(ReadMemorySample());
        }
        return 1;
    });
}

void CRamOptimizer::WriteStatus(LPCWSTR text)
{
    WriteBoostStatus(m_statusTarget, kBoostStatusControl, text);
}

// Measures available memory, asks for an amount to be freed, measures again and reports the
// difference. The stop flag is checked before the start, before OptimizeMemory and after it; a
// stopped step writes no last scan report.
OptimizerStepOutcome CRamOptimizer::ExecuteRAMOptimization()
{
    const OptimizerStepOutcome outcome =
        Guarded({L"CRamOptimizer::ExecuteRAMOptimization"}, OptimizerStepOutcome::Failed, [&] {
        if (g_bStopScan) {
            WriteStatus(kStopped);
            return OptimizerStepOutcome::Stopped;
        }
        WriteStatus(kOptimizing);
        CurrentRAMStatus();
        // Kept locally as well as in the registry, so the gain can be worked out when the key
        // cannot be written.
        DWORD before = static_cast<DWORD>(CurrentSample().availPhys);
        bool stored = m_registry.Set(kRamSettingsKey, kPrevPhysMemValue, before) != FALSE;

        DWORD setting = 0;
        // A missing value or 0 means half of the physical memory, cut to whole megabytes: 4095
        // gives 2047.
        if (m_registry.Get(kRamSettingsKey, kMemoryToFreeValue, setting) && setting != 0)
            m_ullMemoryToFree = setting;
        else
            m_ullMemoryToFree = static_cast<ULONGLONG>(CurrentSample().totalPhys * 0.5);
        if (g_bStopScan) {
            WriteStatus(kStopped);
            return OptimizerStepOutcome::Stopped;
        }
        CRamOptimizerApp::OptimizeMemory(m_ullMemoryToFree);
        if (g_bStopScan) {
            WriteStatus(kStopped);
            return OptimizerStepOutcome::Stopped;
        }
        CurrentRAMStatus();
        // Without the right to write the key (a user without administrator
        // rights) the value read back would be an earlier run's or none.
        DWORD previous = before;
        if (stored && !m_registry.Get(kRamSettingsKey, kPrevPhysMemValue, previous))
            previous = before;
        // Signed, because available memory can also fall: 3000 before and 3400 after give 400,
        // while 2900 after gives -100 rather than a huge unsigned number.
        LONGLONG gain = static_cast<LONGLONG>(CurrentSample().availPhys) - static_cast<LONGLONG>(previous);
        CString result;
        if (gain > 0)
            result.Format(L" %d MB Memory Recovered.", static_cast<int>(gain));
        else
            result = kNothingGained;
        WriteStatus(result);
        CLastScanReport().Write(kLastScanSectionMemory, result);
        // No gain, or even a loss, counts as AlreadyOptimized, which StepSucceeded accepts as a
        // success.
        return gain > 0 ? OptimizerStepOutcome::Optimized : OptimizerStepOutcome::AlreadyOptimized;
    });
    // No return inside the guarded block gives Failed, so it can only be the guard's fallback. The
    // status line is then still to be written.
    if (outcome == OptimizerStepOutcome::Failed)
        WriteStatus(kFailed);
    return outcome;
}
