// CPrivacyComThread: the one thread, in a single-threaded COM apartment, on
// which a privacy cleaner object creates, calls and releases its cleaning
// servers. Every thread that uses the servers (the main thread, the scan and
// clean threads) hands its work to it, so each call reaches a server through
// a pointer made in the calling apartment, and the servers' events arrive on
// this thread. Jobs run one at a time, in the order given.
#pragma once
#include "classlib/Types.h"
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

class CPrivacyComThread {
public:
    // Starts the thread and initialises COM on it.
    CPrivacyComThread();
    // Runs the jobs still queued, closes COM for the thread and ends it.
    ~CPrivacyComThread();
    CPrivacyComThread(const CPrivacyComThread&) = delete;
    CPrivacyComThread& operator=(const CPrivacyComThread&) = delete;

    // Runs job on the thread and waits for it, pumping the caller's messages
    // meanwhile (a job may send to the caller's windows). On the thread itself
    // the job runs at once.
    void Run(const std::function<void()>& job);
    // Queues job and returns at once.
    void Post(std::function<void()> job);

    bool IsCurrentThread() const { return ::GetCurrentThreadId() == m_threadId; }

private:
    static UINT ThreadMain(LPVOID self);
    void Loop();

    std::mutex m_lock;
    std::deque<std::function<void()>> m_jobs;
    bool m_ending = false;
    HANDLE m_wake = nullptr;     // auto-reset: a job was queued or the end asked
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
};
