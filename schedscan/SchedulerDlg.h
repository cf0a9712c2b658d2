// CKelSchScannerDlg: the scheduled scanner's window (dialog 102). It starts
// the jobs that are switched on, each on a worker of its own, shows their
// state and offers their reports; it closes only by its close button.
//
// Workers and the event pipe's listener threads never touch a control: they
// post what the window shows to its thread (CWindowThreadCalls).
#pragma once
#include "classlib/Controls.h"
#include "classlib/Dialog.h"
#include "classlib/WindowThreadCalls.h"
#include "controls/PictureExLogo.h"
#include "schedscan/RequestQueue.h"
#include "schedscan/ScanReports.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/PipeRecords.h"
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace suite::privacy {
class CPrivacyCleaningServers;
}

namespace schedscan {

class CKelSchScannerApp;
class CPrivacyReportRows;

class CKelSchScannerDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CKelSchScannerDlg(CKelSchScannerApp& app);
    ~CKelSchScannerDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // A record of the event pipe, on a listener thread.
    void OnScannerRecord(const BYTE* record);

    // The jobs' ends and the buttons: the view buttons of the ended jobs,
    // Stop while any job runs, the end status once every job has ended.
    void EnableDisableViewButtons();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    enum Job { kAntivirus, kRegistry, kPrivacy, kRam, kJobCount };

    void StartShceduleScan();
    void JobEnded(Job job);
    void OnPaint();
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    LRESULT OnNcHitTest(CPoint point);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM) { return LRESULT(m_icon); }
    void OnCloseClicked();
    void OnBnClickedBtnCancel();
    void OnBnClickedBtnViewRCLog();
    void OnBnClickedBtnPrivacyGuard();
    void LoadGifImages();
    void LayoutControls(CDC* dc);
    void SetUpLook();
    // Runs body on a worker of the window's, joined when the window closes.
    void StartWorker(void (CKelSchScannerDlg::*body)());
    // On the job's worker: until running goes false (its end record) or the
    // window closes; when its peer has sent nothing it awaits for the silence
    // time-out, unanswered() ends the job as failed.
    void WaitForAnswers(Job job, const std::atomic<bool>& running, const std::function<void()>& unanswered);
    // On the window's thread, later.
    void OnWindowThread(std::function<void()> call);
    void ShowText(int id, const std::wstring& text);
    void Animate(CPictureExLogo& picture, bool run);

    // The registry job (SchedulerRegistryJob.cpp).
    void StartRCScanThread();
    void SendMessageToUI(const suite::RCPipeRecord& entry);
    void OnScanProgress(int code);
    void UpdateScanStatus();
    void OnRegistryScanFinished();
    void OnRegistryScanUnanswered();
    void SendStopRequest();
    // A request with this run's event pipe named in it.
    std::vector<uint8_t> RequestEnvelope(const void* record, size_t size) const;

    // The privacy run (SchedulerPrivacyJob.cpp): true when it ran to its end.
    void StartPrivacyGuard();
    bool ExecuteErase(DWORD mask);
    bool RunPrivacyServers(DWORD mask, suite::privacy::CPrivacyCleaningServers& servers, CPrivacyReportRows& rows);

    // The antivirus job (SchedulerAntivirusJob.cpp).
    void StartAntivirusScan();
    void ShowStatusRecord(suite::ThreatRecord& event);
    void ShowScannedData(suite::ThreatRecord& event);
    void OnAntivirusScanFinished();
    void OnAntivirusScanUnanswered();

    // The RAM job (SchedulerRamJob.cpp).
    void StartOptimizingRam();
    void OptimizeRamWorker();

    CKelSchScannerApp& m_app;
    CScanReports m_reports;
    CWindowThreadCalls m_calls;
    std::unique_ptr<suite::CLoomwatchDlgBitmaps> m_painter;
    HICON m_icon = nullptr;
    HBRUSH m_whiteBrush = nullptr;

    suite::CColorStatic m_title, m_labelRegistry, m_labelPrivacy, m_labelRam;
    CPictureExLogo m_activityRegistry, m_activityPrivacy, m_activityRam;
    suite::CxSkinButton m_closeButton, m_stopButton, m_viewRegistry, m_viewPrivacy, m_viewRam;

    // Set when a job has ended; one that is not scheduled, or has nothing
    // chosen, has ended before it began.
    std::atomic<bool> m_done[kJobCount] = {};
    std::atomic<bool> m_stopRequested{false};
    // Set when the window closes: the workers' waits end.
    HANDLE m_closing = nullptr;
    static constexpr int kDroppedRecordsLogged = 20;
    std::atomic<int> m_droppedRecords{0};
    // When each job's peer last answered (GetTickCount).
    std::atomic<DWORD> m_lastAnswer[kJobCount] = {};
    std::mutex m_workerLock;
    std::vector<std::thread> m_workers;

    // The registry job's state: the listener thread of its events changes it.
    std::atomic<bool> m_autoFix{false};
    std::atomic<bool> m_registryScanRunning{false};
    std::atomic<bool> m_antivirusRunning{false};
    std::vector<int> m_chosenCategories;
    // The removals the listener asks for go out on a thread of their own; the
    // listener reaches the queue through its token, so a record that comes
    // after the close sends nothing.
    std::unique_ptr<CRequestQueue> m_fixRequests;
    COwnerToken<CRequestQueue> m_fixToken;
    int m_entryCount = 0;
    int m_currentCategory = -1;
    DWORD m_ramAmount = 0;
};

} // namespace schedscan
