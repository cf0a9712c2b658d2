// Requests sent in order by a thread of their own, so that the listener of
// the scanner's events never waits on the request pipe: the scanner may be
// writing the next event to it while it reads a request.
//
// The listener posts through the queue's token: once the queue is gone (its
// owner closed) a post is dropped, never a use of freed memory.
#pragma once
#include "classlib/OwnerToken.h"
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <windows.h>
#include <vector>

namespace schedscan {

class CRequestQueue {
public:
    using Sender = std::function<bool(const std::vector<uint8_t>& envelope)>;
    explicit CRequestQueue(Sender send);
    // Sends what was queued, then ends its thread.
    ~CRequestQueue();
    CRequestQueue(const CRequestQueue&) = delete;
    CRequestQueue& operator=(const CRequestQueue&) = delete;

    void Post(std::vector<uint8_t> envelope);
    // Stop: what is not sent yet is dropped, and later posts are refused.
    void Discard();

    COwnerToken<CRequestQueue> Token() const { return m_token; }
    // Post through a token: false, and nothing sent, once the queue is gone.
    static bool PostTo(const COwnerToken<CRequestQueue>& token, std::vector<uint8_t> envelope);

private:
    static UINT Main(LPVOID queue);
    void Run();

    Sender m_send;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::vector<uint8_t>> m_pending;
    bool m_ending = false;
    HANDLE m_thread = nullptr;
    COwnerToken<CRequestQueue> m_token{this};
};

} // namespace schedscan
