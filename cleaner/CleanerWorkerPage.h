// CCleanerWorkerPage: a registry cleaner page whose work runs on a worker
// thread (the registry backup, the hive defragmenter). StartWorker starts the
// worker (AfxBeginOwnedThread) and the page's 10 ms progress timer; while the
// worker runs, each tick calls OnWorkerTick; the first tick after it has
// ended waits for it and calls OnWorkerDone, on the window's thread. A worker
// that could not start ends the run the same way, with DoWork not run.
#pragma once
#include "cleaner/CleanerPage.h"
#include <atomic>

class CCleanerWorkerPage : public CCleanerPage {
    DECLARE_DYNAMIC(CCleanerWorkerPage)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT_PTR kProgressTimer = 9999;

    // The worker is under way.
    bool IsRunning() const { return m_bRunning.load(); }
    // A run under way or not yet finished on the window's thread.
    bool IsBusy() const { return m_bRunning.load() || m_hWorker != nullptr; }

    // A failure's message with its reason, as the user reads it: the message
    // alone when there is no reason; otherwise one line break less before it,
    // then the reason as a sentence on a line of its own.
    static CString WithReason(const CString& alone, const CString& reason);

protected:
    // workerSite names the worker in its guard's log line.
    CCleanerWorkerPage(UINT templateId, CWnd* parent, LPCWSTR workerSite);
    // A subclass whose DoWork reads its own members waits first (WaitForWorker).
    ~CCleanerWorkerPage() override;

    // Starts the progress timer and the worker; false when the worker could not start.
    bool StartWorker();
    // Waits for the worker and closes its handle; nothing when there is none.
    void WaitForWorker();

    // On the worker, 200 ms after it started.
    virtual void DoWork() = 0;
    // On the window's thread: a tick while the worker runs; then its end.
    virtual void OnWorkerTick() {}
    virtual void OnWorkerDone() = 0;

    void OnTimer(UINT_PTR id);

private:
    static UINT WorkerEntry(LPVOID page);

    LPCWSTR m_workerSite;
    HANDLE m_hWorker = nullptr;
    std::atomic<bool> m_bRunning{false};
};
