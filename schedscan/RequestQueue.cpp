/*
 * Sends posted requests one after another on a worker thread and tells each request's callback how
 * it ended. Post queues under m_lock and wakes Run, which takes the oldest request and sends it
 * with the lock released. m_unsettled counts a request from Post until its callback has returned,
 * and WaitUntilSettled waits for that count to reach zero.
 */
#include "schedscan/RequestQueue.h"
#include "classlib/Thread.h"

namespace schedscan {

// The thread may run before the constructor ends. m_thread is therefore declared after the lock,
// the queue and the flag that Run uses, so that they already exist.
CRequestQueue::CRequestQueue(Sender send) : m_send(std::move(send)), m_thread(AfxBeginOwnedThread(&Main, this))
{
    // Without its thread the queue sends each request as it is posted.
}

UINT CRequestQueue::Main(LPVOID queue)
{
    static_cast<CRequestQueue*>(queue)->Run();
    return 0;
}

CRequestQueue::~CRequestQueue()
{
    m_token.Revoke();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ending = true;
    }
    m_wake.notify_all();
    if (m_thread) {
        WaitForSingleObject(m_thread.Get(), INFINITE);
        m_thread.Close();
    }
}

void CRequestQueue::Post(std::vector<uint8_t> envelope, Settled settled)
{
    Request request{std::move(envelope), std::move(settled)};
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Counted under the same lock that queues it, so the worker cannot settle a request before
        // it is counted.
        ++m_unsettled;
        if (m_thread) {
            m_pending.push_back(std::move(request));
            m_wake.notify_all();
            return;
        }
    }
    // Outside the lock, because Settle locks m_lock again and std::mutex is not recursive.
    Send(request);
}

void CRequestQueue::Discard()
{
    m_token.Revoke();
    std::deque<Request> dropped;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Swapped out so that the callbacks run without the lock. A request already being sent is
        // no longer in m_pending and settles by itself.
        dropped.swap(m_pending);
    }
    for (Request& request : dropped)
        Settle(request, RequestOutcome::Dropped);
}

void CRequestQueue::WaitUntilSettled()
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_settledWake.wait(hold, [this] { return m_unsettled == 0; });
}

void CRequestQueue::PostTo(const COwnerToken<CRequestQueue>& token, std::vector<uint8_t> envelope, Settled settled)
{
    // The moves happen inside the lambda, so settled is still intact when the token refuses.
    if (!token.Use([&](CRequestQueue& queue) { queue.Post(std::move(envelope), std::move(settled)); }))
        settled(RequestOutcome::Dropped);
}

void CRequestQueue::Send(Request& request)
{
    Settle(request, m_send(request.envelope) ? RequestOutcome::Sent : RequestOutcome::NotDelivered);
}

void CRequestQueue::Settle(Request& request, RequestOutcome outcome)
{
    // The callback comes before the count drops, so whoever waits knows it has returned. A
    // callback must not call WaitUntilSettled, as its own request still counts.
    request.settled(outcome);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_unsettled;
    }
    m_settledWake.notify_all();
}

void CRequestQueue::Run()
{
    for (;;) {
        Request next;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return m_ending || !m_pending.empty(); });
            // Empty here means the queue is ending; requests still pending at that time are sent
            // first.
            if (m_pending.empty())
                return;
            next = std::move(m_pending.front());
            m_pending.pop_front();
        }
        Send(next);
    }
}

} // namespace schedscan
