// RCIPCMgr: one request's exchange with the service through the record.
#include "foundation/servicelink/RCIPCMgr.h"
#include "foundation/logs/Log.h"
#include <cstring>

namespace {

// The tag after previous; never 0, the value of a cleared record.
WORD NextTag(WORD previous)
{
    // The cast wraps: after 65535 the sum 65536 becomes 0, which the next line turns into 1.
    WORD next = static_cast<WORD>(previous + 1);
    return next ? next : 1;
}

// Every field but the launch command line, which the client never writes.
void ClearRequestFields(SERVICE_SHARED_BLOCK& block)
{
    // Clearing runs from szText1 to the end of the record, so the position of a field decides
    // whether it is wiped; one placed before szText1 would keep its old value.
    BYTE* first = reinterpret_cast<BYTE*>(&block) + offsetof(SERVICE_SHARED_BLOCK, szText1);
    std::memset(first, 0, sizeof(block) - offsetof(SERVICE_SHARED_BLOCK, szText1));
}

// Releases a mutex this thread acquired when the scope ends.
class MutexHold {
public:
    explicit MutexHold(HANDLE mutex) : m_mutex(mutex) {}
    ~MutexHold() { ReleaseMutex(m_mutex); }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    HANDLE m_mutex;
};

// Returns 0 once the deadline has passed, as the unsigned subtraction would otherwise wrap to a
// huge wait.
DWORD Remaining(ULONGLONG deadline)
{
    ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

} // namespace

bool RCIPCMgr::WaitOnLink(HANDLE object, DWORD timeoutMs, LPCWSTR what, LPCWSTR operation)
{
    DWORD waited = WaitForSingleObject(object, timeoutMs);
    // An abandoned mutex is still acquired by this thread, so it counts as success and has to be
    // released like any other.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        return true;
    CString line;
    if (waited == WAIT_TIMEOUT)
        line.Format(L"%s: %s not signalled within %lu ms", operation, what, timeoutMs);
    else
        line.Format(L"%s: waiting for %s failed with error %lu", operation, what, GetLastError());
    AddLogEntry(line);
    return false;
}

BYTE RCIPCMgr::Exchange(const Request& request)
{
    m_bLastRequestAnswered = false;
    HANDLE requestEvent = RequestEvent(request.kind);
    if (!m_hMutex || !m_pSharedBlock || !requestEvent || !m_hResultEvent) {
        CString line;
        line.Format(L"%s: the service link is not open", request.operation);
        AddLogEntry(line);
        return 0;
    }
    DWORD timeout = request.longWork ? m_timeOuts.dwLongMs : m_timeOuts.dwShortMs;

    if (!WaitOnLink(m_hMutex, timeout, L"the link's mutex", request.operation))
        return 0;
    WORD tag = 0;
    {
        MutexHold hold(m_hMutex);
        // The old tag must be read before the clearing, which wipes it. The clearing also sets
        // wAnswerTag to 0, a number NextTag never gives, so the record cannot look answered before
        // the service writes to it.
        tag = NextTag(m_pSharedBlock->wRequestTag);
        ClearRequestFields(*m_pSharedBlock);
        request.write(*m_pSharedBlock);
        m_pSharedBlock->byRequestKind = request.kind;
        m_pSharedBlock->wRequestTag = tag;
    }

    // An answer already pending belongs to an earlier request.
    ResetEvent(m_hResultEvent);
    // The event is set after the mutex is released, when the record is complete and the woken
    // worker can take the mutex.
    SetEvent(requestEvent);

    // One deadline covers all rounds of the loop: with 60000 ms allowed, a stale answer after
    // 20000 ms leaves 40000 ms for the real one.
    ULONGLONG deadline = GetTickCount64() + timeout;
    for (;;) {
        if (!WaitOnLink(m_hResultEvent, Remaining(deadline), L"the service's answer", request.operation)) {
            // Withdraw the request if no worker has taken it yet.
            ResetEvent(requestEvent);
            return 0;
        }
        if (!WaitOnLink(m_hMutex, timeout, L"the link's mutex", request.operation))
            return 0;
        WORD answered = 0;
        {
            MutexHold hold(m_hMutex);
            answered = m_pSharedBlock->wAnswerTag;
            if (answered == tag) {
                m_bLastRequestAnswered = true;
                if (request.read)
                    request.read(*m_pSharedBlock);
                // The byte is read before hold goes out of scope, so it is still protected by the
                // mutex.
                return m_pSharedBlock->byResult;
            }
        }
        CString line;
        line.Format(L"%s: answer to request %u ignored while waiting for request %u", request.operation, answered, tag);
        AddLogEntry(line);
    }
}
