// CBoostRun: what the main window's boost run and its clean work with. The
// four modules the run calls (the registry run, the privacy run, the
// internet and RAM runs: the main window's own objects, the same its
// module buttons open windows over), the pictures of the boost
// page (progress, done and stopped per module, the scan and clean
// animations), the running scan's request, how each step of the last scan
// ended, and the one worker thread of a run or clean.
//
// The scan (BoostRunScan.cpp) and the clean (BoostRunClean.cpp) run on the
// worker and never touch a control: the module runs report their texts
// through the sinks of CMainModuleWindows, and the steps hand what the boost
// page shows (its marks, labels, buttons, timers, the end of a run, the
// clean's closing message) to the window's thread through OnWindowThread:
// both go through the same CWindowThreadCalls, so the window shows them in
// the order the worker reported them.
#pragma once
#include "app/mainwin/BoostRecords.h"
#include "app/mainwin/MainModuleWindows.h"
#include "classlib/Thread.h"
#include "cleaner/RegistryRun.h"
#include "controls/PictureExLogo.h"
#include "privacy/PrivacyRun.h"
#include "tools/InternetRun.h"
#include "tools/RamRun.h"
#include <atomic>
#include <functional>

class CVantorelApp;
class CVantorelDlg;

class CBoostRun {
public:
    // window's controls must exist: the modules write into its result labels.
    CBoostRun(CMainModuleWindows& modules, CVantorelDlg& window);
    ~CBoostRun();
    CBoostRun(const CBoostRun&) = delete;
    CBoostRun& operator=(const CBoostRun&) = delete;

    CRegistryRun& Registry() { return m_modules.RegistryRun(); }
    CPrivacyRun& Privacy() { return m_modules.PrivacyRun(); }
    CInternetRun& Internet() { return m_modules.InternetRun(); }
    CRamRun& Ram() { return m_modules.RamRun(); }

    // Starts proc(param) at priority as the run's worker; false when it could
    // not be started. The handle stays open until the next start or the end
    // of this object.
    bool StartWorker(AFX_THREADPROC proc, LPVOID param, int priority);
    HANDLE Worker() const { return m_hWorker; }
    bool IsWorkerRunning() const;

    // Runs call on the window's thread, after what was handed there before.
    void OnWindowThread(std::function<void()> call) { m_modules.WindowCalls().Post(std::move(call)); }

    CPictureExLogo m_progress[kModuleCount], m_done[kModuleCount], m_stopped[kModuleCount];
    CPictureExLogo m_scanAnimation, m_cleanAnimation;

    BoostRunRequest m_request;                  // of the running or last scan
    std::atomic<int> m_runningStep{-1};         // the module whose step runs, -1 between steps
    BoostStepResult m_steps[kModuleCount] = {}; // how its steps ended
    bool m_bRunEndPending = false;              // from a scan's start to timer 999
    BoostCleanResult m_clean[kModuleCount];     // of the running or last clean
    bool m_bNothingToClean = false;             // that clean ended at once: no registry entries

private:
    CMainModuleWindows& m_modules;
    HANDLE m_hWorker = nullptr;
};
