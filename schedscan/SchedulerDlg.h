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
#include "foundation/handles/KernelHandle.h"
#include "foundation/state/StopToken.h"
#include "schedscan/ScheduledAntivirusRun.h"
#include "schedscan/ScheduledPrivacyRun.h"
#include "schedscan/ScheduledRamRun.h"
#include "schedscan/ScheduledRegistryRun.h"
#include "schedscan/SchedScanIds.h"
#include "schedscan/ScanReports.h"
#include "suite/controls/ColorStatic.h"
#include "suite/controls/LoomwatchDlgBitmaps.h"
#include "suite/controls/xSkinButton.h"
#include "suite/foundation/PipeRecords.h"
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>


namespace schedscan {

class CKelSchScannerApp;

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
    void StartWorker(std::function<void()> body);
    // Under m_workerLock: waits for every worker to end.
    void JoinWorkers();
    // The window closes: the jobs' waits end.
    void CloseRuns();
    // On the window's thread, later.
    void OnWindowThread(std::function<void()> call);
    void ShowText(int id, const std::wstring& text);
    void Animate(CPictureExLogo& picture, bool run);

    // A job's status line: a read-only edit of the window, set on its thread.
    class CStatusLine : public IRunProgressSink {
    public:
        CStatusLine(CKelSchScannerDlg& window, int id) : m_window(window), m_id(id) {}
        void ShowRunText(RunLine, const CString& text) override { m_window.ShowText(m_id, text.GetString()); }

    private:
        CKelSchScannerDlg& m_window;
        int m_id;
    };


    // The RAM job: its amount read, its worker started.
    void StartOptimizingRam();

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
    CStopToken m_stop;
    static constexpr int kDroppedRecordsLogged = 20;
    std::atomic<int> m_droppedRecords{0};
    std::mutex m_workerLock;
    std::vector<KernelHandle> m_workers;

    // The registry job, windowless; its status line is 1034.
    CStatusLine m_registryStatus{*this, IDC_STATUS_REGISTRY};
    std::unique_ptr<CScheduledRegistryRun> m_registryRun;
    // The antivirus job, windowless.
    std::unique_ptr<CScheduledAntivirusRun> m_antivirusRun;
    // The privacy job, windowless; its status line is 1033.
    CStatusLine m_privacyStatus{*this, IDC_STATUS_PRIVACY};
    std::unique_ptr<CScheduledPrivacyRun> m_privacyRun;
    // The RAM job, windowless; its status line is 1035.
    CStatusLine m_ramStatus{*this, IDC_STATUS_RAM};
    std::unique_ptr<CScheduledRamRun> m_ramRun;
};

} // namespace schedscan
