// CScheduledPrivacyRun: the scheduled privacy job, windowless. The selection
// of `PrivacyScanType`, decoded as the privacy guard page decodes it, carried
// out once by the shared erase run (CPrivacyEraseRun) with this program's own
// sink of the coordinator's events, with nobody at the screen: no step asks
// anything, a server that cannot be made ends the run as failed. Its rows go
// to the privacy report, its summaries and failure to its status line.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "schedscan/ScanReports.h"
#include "schedscan/ScheduledJobHost.h"
#include <atomic>
#include <functional>
#include <memory>

namespace schedscan {

class CEventHandler;

class CScheduledPrivacyRun {
public:
    struct Events {
        std::function<void(bool running)> activity;
        std::function<void()> ended;
    };
    CScheduledPrivacyRun(IScheduledJobHost& host, CScanReports& reports, const CStopToken& stop,
                         IRunProgressSink& status, Events events)
        : m_host(host), m_reports(reports), m_stop(stop), m_status(status), m_events(std::move(events))
    {
    }

    // The job, on its worker: nothing for a mask of 0.
    void Run();
    // The sink advised on the coordinator while the steps run, else null.
    CEventHandler* Sink() const { return m_sink; }

private:
    // True when it ran to its end.
    bool ExecuteErase(DWORD mask);
    std::shared_ptr<void> ConnectEvents(IUnknown* coordinator);

    IScheduledJobHost& m_host;
    CScanReports& m_reports;
    const CStopToken& m_stop;
    IRunProgressSink& m_status;
    Events m_events;
    std::atomic<CEventHandler*> m_sink{nullptr};
};

} // namespace schedscan
