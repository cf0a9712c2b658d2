// CRegistryScanSession: the start and the stop of a registry scan, without a
// window. Start hands the scan request (900) to the scanner on a thread of
// its own at once; Stop asks for the end. The two are ordered: a stop asked
// before the request went out keeps it from going out at all (the scan then
// never starts), and a stop asked while it goes out waits for it and then
// sends the stop request (901), so the scanner never gets a stop before the
// scan it stops. What the scanner reports during the scan reaches the page
// as it did before; the session only decides whether and when a scan began.
#pragma once
#include "foundation/state/StopToken.h"
#include "suite/foundation/PipeRecords.h"
#include <windows.h>
#include <cstdint>
#include <functional>
#include <mutex>

namespace suite::regcleaner {

class CRegistryScanSession {
public:
    // How a start ended: the request was delivered, it could not be
    // delivered, or a stop came first and it was never sent.
    enum class Start { Sent, NotDelivered, StoppedFirst };
    // What a stop did: told the scanner, could not tell it, or found no scan
    // request sent (none will be).
    enum class Stop { Sent, NotDelivered, NothingSent };

    // send hands one request record to the scanner (true when delivered).
    using Sender = std::function<bool(const RCPipeRecord&)>;
    // Called on the session's thread when the start has ended.
    using StartListener = std::function<void(Start)>;

    explicit CRegistryScanSession(Sender send) : m_send(std::move(send)) {}
    ~CRegistryScanSession() { Join(); }
    CRegistryScanSession(const CRegistryScanSession&) = delete;
    CRegistryScanSession& operator=(const CRegistryScanSession&) = delete;

    // Begins a scan of the mask's categories (a start still under way is
    // waited for first); false when no thread could be started, and then
    // nothing is sent.
    bool BeginScan(const uint8_t mask[3], StartListener started);
    // From any thread: stops the scan begun last.
    Stop RequestStop();
    bool IsStopRequested() const { return m_stop.IsRequested(); }
    // Waits until the start has ended.
    void Join();

private:
    static UINT SendScan(LPVOID session);

    Sender m_send;
    StartListener m_started;
    RCPipeRecord m_request{};
    CStopToken m_stop;
    std::mutex m_order;       // a start's check and send, and a stop, one at a time
    bool m_scanSent = false;  // under m_order
    HANDLE m_thread = nullptr;
};

} // namespace suite::regcleaner
