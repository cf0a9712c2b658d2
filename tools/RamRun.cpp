// CRamRun: samples, history and replay, and the RAM step.
#include "tools/RamRun.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "tools/OptimizerWindowParts.h"
#include "tools/RamOptimizerApp.h"
#include "tools/RamPause.h"

namespace {
constexpr LPCWSTR kStopped = L"Memory Optimization Stopped by User!";
constexpr LPCWSTR kFailed = L"Memory Optimization failed.";
constexpr LPCWSTR kOptimizing = L"Optimizing Memory...";
constexpr LPCWSTR kNothingGained = L"Memory is Optimized!";
// Shared by RecordRAMStatus and CurrentRAMStatus, which thus report under one name.
constexpr LPCWSTR kCurrentRamStatusSite = L"CRamOptimizer::CurrentRAMStatus";
} // namespace

CRamRun::CRamRun(IRunProgressSink* sink) : m_pSink(sink)
{
    m_registry.Set64BitView(TRUE);
}

// Takes m_lock itself, and std::mutex isn't recursive, so a caller must not hold the lock.
void CRamRun::SetCurrent(const MemorySample& sample)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_current = sample;
}

MemorySample CRamRun::CurrentSample() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_current;
}

// Takes a live sample, makes it the current one and adds it to the history. Returns 1, or 0 after
// an exception.
int CRamRun::RecordRAMStatus()
{
    return Guarded({kCurrentRamStatusSite}, 0, [&] {
        MemorySample sample = ReadMemorySample();
        SetCurrent(sample);
        m_history.Append(sample);
        return 1;
    });
}

void CRamRun::ResetRAMHistory()
{
    Guarded({L"CRamOptimizer::ResetRAMHistory"}, [&] { m_history.Clear(); });
}

void CRamRun::StartReplay()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The count is fixed here, so samples recorded later aren't replayed. With 3 in the history,
    // the next three CurrentRAMStatus calls return those and the fourth reads live.
    m_nReplayCount = m_history.Count();
    m_nReplayIndex = 0;
}

// Moves the current sample on by one: the next recorded one while the replay lasts, then live
// readings. Callers fetch it with CurrentSample.
int CRamRun::CurrentRAMStatus()
{
    return Guarded({kCurrentRamStatusSite}, 0, [&] {
        MemorySample recorded;
        bool replayed = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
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
        // Outside the locked block, because SetCurrent locks again and the pause would keep other
        // threads waiting.
        if (replayed) {
            SetCurrent(recorded);
            RamPause(kReplayPauseMs);
        } else {
            SetCurrent(ReadMemorySample());
        }
        return 1;
    });
}

// Also writes the stop status, so callers only have to return.
bool CRamRun::Stopped()
{
    if (!m_stop.IsRequested())
        return false;
    WriteStatus(kStopped);
    return true;
}

void CRamRun::WriteStatus(LPCWSTR text)
{
    WriteBoostStatus(m_pSink, text);
}

// Measures available memory, claims and releases, then measures again; the difference decides the
// outcome. A stop is looked for before each stage.
OptimizerStepOutcome CRamRun::ExecuteRAMOptimization()
{
    const OptimizerStepOutcome outcome =
        Guarded({L"CRamOptimizer::ExecuteRAMOptimization"}, OptimizerStepOutcome::Failed, [&] {
        if (Stopped())
            return OptimizerStepOutcome::Stopped;
        WriteStatus(kOptimizing);
        CurrentRAMStatus();
        DWORD before = static_cast<DWORD>(CurrentSample().availPhys);
        bool stored = m_registry.Set(kRamSettingsKey, kPrevPhysMemValue, before) != FALSE;

        // A missing value and a stored 0 both lead to half of physical memory: 8192 MB gives 4096.
        DWORD setting = 0;
        if (m_registry.Get(kRamSettingsKey, kMemoryToFreeValue, setting) && setting != 0)
            m_ullMemoryToFree = setting;
        else
            m_ullMemoryToFree = static_cast<ULONGLONG>(CurrentSample().totalPhys * 0.5);
        if (Stopped())
            return OptimizerStepOutcome::Stopped;
        // Returns nothing and catches its own exceptions, so the outcome rests on the two
        // measurements. The stop token lets a stop cut the claim short.
        CRamOptimizerApp::OptimizeMemory(m_ullMemoryToFree, &m_stop);
        if (Stopped())
            return OptimizerStepOutcome::Stopped;
        CurrentRAMStatus();
        // Without the right to write the key (a user without administrator
        // rights) the value read back would be an earlier run's or none.
        DWORD previous = before;
        if (stored && !m_registry.Get(kRamSettingsKey, kPrevPhysMemValue, previous))
            previous = before;
        // Signed, since available memory can also fall: 3000 after 3200 gives -200, which unsigned
        // would turn into a huge gain.
        LONGLONG gain = static_cast<LONGLONG>(CurrentSample().availPhys) - static_cast<LONGLONG>(previous);
        CString result;
        if (gain > 0)
            result.Format(L" %d MB Memory Recovered.", static_cast<int>(gain));
        else
            result = kNothingGained;
        WriteStatus(result);
        CLastScanReport().Write(kLastScanSectionMemory, result);
        return gain > 0 ? OptimizerStepOutcome::Optimized : OptimizerStepOutcome::AlreadyOptimized;
    });
    // Failed is the guard's fallback after an exception, which skipped the closing status; it is
    // written here instead.
    if (outcome == OptimizerStepOutcome::Failed)
        WriteStatus(kFailed);
    return outcome;
}
