// CInternetRun: the internet step.
#include "tools/InternetRun.h"
#include "foundation/logs/Guard.h"
#include "foundation/files/LastScanReport.h"
#include "resources/OptimizerIds.h"
#include "tools/InternetSettings.h"
#include "tools/NetbriskBinding.h"
#include "tools/InternetStatusPictures.h"
#include "tools/OptimizerWindowParts.h"

namespace {
constexpr LPCWSTR kStopped = L"Internet Optimization Stopped by User!";
constexpr LPCWSTR kOptimizing = L"Optimizing Internet...";
constexpr LPCWSTR kFailed = L"Internet optimization failed.";
} // namespace

bool LoadNetbrisk()
{
    return Guarded({L"CInternetOptimizer::LoadDLL"}, false, [] { return CNetbriskBinding::Load(); });
}

// An empty function removes the listener. A step that has already copied the old one may still
// call it after this returns.
void CInternetRun::SetStatusChangedListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> hold(m_listenerLock);
    m_statusChanged = std::move(listener);
}

void CInternetRun::WriteStatus(LPCWSTR text)
{
    WriteBoostStatus(m_pSink, text);
}

// Order of the step: check for a stop, read the choice, load the library, check again, apply, then
// report and notify. The early returns on a stop skip both the report and the listener.
OptimizerStepOutcome CInternetRun::ExecuteOptimization()
{
    return Guarded({L"CInternetOptimizer::ExecuteOptimization"}, OptimizerStepOutcome::Failed, [&] {
        if (m_stop.IsRequested()) {
            WriteStatus(kStopped);
            return OptimizerStepOutcome::Stopped;
        }
        WriteStatus(kOptimizing);
        InternetChoice chosen = ReadInternetChoice();
        // Stays Failed when the load below fails, since that branch sets only the status line.
        OptimizerStepOutcome outcome = OptimizerStepOutcome::Failed;
        if (!LoadNetbrisk()) {
            WriteStatus(kFailed);
        } else {
            if (m_stop.IsRequested()) {
                WriteStatus(kStopped);
                // Without the entry, Apply returns Failed until a later Load binds it again.
                CNetbriskBinding::ClearEntry();
                return OptimizerStepOutcome::Stopped;
            }
            // These three values stand when no setting is chosen: the library is not called, and
            // StepSucceeded does not count NothingChosen as a success.
            UINT status = IDS_IO_SELECT_TO_OPTIMIZE;
            LPCWSTR report = L"Select Optimized option.";
            outcome = OptimizerStepOutcome::NothingChosen;
            if (AnyChosen(chosen)) {
                switch (CNetbriskBinding::Apply(chosen, 1)) {
                case NetbriskOutcome::Changed:
                    status = IDS_IO_OPTIMIZED;
                    report = L"Analyse successfully.";
                    outcome = OptimizerStepOutcome::Optimized;
                    break;
                case NetbriskOutcome::NothingToDo:
                    status = IDS_IO_ALREADY_OPTIMIZED;
                    report = L"Already Optimized.";
                    outcome = OptimizerStepOutcome::AlreadyOptimized;
                    break;
                case NetbriskOutcome::Failed:
                    // 0 marks that there is no string-table text, so the status line below takes
                    // kFailed instead.
                    status = 0;
                    report = L"Optimization failed.";
                    outcome = OptimizerStepOutcome::Failed;
                    break;
                }
            }
            WriteStatus(status ? OptimizerText(status) : CString(kFailed));
            // The report gets fixed English text, while the status line shows the string-table
            // text in the UI language.
            CLastScanReport().Write(kLastScanSectionInternet, report);
        }
        // Called outside the lock: the page may clear its listener meanwhile
        // on its own thread, which this call may be waiting for.
        std::function<void()> listener;
        {
            // The copy keeps the function object alive for the call even if the member is replaced
            // once the lock is released.
            std::lock_guard<std::mutex> hold(m_listenerLock);
            listener = m_statusChanged;
        }
        if (listener)
            listener();
        return outcome;
    });
}
