/*
 * Writes requests straight into the shared blocks of the two service links and signals the
 * service, without checking what the caller's fill function puts there. Each send takes the link's
 * mutex, fills the block, releases the mutex and only then sets an event. The two senders that
 * expect an answer wait for the result event and take the mutex again to read the result byte,
 * while a launch returns as soon as its event is set.
 */
#include "RawLink.h"
#include <cstring>

namespace {

bool Take(HANDLE mutex, DWORD timeoutMs)
{
    DWORD waited = WaitForSingleObject(mutex, timeoutMs);
    // An abandoned mutex is owned by the waiter all the same; treated as a failure it would never
    // be released.
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

} // namespace

int SendRawRequest(RCIPCMgr& link, ServiceRequestKind kind, const std::function<void(SERVICE_SHARED_BLOCK&)>& fill,
                   DWORD timeoutMs)
{
    SERVICE_SHARED_BLOCK* record = link.SharedBlock();
    HANDLE request = link.RequestEvent(kind);
    if (!record || !request || !link.Mutex() || !link.ResultEvent() || !Take(link.Mutex(), timeoutMs))
        return -1;
    // One past the tag last answered, so an older answer cannot match. After 65535 the sum wraps
    // to 0, which is skipped for 1.
    WORD tag = static_cast<WORD>(record->wAnswerTag + 1);
    if (!tag)
        tag = 1;
    std::memset(reinterpret_cast<BYTE*>(record) + offsetof(SERVICE_SHARED_BLOCK, szText1), 0,
                sizeof(*record) - offsetof(SERVICE_SHARED_BLOCK, szText1));
    fill(*record);
    record->byRequestKind = kind;
    record->wRequestTag = tag;
    record->byResult = 0x55;
    ReleaseMutex(link.Mutex());
    // Drops a signal left by an earlier answer before the new request goes out.
    ResetEvent(link.ResultEvent());
    SetEvent(request);
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (GetTickCount64() < deadline) {
        if (WaitForSingleObject(link.ResultEvent(), 500) != WAIT_OBJECT_0)
            continue;
        if (!Take(link.Mutex(), timeoutMs))
            return -1;
        // An answer with another tag gives -2, which only keeps the loop waiting until the
        // deadline.
        int result = record->wAnswerTag == tag ? record->byResult : -2;
        ReleaseMutex(link.Mutex());
        if (result >= 0)
            return result;
    }
    return -1;
}

bool SendRawLaunch(RCIPCMgr& link, const std::function<void(SERVICE_SHARED_BLOCK&)>& fill)
{
    SERVICE_SHARED_BLOCK* record = link.SharedBlock();
    if (!record || !link.LaunchEvent() || !link.Mutex() || !Take(link.Mutex(), 30000))
        return false;
    fill(*record);
    ReleaseMutex(link.Mutex());
    return SetEvent(link.LaunchEvent()) != FALSE;
}

int SendRawQRD(QRDIPCMgr& link, const std::function<void(REGSET_SHARED_BLOCK&)>& fill, DWORD timeoutMs)
{
    REGSET_SHARED_BLOCK* record = link.SharedBlock();
    if (!record || !link.IndexFileEvent() || !link.Mutex() || !link.ResultEvent() || !Take(link.Mutex(), timeoutMs))
        return -1;
    std::memset(record, 0, sizeof(*record));
    fill(*record);
    record->byResult = 0x55;
    ReleaseMutex(link.Mutex());
    ResetEvent(link.ResultEvent());
    SetEvent(link.IndexFileEvent());
    if (WaitForSingleObject(link.ResultEvent(), timeoutMs) != WAIT_OBJECT_0 || !Take(link.Mutex(), timeoutMs))
        return -1;
    int result = record->byResult;
    ReleaseMutex(link.Mutex());
    return result;
}
