// Requests sent in order by a thread of their own, so that the listener of
// the scanner's events never waits on the request pipe: the scanner may be
// writing the next event to it while it reads a request.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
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

private:
    void Run();

    Sender m_send;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::vector<uint8_t>> m_pending;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace schedscan
