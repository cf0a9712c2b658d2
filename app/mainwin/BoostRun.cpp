// The boost run's objects and its start: the modules and pictures the window
// makes at its start, the Scan button and the schedule's start, Stop's part
// in the modules.
#include "app/mainwin/BoostRun.h"
#include "app/VantorelApp.h"
#include "app/mainwin/MainWindowControls.h"
#include "foundation/state/ProgramState.h"
#include "cleaner/FoundEntries.h"
#include "controls/MessageBox.h"
#include "foundation/logs/Guard.h"
#include "foundation/logs/Log.h"
#include "foundation/sysinfo/ProductKeys.h"
#include "privacy/PrivacyRecord.h"

namespace {

// A GIF resource of the program into a picture control of the window,
// decoded when the picture is first shown.
void LoadPicture(CPictureExLogo& picture, CVantorelDlg& window, int id, UINT resource)
{
    // The GIF is assigned only when the control was found in the window.
    if (picture.SubclassDlgItem(id, &window))
        picture.LoadWhenShown(resource, L"GIF");
}

} // namespace

// The pictures attach to existing controls, so the boost page's controls must be made in the
// window before this object is.
CBoostRun::CBoostRun(CMainModuleWindows& modules, CVantorelDlg& window) : m_modules(modules)
{
    for (int m = 0; m < kModuleCount; ++m) {
        LoadPicture(m_progress[m], window, kModules[m].progress, IDR_BOOST_PROGRESS);
        LoadPicture(m_done[m], window, kModules[m].done, IDR_BOOST_DONE);
        LoadPicture(m_stopped[m], window, kModules[m].stopped, IDR_BOOST_STOPPED);
    }
    LoadPicture(m_scanAnimation, window, IDC_SCAN_ANIMATION, IDR_BOOST_SCANNING);
    LoadPicture(m_cleanAnimation, window, IDC_CLEAN_ANIMATION, IDR_BOOST_CLEANING);
}

CBoostRun::~CBoostRun()
{
    FreePrivacyRecords();
    FreeFoundEntries();
    // Closing the handle neither stops the worker nor waits for it.
    if (m_hWorker)
        ::CloseHandle(m_hWorker);
}

// The old handle is closed only after the new thread exists, so a failed start leaves m_hWorker as
// it was. The last worker is not checked here; BeginBoostRun does that before calling.
bool CBoostRun::StartWorker(AFX_THREADPROC proc, LPVOID param, int priority)
{
    // Without a handle to wait on, the worker does not run at all.
    HANDLE handle = AfxBeginOwnedThread(proc, param, priority);
    if (!handle)
        return false;
    if (m_hWorker)
        ::CloseHandle(m_hWorker);
    m_hWorker = handle;
    return true;
}

bool CBoostRun::IsWorkerRunning() const
{
    // A wait of 0 only asks for the state: a thread's handle is signalled once the thread has
    // ended, so a timeout means it still runs. The handle is kept after the end for this purpose.
    return m_hWorker && ::WaitForSingleObject(m_hWorker, 0) == WAIT_TIMEOUT;
}

void CVantorelDlg::InitBoostRun()
{
    // The pointer is assigned only after the constructor has finished. If that throws, it stays
    // null, a case the functions below test for.
    Guarded({L"CVantorelDlg::InitBoostRun"}, [&] { m_pBoostRun = std::make_unique<CBoostRun>(ModuleWindows(), *this); });
}

void CVantorelDlg::StartBoostScan()
{
    // Checked before the choice is read, so that a click during a run's end shows no message box.
    // BeginBoostRun checks again for itself.
    if (!m_pBoostRun || IsWorkerRunning() || IsBoostRunEndPending()) {
        AddLogEntry(L"Scan ignored: the last run or clean has not ended yet");
        return;
    }
    m_bCleanIdle = 1;
    const BoostRunRequest request = ReadBoostRequest(CSTR_PRODUCT_KEY, BoostRunOrigin::Manual);
    bool anyChosen = false;
    for (bool chosen : request.modules)
        anyChosen = anyChosen || chosen;
    // Reached only when the Settings key exists with every module off or missing, since without
    // the key all four are chosen. The window has not been switched to a run yet, so returning is
    // enough.
    if (!anyChosen) {
        CMessageBox box(this);
        box.m_strMessage = L"\n\n\n\n\n Please select atleast one option to scan!";
        box.DoModal();
        return;
    }
    BeginBoostRun(request, THREAD_PRIORITY_LOWEST);
}

void CVantorelDlg::BeginBoostRun(const BoostRunRequest& request, int priority)
{
    // A run has ended only once timer 999 has restored the window: a new one
    // before that would have its buttons and timers reset under it.
    if (!m_pBoostRun || IsWorkerRunning() || IsBoostRunEndPending()) {
        AddLogEntry(L"Boost run not started: the last run or clean has not ended yet");
        return;
    }
    CBoostRun& run = *m_pBoostRun;
    run.m_request = request;
    // Clears the last run's outcomes, so a step this run does not reach is not taken for done.
    for (BoostStepResult& step : run.m_steps)
        step = BoostStepResult::NotRun;
    ShowRunAnimation(IDC_SCAN_ANIMATION, true);
    HideHomePageControls();
    m_bNoScanYet = 0;
    m_bScanIdle = 0;
    if (m_bBoostShown != 1)
        ShowBoostControls();
    m_bBoostShown = 1;
    // The last run's findings can go because the check at the top has made sure that no worker is
    // running.
    FreePrivacyRecords();
    FreeFoundEntries();
    run.Privacy().SetRecoveredSpace(0);
    m_btnStop.EnableWindow(TRUE);
    m_btnStop.ShowWindow(SW_SHOW);
    m_btnScan.ShowWindow(SW_HIDE);
    m_btnClean.ShowWindow(SW_HIDE);
    // The Scan button has just been hidden and may have had the focus, so it moves to Stop.
    GotoDlgCtrl(&m_btnStop);
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED);
    m_runLabel.ShowWindow(SW_HIDE);
    // The stop flags have to be cleared before the worker starts; one left from the last run could
    // stop this one at once.
    g_bStopScan = 0;
    run.Registry().ClearStop();
    run.Privacy().ClearStop();
    run.Internet().ClearStop();
    run.Ram().ClearStop();
    EnableControls(false);
    // Stays set until EndBoostScan and keeps new runs out even after the thread itself has ended.
    run.m_bRunEndPending = true;
    if (!run.StartWorker(&CVantorelDlg::BoostScanThread, this, priority)) {
        AddLogEntry(L"The boost run's thread could not be started");
        // The window is already switched to a run, so a failed start goes through the same run-end
        // timer to be restored. The pending flag stays set until then.
        SetTimer(kRunEndTimer, 10, nullptr);
        return;
    }
    // The handle still belongs to CBoostRun, which closes it at the next start or when destroyed.
    SetWorker(run.Worker());
}

// All four are asked, not just the running one, so the request also reaches modules whose step is
// still to come. BeginBoostRun takes the requests back.
void CVantorelDlg::StopBoostModules()
{
    if (!m_pBoostRun)
        return;
    m_pBoostRun->Registry().RequestStop();
    m_pBoostRun->Privacy().RequestStop();
    m_pBoostRun->Internet().RequestStop();
    m_pBoostRun->Ram().RequestStop();
}

void CVantorelDlg::ShowStopping()
{
    if (!m_pBoostRun)
        return;
    const int module = m_pBoostRun->m_runningStep;
    // A step number outside 0 to 3 has no row, and the range check keeps it from indexing m_rows.
    if (module >= 0 && module < kModuleCount)
        m_boostPage.m_rows[module].result.SetWindowText(L"Stopping...");
}

// From here on StartBoostScan and BeginBoostRun accept a new run, provided the worker has ended
// too, so the window should be restored by the time this is called.
void CVantorelDlg::EndBoostScan()
{
    if (m_pBoostRun)
        m_pBoostRun->m_bRunEndPending = false;
    m_bScanIdle = 1;
}

bool CVantorelDlg::IsBoostRunEndPending() const
{
    return m_pBoostRun && m_pBoostRun->m_bRunEndPending;
}

void CVantorelDlg::OnMemoryTimer()
{
    if (m_pBoostRun)
        m_pBoostRun->Ram().RecordRAMStatus();
}

// Any ID other than IDC_CLEAN_ANIMATION selects the scan animation.
void CVantorelDlg::ShowRunAnimation(int pictureId, bool running)
{
    if (!m_pBoostRun)
        return;
    CPictureExLogo& picture =
        pictureId == IDC_CLEAN_ANIMATION ? m_pBoostRun->m_cleanAnimation : m_pBoostRun->m_scanAnimation;
    if (running) {
        picture.Draw();
        ShowControls({&picture}, SW_SHOW);
    } else {
        picture.Stop();
        ShowControls({&picture}, SW_HIDE);
    }
}
