// CScheduledRamRun: the scheduled RAM job, windowless, over the RAM run the
// RAM optimizer page makes too (CRamFreeRun): Memvane.dll of the program
// folder frees the amount of `RAMOnTimeRelease` (in MB); after the memory has
// settled the job's status line shows the free memory. A stop (the close asks
// one too) cuts the settling short.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "schedscan/ScheduledJobHost.h"
#include <functional>

namespace schedscan {

class CScheduledRamRun {
public:
    struct Events {
        std::function<void(bool running)> activity;
        std::function<void()> ended;
    };
    CScheduledRamRun(IScheduledJobHost& host, const CStopToken& stop, IRunProgressSink& progress, Events events);
    CScheduledRamRun(const CScheduledRamRun&) = delete;
    CScheduledRamRun& operator=(const CScheduledRamRun&) = delete;

    // The amount, read on the window's thread when the job starts.
    void ReadAmount() { m_amount = m_host.ReadScheduleDword(L"RAMOnTimeRelease"); }
    // The job, on its worker.
    void Run();

private:
    IScheduledJobHost& m_host;
    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    Events m_events;
    DWORD m_amount = 0;
};

} // namespace schedscan
