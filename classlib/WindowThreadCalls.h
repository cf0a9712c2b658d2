// CWindowThreadCalls: the one way a worker hands work to the thread of the
// windows. Calls posted from any thread run on the thread that made the
// object, one after the other in the order they were posted, from whatever
// message loop that thread runs (its own, a modal dialog's, a message box's).
// A message-only window of the object carries them; it wakes the loop once
// per batch of calls, so a worker that posts many texts queues one message.
//
// The object must outlive every thread that posts to it: the owner ends (or
// waits for) its workers before it goes. Calls still queued then are dropped
// without running.
#pragma once
#include "classlib/Types.h"
#include <deque>
#include <functional>
#include <mutex>

class CWindowThreadCalls {
public:
    // On the thread of the windows.
    CWindowThreadCalls();
    ~CWindowThreadCalls();
    CWindowThreadCalls(const CWindowThreadCalls&) = delete;
    CWindowThreadCalls& operator=(const CWindowThreadCalls&) = delete;

    // Queues call for the window thread; false when it cannot be delivered
    // (the carrier window could not be made). Called on the window thread
    // itself, the call still waits for the message loop: the caller's frame
    // is never re-entered.
    bool Post(std::function<void()> call);

    // Runs the calls queued so far now; on the window thread only.
    void RunQueued();

    DWORD ThreadId() const { return m_threadId; }

private:
    static LRESULT CALLBACK CarrierProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_carrier = nullptr;
    DWORD m_threadId;
    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;
    bool m_bWakePosted = false;
};
