#include "schedscan/RequestQueue.h"
#include "classlib/Thread.h"

namespace schedscan {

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
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
}

void CRequestQueue::Post(std::vector<uint8_t> envelope)
{
    if (!m_thread) {
        m_send(envelope);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_pending.push_back(std::move(envelope));
    }
    m_wake.notify_all();
}

void CRequestQueue::Discard()
{
    m_token.Revoke();
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.clear();
}

bool CRequestQueue::PostTo(const COwnerToken<CRequestQueue>& token, std::vector<uint8_t> envelope)
{
    return token.Use([&](CRequestQueue& queue) { queue.Post(std::move(envelope)); });
}

void CRequestQueue::Run()
{
    for (;;) {
        std::vector<uint8_t> next;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return m_ending || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            next = std::move(m_pending.front());
            m_pending.pop_front();
        }
        m_send(next);
    }
}

} // namespace schedscan
