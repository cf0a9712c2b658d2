/*
 * Runs the scheduled memory release on the job's worker and reports its start and end through the
 * events. ReadAmount has to come before Run, or the amount stays 0.
 */
#include "schedscan/ScheduledRamRun.h"
#include "schedscan/SchedulerLog.h"
#include "suite/modules/optimizers/RamFreeRun.h"

namespace schedscan {

namespace {

// The memory settles before it is shown.
constexpr DWORD kSettleMs = 2000;

} // namespace

CScheduledRamRun::CScheduledRamRun(IScheduledJobHost& host, const CStopToken& stop, IRunProgressSink& progress,
                                   Events events)
    : m_host(host), m_stop(stop), m_progress(progress), m_events(std::move(events))
{
}

void CScheduledRamRun::Run()
{
    try {
        // The library is let go once the job has shown its figures.
        suite::CRamFreeRun run(suite::CRamFreeRun::LibraryBesideThisModule(), m_stop, m_progress);
        // Set by the callback when the release really starts, so the activity is switched off
        // below only if it was switched on.
        bool active = false;
        const suite::RamFreeOutcome outcome = run.Run(m_amount, kSettleMs, [&] {
            active = true;
            m_events.activity(true);
        });
        if (outcome.result == suite::RamFreeOutcome::Result::LibraryMissing ||
            outcome.result == suite::RamFreeOutcome::Result::ExportMissing) {
            const std::wstring code = std::to_wstring(outcome.error);
            AddLogEntry(L"LoadLibrary Failed GetLastError(%s)", code.c_str(), nullptr, 3, 1);
        }
        if (active)
            m_events.activity(false);
    } catch (...) {
    }
    // Reached after an exception as well, and after run has been destroyed at the end of the try
    // block.
    m_events.ended();
}

} // namespace schedscan
