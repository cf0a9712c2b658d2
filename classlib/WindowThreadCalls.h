// CWindowThreadCalls: the one way a worker hands work to the thread of the
// windows. Calls posted from any thread run on the thread that made the
// object, one after the other in the order they were posted, from whatever
// message loop that thread runs (its own, a modal dialog's, a message box's).
// A message-only window of the object carries them; it wakes the loop once
// per batch of calls, so a worker that posts many texts queues one message.
//
// A thread that may outlive the object posts through its token (Token(),
// PostTo): once the object is gone such a post is dropped. A thread that
// posts through the object itself must end before it goes. Calls still
// queued when it goes are dropped without running.
#pragma once
#include "classlib/OwnerToken.h"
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

    // A copy for a thread that may post after the object is gone.
    COwnerToken<CWindowThreadCalls> Token() const { return m_token; }
    // Post through a token: false, and the call dropped, once the object is gone.
    static bool PostTo(const COwnerToken<CWindowThreadCalls>& token, std::function<void()> call);

private:
    static LRESULT CALLBACK CarrierProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_carrier = nullptr;
    DWORD m_threadId;
    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;
    bool m_bWakePosted = false;
    COwnerToken<CWindowThreadCalls> m_token{this};
};
