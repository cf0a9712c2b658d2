/*
 * Runs the wait-and-serve loops of the service's worker threads over two links of shared records.
 * A loop asks NextLinkRequest for a turn that comes with the mutex owned, copies the shared
 * record, hands copy and live record to the caller's handler, stores the result byte, releases the
 * mutex and then sets the result event. A stop is looked for between requests, not while a handler
 * runs. A loop returns at once when one of its handles or its record is missing.
 */
#include "service/LinkWorker.h"
#include "foundation/logs/Guard.h"
#include "foundation/servicelink/ServiceEntry.h"
#include "service/ServiceLog.h"
#include <memory>

bool WaitUnlessStopped(HANDLE object)
{
    HANDLE waits[] = {ServiceStopEvent(), object};
    DWORD waited = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    // When both are signalled the wait reports the lowest index, so a stop wins over the object.
    // WAIT_FAILED matches neither value and gives false too.
    return waited == WAIT_OBJECT_0 + 1 || waited == WAIT_ABANDONED_0 + 1;
}

namespace {

// How long a worker waits after a request before it does its pause and its
// idle work.
constexpr DWORD kPauseAfterMs = 15;
constexpr DWORD kIdleAfterMs = 1000;

} // namespace

bool NextLinkRequest(HANDLE requestEvent, HANDLE mutex, const LinkQuiet& quiet)
{
    // A callback that was not given counts as done, so an empty LinkQuiet goes straight to the
    // untimed wait. The flags live for one call: the quiet work becomes due again after the next
    // request.
    bool pauseDone = !quiet.pause, idleDone = !quiet.idle;
    for (;;) {
        if (WaitForSingleObject(ServiceStopEvent(), 0) == WAIT_OBJECT_0)
            return false;
        if (!pauseDone || !idleDone) {
            HANDLE waits[] = {ServiceStopEvent(), requestEvent};
            // With both callbacks the waits are 15 ms and then 985 ms, so idle comes about 1000 ms
            // after the start; with idle alone it is one wait of 1000 ms.
            const DWORD wait = !pauseDone ? kPauseAfterMs : quiet.pause ? kIdleAfterMs - kPauseAfterMs : kIdleAfterMs;
            const DWORD waited = WaitForMultipleObjects(2, waits, FALSE, wait);
            if (waited == WAIT_TIMEOUT) {
                if (!pauseDone) {
                    quiet.pause();
                    pauseDone = true;
                } else {
                    quiet.idle();
                    idleDone = true;
                }
                continue;
            }
            if (waited != WAIT_OBJECT_0 + 1 && waited != WAIT_ABANDONED_0 + 1)
                continue;
        } else if (!WaitUnlessStopped(requestEvent)) {
            continue;
        }
        // Another worker may hold the mutex while it waits for what this
        // worker's pause gives back: the pause comes first whenever the mutex
        // is not free at once.
        if (!pauseDone) {
            const DWORD taken = WaitForSingleObject(mutex, 0);
            if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED)
                return true;
            quiet.pause();
            pauseDone = true;
        }
        if (WaitUnlessStopped(mutex))
            return true;
    }
}

void ServeLinkRequests(RCIPCMgr& link, ServiceRequestKind kind, LPCWSTR loopName, const LinkServe& serve,
                       const LinkQuiet& quiet)
{
    OutputDebugStringW(loopName);
    HANDLE requestEvent = link.RequestEvent(kind);
    SERVICE_SHARED_BLOCK* record = link.SharedBlock();
    if (!requestEvent || !link.Mutex() || !record || !link.ResultEvent())
        return;
    while (NextLinkRequest(requestEvent, link.Mutex(), quiet)) {
        // Equal tags mean the request is already answered. NextLinkRequest returned with the mutex
        // owned, so this path must release it as well.
        if (record->byRequestKind != kind || record->wRequestTag == record->wAnswerTag) {
            ReleaseMutex(link.Mutex());
            continue;
        }
        auto copy = std::make_unique<SERVICE_SHARED_BLOCK>(*record);
        BYTE result = Guarded({loopName}, BYTE(0), [&] { return serve(*copy, *record); });
        record->byResult = result;
        // The tag comes from the copy, so the answer names the request that was served even if the
        // live record changed meanwhile.
        record->wAnswerTag = copy->wRequestTag;
        // Released before the event is set: a client woken by the event does not run into a mutex
        // still held here.
        ReleaseMutex(link.Mutex());
        SetEvent(link.ResultEvent());
    }
}

void ServeQRDRequests(QRDIPCMgr& link, const QRDServe& serve)
{
    HANDLE requestEvent = link.IndexFileEvent();
    REGSET_SHARED_BLOCK* record = link.SharedBlock();
    if (!requestEvent || !link.Mutex() || !record || !link.ResultEvent())
        return;
    while (NextLinkRequest(requestEvent, link.Mutex(), {})) {
        auto copy = std::make_unique<REGSET_SHARED_BLOCK>(*record);
        record->byResult = Guarded({L"CVTRVistaServiceApp::StartQRDRequests"}, BYTE(0),
                                   [&] { return serve(*copy, *record); });
        ReleaseMutex(link.Mutex());
        SetEvent(link.ResultEvent());
    }
}
