// Requests sent in order by a thread of their own, so that the listener of
// the scanner's events never waits on the request pipe: the scanner may be
// writing the next event to it while it reads a request.
//
// Each request is settled once: sent, not delivered, or dropped (by Discard,
// or posted after it); its owner hears which and can wait until every request
// it posted is settled.
//
// The listener posts through the queue's token: once the queue is gone (its
// owner closed) a post is dropped, never a use of freed memory.
#pragma once
#include "classlib/OwnerToken.h"
#include "foundation/handles/KernelHandle.h"
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <windows.h>
#include <vector>

namespace schedscan {

enum class RequestOutcome { Sent, NotDelivered, Dropped };

class CRequestQueue {
public:
    using Sender = std::function<bool(const std::vector<uint8_t>& envelope)>;
    // Told once, on the queue's thread or on the thread that dropped the request.
    using Settled = std::function<void(RequestOutcome)>;
    explicit CRequestQueue(Sender send);
    // Sends what was queued, then ends its thread.
    ~CRequestQueue();
    CRequestQueue(const CRequestQueue&) = delete;
    CRequestQueue& operator=(const CRequestQueue&) = delete;

    void Post(std::vector<uint8_t> envelope, Settled settled);
    // Stop: what is not sent yet is dropped, and later posts are refused.
    void Discard();
    // Until every request posted so far is settled (a Discard ends the wait
    // once the request being sent, if any, is).
    void WaitUntilSettled();

    COwnerToken<CRequestQueue> Token() const { return m_token; }
    // Post through a token: once the queue is gone or discarded, nothing is
    // sent and the request is settled as dropped at once.
    static void PostTo(const COwnerToken<CRequestQueue>& token, std::vector<uint8_t> envelope, Settled settled);

private:
    struct Request {
        std::vector<uint8_t> envelope;
        Settled settled;
    };
    static UINT Main(LPVOID queue);
    void Run();
    void Send(Request& request);
    // Under no lock: the request's owner hears, then the waits see it settled.
    void Settle(Request& request, RequestOutcome outcome);

    Sender m_send;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_settledWake;
    std::deque<Request> m_pending;
    size_t m_unsettled = 0;
    bool m_ending = false;
    KernelHandle m_thread;
    COwnerToken<CRequestQueue> m_token{this};
};

} // namespace schedscan
