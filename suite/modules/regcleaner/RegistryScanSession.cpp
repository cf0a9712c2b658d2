#include "suite/modules/regcleaner/RegistryScanSession.h"
#include "classlib/Thread.h"
#include <cstring>

namespace suite::regcleaner {

bool CRegistryScanSession::BeginScan(const uint8_t mask[3], StartListener started)
{
    Join();
    m_stop.Clear();
    {
        std::lock_guard<std::mutex> hold(m_order);
        m_scanSent = false;
    }
    m_request = RCPipeRecord{};
    m_request.code = kStartRegistryScan;
    std::memcpy(m_request.categoryMask, mask, 3);
    m_started = std::move(started);
    m_thread = AfxBeginOwnedThread(&CRegistryScanSession::SendScan, this);
    return m_thread != nullptr;
}

UINT CRegistryScanSession::SendScan(LPVOID parameter)
{
    auto* session = static_cast<CRegistryScanSession*>(parameter);
    Start outcome;
    {
        std::lock_guard<std::mutex> hold(session->m_order);
        if (session->m_stop.IsRequested()) {
            outcome = Start::StoppedFirst;
        } else {
            session->m_scanSent = session->m_send(session->m_request);
            outcome = session->m_scanSent ? Start::Sent : Start::NotDelivered;
        }
    }
    if (session->m_started)
        session->m_started(outcome);
    return 0;
}

CRegistryScanSession::Stop CRegistryScanSession::RequestStop()
{
    std::lock_guard<std::mutex> hold(m_order);
    m_stop.Request();
    if (!m_scanSent)
        return Stop::NothingSent;
    RCPipeRecord stop{};
    stop.code = kStopRegistryScan;
    return m_send(stop) ? Stop::Sent : Stop::NotDelivered;
}

void CRegistryScanSession::Join()
{
    if (!m_thread)
        return;
    ::WaitForSingleObject(m_thread, INFINITE);
    ::CloseHandle(m_thread);
    m_thread = nullptr;
}

} // namespace suite::regcleaner
