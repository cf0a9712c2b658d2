// CPrivacyRun: the privacy module's run, without a window: one privacy scan
// or clean (from checkDel) over its cleaning servers, and the recycle-bin
// hot key's erase. The main window keeps one for its boost run and its hot
// key; the privacy cleaner window only stores the options a run reads.
//
// The object owns its cleaning servers, made in its constructor on a COM
// thread of its own (PrivacyComThread.h); every call on them, a run's or the
// hot key's, is handed to that thread, so the servers are used only in the
// apartment that made them and a hot-key erase never overlaps a run. Its
// status line goes to a sink; a stop asked from any thread ends the run at
// its next check.
//
// Source files: PrivacyRunDriver.cpp (the servers' life, the run, the hot
// key), PrivacyBackEnd.cpp (the stored masks handed to the servers).
#pragma once
#include "classlib/String.h"
#include "foundation/state/RunProgressSink.h"
#include "foundation/state/StopToken.h"
#include "privacy/CleaningServer.h"
#include "privacy/PrivacySettings.h"
#include <atomic>
#include <memory>

class CEventHandler;
class CPrivacyComThread;

class CPrivacyRun {
public:
    // The servers of one object, in the order they are created.
    enum Server { kCoordinator, kWindows, kStartMenu, kMessenger, kInternetExplorer, kNetscape, kOpera, kChrome,
                  kFirefox, kServerCount };

    // sink: where the status line goes (not owned; null: nowhere).
    explicit CPrivacyRun(IRunProgressSink* sink = nullptr);
    ~CPrivacyRun();
    CPrivacyRun(const CPrivacyRun&) = delete;
    CPrivacyRun& operator=(const CPrivacyRun&) = delete;

    // One privacy run (scan or clean, from checkDel); TRUE when it ran to its end.
    BOOL ExecutePrivacyOptions();
    // Creates the servers and connects the event sink (on the COM thread);
    // TRUE when all nine exist.
    BOOL InitTracewipe();
    void CloseConnection();
    // The recycle-bin hot key: empties the bin in delete mode, then puts the
    // mode of the last run back; ignored while a run is under way. Returns 1.
    LRESULT HandleRecycleHotKey(WPARAM, LPARAM);

    // From any thread: the run under way ends at its next check. Clear
    // before the next run.
    void RequestStop() { m_stop.Request(); }
    void ClearStop() { m_stop.Clear(); }
    bool IsStopRequested() const { return m_stop.IsRequested(); }
    // The run's status line (the run's and its event sink's texts).
    void ShowStatus(const CString& text);

    // The masks from the registry, then handed bit by bit to the servers.
    void ReadPrivacySettings();
    BOOL SetWindowsSettingsInBackEnd();
    BOOL SetStartMenuSettingsInBackEnd();
    BOOL SetMessangerSettingsInBackEnd();
    BOOL SetBrowserSettingsInBackEnd();
    // Hands every Netscape profile folder (one holding "prefs.js") under folder
    // to the Netscape server; TRUE when one was found directly in folder.
    BOOL SetNetScapeProfilePath(const CString& folder);

    // Space recovered by the runs since the main window last reset it, in MB.
    float RecoveredSpace() const { return m_fRecoveredMB; }
    void SetRecoveredSpace(float megabytes) { m_fRecoveredMB = megabytes; }
    void AddRecoveredSpace(float megabytes) { m_fRecoveredMB = m_fRecoveredMB + megabytes; }

    // The coordinator, for the event sink (null when it could not be made).
    IUnknown* Coordinator() const { return m_servers[kCoordinator]; }
    IUnknown* ServerAt(Server server) const { return m_servers[server]; }
    const CString& RunReportPath() const { return m_strRunReportPath; }
    DWORD Mask(PrivacyMask mask) const { return m_masks[mask]; }

private:
    BOOL RunOnServerThread();
    void ReportRun();
    void SetDeleteMode(bool deleteMode);
    void SetOptions(IUnknown* server, DWORD mask, const int (*rows)[2], int rowCount);
    void ReleaseServers();

    IRunProgressSink* m_pSink;
    CStopToken m_stop;
    std::unique_ptr<CPrivacyComThread> m_comThread;
    IUnknown* m_servers[kServerCount] = {};
    CEventHandler* m_pEventHandler = nullptr;
    DWORD m_masks[kPrivacyMaskCount] = {};
    CString m_strNetscapeProfilePath;
    CString m_strRunReportPath;
    bool m_bDeleteMode = true;          // the coordinator's mode, as last given
    std::atomic<int> m_nBusy{0};        // runs and erases given to the COM thread
    std::atomic<float> m_fRecoveredMB{0};
};
