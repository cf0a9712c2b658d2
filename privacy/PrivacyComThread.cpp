#include "privacy/PrivacyComThread.h"
#include "app/state/ProgramState.h"
#include <objbase.h>
#include <memory>

CPrivacyComThread::CPrivacyComThread()
{
    m_wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    m_thread = ::CreateThread(nullptr, 0, &CPrivacyComThread::ThreadMain, this, 0, &m_threadId);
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

DWORD WINAPI CPrivacyComThread::ThreadMain(LPVOID self)
{
    ::CoInitialize(nullptr);
    static_cast<CPrivacyComThread*>(self)->Loop();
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
            job();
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
    auto done = std::shared_ptr<void>(::CreateEventW(nullptr, TRUE, FALSE, nullptr), ::CloseHandle);
    HANDLE doneEvent = done.get();
    Post([&job, done] {
        job();
        ::SetEvent(done.get());
    });
    while (::MsgWaitForMultipleObjects(1, &doneEvent, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        DoEvents();
}
