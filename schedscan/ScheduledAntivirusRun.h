// CScheduledAntivirusRun: the scheduled antivirus job, windowless. The
// privileged service is asked for the scan the schedule chose, with the run's
// event pipe named in the request; each threat event of the scan becomes a
// named row of the antivirus report (the names from the threat database
// server) or, excluded, a log line; 230 ends it, and so does the scan's
// silence, as failed.
//
// Threads: Run on the job's worker, OnRecord on the event pipe's listener,
// Close on the window's thread.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include "schedscan/ScanReports.h"
#include "schedscan/ScheduledJobHost.h"
#include "suite/foundation/PipeRecords.h"
#include <atomic>
#include <functional>

namespace schedscan {

class CScheduledAntivirusRun {
public:
    CScheduledAntivirusRun(IScheduledJobHost& host, CScanReports& reports, std::function<void()> ended);
    CScheduledAntivirusRun(const CScheduledAntivirusRun&) = delete;
    CScheduledAntivirusRun& operator=(const CScheduledAntivirusRun&) = delete;

    // The job: the request, then the wait for its end, the close or the
    // scan's silence of silenceMs.
    void Run(DWORD silenceMs);
    // A record that answers the run's request (below 200, 230).
    void OnRecord(const BYTE* record);
    void Close();
    bool Running() const { return m_running; }

private:
    void ShowStatusRecord(suite::ThreatRecord& event);
    void ShowScannedData(suite::ThreatRecord& event);
    void Finished();

    IScheduledJobHost& m_host;
    CScanReports& m_reports;
    std::function<void()> m_ended;
    std::atomic<bool> m_running{false};
    std::atomic<DWORD> m_lastAnswer{0};
    KernelHandle m_closing;
};

} // namespace schedscan
