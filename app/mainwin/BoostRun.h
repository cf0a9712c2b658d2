// CBoostRun: what the main window's boost run and its clean work with. The
// four modules the run calls (the registry run, the privacy run, the
// internet and RAM runs: the main window's own objects, the same its
// module buttons open windows over), the pictures of the boost
// page (progress, done and stopped per module, the scan and clean
// animations), the running scan's request, how each step of the last scan
// ended, and the one worker thread of a run or clean.
//
// The scan (BoostRunScan.cpp) and the clean (BoostRunClean.cpp) run on the
// worker. The module runs report their texts through the sinks of
// CMainModuleWindows, which set them on the window's thread; the steps
// themselves still set the boost page's marks and labels directly; what must
// happen on the window's own thread (its timers, the end of a run, the
// clean's closing message) they post to it as WM_VELTRIX_BOOST_EVENT.
#pragma once
#include "app/mainwin/BoostRecords.h"
#include "app/mainwin/MainModuleWindows.h"
#include "classlib/Thread.h"
#include "cleaner/RegistryRun.h"
#include "controls/PictureExLogo.h"
#include "privacy/PrivacyRun.h"
#include "tools/InternetRun.h"
#include "tools/RamRun.h"

class CVantorelApp;
class CVantorelDlg;

// Posted by the workers to the main window; wParam one of BoostEvent.
inline constexpr UINT WM_VELTRIX_BOOST_EVENT = 0x80B5;
enum BoostEvent : WPARAM {
    kStartMemorySamples,   // the RAM step begins: timer 13
    kScanEnded,            // the scan's end step, then timer 999
    kCleanEnded,           // the clean's closing message and buttons
};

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

    CPictureExLogo m_progress[kModuleCount], m_done[kModuleCount], m_stopped[kModuleCount];
    CPictureExLogo m_scanAnimation, m_cleanAnimation;

    BoostRunRequest m_request;                  // of the running or last scan
    BoostStepResult m_steps[kModuleCount] = {}; // how its steps ended
    bool m_bRunEndPending = false;              // from a scan's start to timer 999
    BoostCleanResult m_clean[kModuleCount];     // of the running or last clean
    bool m_bNothingToClean = false;             // that clean ended at once: no registry entries

private:
    CMainModuleWindows& m_modules;
    HANDLE m_hWorker = nullptr;
};
