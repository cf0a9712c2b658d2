#include "privacy/PrivacyComThread.h"
#include "foundation/state/ProgramState.h"
#include "classlib/HandleMap.h"
#include "classlib/Thread.h"
#include "foundation/logs/Guard.h"
#include <objbase.h>
#include <memory>

CPrivacyComThread::CPrivacyComThread()
{
    m_wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_thread = AfxBeginOwnedThread(&CPrivacyComThread::ThreadMain, this, THREAD_PRIORITY_NORMAL, &m_threadId);
}

CPrivacyComThread::~CPrivacyComThread()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ending = true;
    }
    ::SetEvent(m_wake);
    if (m_thread) {
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
    }
    ::CloseHandle(m_wake);
}

UINT CPrivacyComThread::ThreadMain(LPVOID self)
{
    ::CoInitialize(nullptr);
    Guarded({L"CPrivacyComThread::ThreadMain"}, [&] { static_cast<CPrivacyComThread*>(self)->Loop(); });
    ::CoUninitialize();
    return 0;
}

void CPrivacyComThread::Loop()
{
    for (;;) {
        std::function<void()> job;
        bool ending = false;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (!m_jobs.empty()) {
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            } else {
                ending = m_ending;
            }
        }
        if (job) {
            // One job's exception ends that job, not the thread.
            Guarded({L"CPrivacyComThread::Loop"}, [&] { job(); });
            // Between jobs the thread is idle: its temporary window objects go.
            AfxDeleteTempMaps();
            continue;
        }
        if (ending)
            return;
        // An apartment thread keeps pumping: COM's own window lives on it.
        if (::MsgWaitForMultipleObjects(1, &m_wake, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
            DoEvents();
    }
}

void CPrivacyComThread::Post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_jobs.push_back(std::move(job));
    }
    ::SetEvent(m_wake);
}

void CPrivacyComThread::Run(const std::function<void()>& job)
{
    if (IsCurrentThread() || !m_thread) {
        job();
        return;
    }
    // The queued job owns its copy of job and its end: whatever the wait
    // does, Run returns only once the job has run, and nothing it holds
    // belongs to Run's frame.
    struct Pending {
        std::function<void()> job;
        std::atomic<bool> done{false};
        HANDLE doneEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ~Pending()
        {
            if (doneEvent)
                ::CloseHandle(doneEvent);
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->job = job;
    Post([pending] {
        Guarded({L"CPrivacyComThread::Run"}, [&] { pending->job(); });
        pending->done = true;
        if (pending->doneEvent)
            ::SetEvent(pending->doneEvent);
    });
    while (!pending->done) {
        // Without an event (or a failed wait) the caller looks again every 10 ms.
        const DWORD count = pending->doneEvent ? 1 : 0;
        const DWORD woke = ::MsgWaitForMultipleObjects(count, &pending->doneEvent, FALSE, count ? INFINITE : 10,
                                                       QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 + count)
            DoEvents();
        else if (woke == WAIT_FAILED)
            ::Sleep(10);
    }
}
