// CScheduledRegistryRun: the scheduled registry job, windowless. One scan
// request (900) for the categories of `RCScanOption`, with the run's event
// pipe named in it; each entry the scanner answers becomes a report row and,
// with auto-fix, a removal request (903) for an entry of a chosen category.
// The row of an entry to remove is written once its request is settled: it
// says removed only when the request went out, and otherwise why not. The
// job ends after the scanner's end record (906), or as failed when the
// scanner falls silent, once every removal it asked for is settled. Its
// status line goes to its progress sink.
//
// Threads: Run on the job's worker (the job's end too), OnRecord on the event
// pipe's listener, Stop and Close on the window's thread. The removals go out
// on a queue of their own; a record after the stop or the close asks for
// nothing.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "schedscan/RequestQueue.h"
#include "schedscan/ScanReports.h"
#include "schedscan/ScheduledJobHost.h"
#include "suite/foundation/PipeRecords.h"
#include <atomic>
#include <functional>
#include <vector>

namespace schedscan {

class CScheduledRegistryRun {
public:
    struct Events {
        std::function<void(bool running)> activity;  // the job's animation
        std::function<void()> ended;                 // the job has ended (also as failed)
    };
    CScheduledRegistryRun(IScheduledJobHost& host, CScanReports& reports, IRunProgressSink& progress, Events events);
    ~CScheduledRegistryRun();
    CScheduledRegistryRun(const CScheduledRegistryRun&) = delete;
    CScheduledRegistryRun& operator=(const CScheduledRegistryRun&) = delete;

    // The job: the request, then the wait for its end, the close or the
    // scanner's silence of silenceMs, then for its removals to be settled.
    void Run(bool autoFix, DWORD silenceMs);
    // A record that answers the run's request (902, 906).
    void OnRecord(int32_t code, const suite::RCPipeRecord& entry);
    // The user's Stop: removals not sent yet are dropped (their rows say so),
    // the scanner is asked to stop.
    void Stop();
    // The window closes: removals not sent yet are dropped, Run's wait ends,
    // later records ask for nothing.
    void Close();
    bool Running() const { return m_running; }

private:
    void OnEntry(const suite::RCPipeRecord& entry);
    void OnProgress(int code);
    void AskForRemoval(const suite::RCPipeRecord& entry);
    std::wstring RemovalLabel(RequestOutcome outcome) const;
    void Finished();
    void Unanswered();
    void ShowStatus();
    std::vector<uint8_t> RequestEnvelope(const void* record, size_t size) const;

    IScheduledJobHost& m_host;
    CScanReports& m_reports;
    IRunProgressSink& m_progress;
    Events m_events;
    std::atomic<bool> m_running{false};
    // Set by the end record, before m_running clears.
    std::atomic<bool> m_scanEnded{false};
    std::atomic<bool> m_autoFix{false};
    std::atomic<DWORD> m_lastAnswer{0};
    std::vector<int> m_chosenCategories;
    std::atomic<int> m_entryCount{0};
    std::atomic<int> m_currentCategory{-1};
    KernelHandle m_closing;
    CRequestQueue m_fixRequests;
    COwnerToken<CRequestQueue> m_fixToken;
};

} // namespace schedscan
