// CPrivacyEraseRun: the one erase run of the privacy selection, windowless,
// shared by the privacy guard page and the scheduled privacy job. On the
// calling thread (its own single-threaded apartment) it makes the cleaning
// servers, clears their options, sets those of the mask, has the Start menu,
// Windows and Internet Explorer cleaned and runs its own file steps between,
// then lets everything go. It stops between its steps when asked; what it
// did goes to its report, its failure to its progress sink's status line.
#pragma once
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "suite/modules/privacy/PrivacyCleaningReport.h"
#include "suite/modules/privacy/PrivacyCleaningServers.h"
#include "suite/modules/privacy/PrivacyOwnCleaning.h"
#include <functional>
#include <memory>
#include <string>

namespace suite::privacy {

// How an erase run ended.
struct PrivacyRunOutcome {
    bool stopped = false;
    bool serversMissing = false;  // a server could not be made: nothing ran
    std::wstring failure;         // empty when every step did its work
};

// Where the page's run and the scheduled job's differ.
struct PrivacyEraseRunSetup {
    // The cleaners' every option cleared and saved before the mask's are set
    // (the page: nothing of an earlier run's choice stays).
    bool clearEveryOptionFirst = false;
    // The sink of the coordinator's events for the length of the steps: made
    // after the cleaning log is started, let go when the steps end.
    std::function<std::shared_ptr<void>(IUnknown* coordinator)> connectEvents;
    // How a shredding of the recycle bins ended.
    std::function<void(ShredOutcome)> shredded;
};

class CPrivacyEraseRun {
public:
    CPrivacyEraseRun(const CStopToken& stop, IRunProgressSink& progress, IPrivacyCleaningReport& report)
        : m_stop(stop), m_progress(progress), m_report(report)
    {
    }

    // One run of a non-zero mask.
    PrivacyRunOutcome Run(DWORD mask, const PrivacyEraseRunSetup& setup);

private:
    PrivacyRunOutcome RunServers(DWORD mask, CPrivacyCleaningServers& servers, const PrivacyEraseRunSetup& setup);

    const CStopToken& m_stop;
    IRunProgressSink& m_progress;
    IPrivacyCleaningReport& m_report;
};

} // namespace suite::privacy
