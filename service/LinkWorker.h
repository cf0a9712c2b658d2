// The request loop of the service link's workers. A worker waits on the
// service's stop event and its request event; woken by a request it takes the
// record's mutex, serves only a request of its own kind that is not yet
// answered, on a copy of the record taken under the mutex, writes the result
// byte and the request's tag next to it, releases the mutex and sets the
// result event. A stop ends the loop at its next wait.
#pragma once
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include <functional>

// serve gets the copy and the live record (for its outputs only) and gives
// the result byte; an exception it lets out answers 0. pause and idle, when
// given, are called on the worker's thread once, when a moment (a clean's
// next request comes sooner) or a second has passed without a request.
using LinkServe = std::function<BYTE(const SERVICE_SHARED_BLOCK& request, SERVICE_SHARED_BLOCK& live)>;
struct LinkQuiet {
    std::function<void()> pause;
    std::function<void()> idle;
};
void ServeLinkRequests(RCIPCMgr& link, ServiceRequestKind kind, LPCWSTR loopName, const LinkServe& serve,
                       const LinkQuiet& quiet = {});

// Waits for the next request event and then the mutex (owned on true);
// false at a stop. The quiet work is called once each when no request came
// for its time; the pause also before a wait for a mutex that is not free.
bool NextLinkRequest(HANDLE requestEvent, HANDLE mutex, const LinkQuiet& quiet);

// The same for the second object set, whose record has no tags: every
// command gets its result byte.
using QRDServe = std::function<BYTE(const REGSET_SHARED_BLOCK& request, REGSET_SHARED_BLOCK& live)>;
void ServeQRDRequests(QRDIPCMgr& link, const QRDServe& serve);

// Waits for object or the stop event: true when object was signalled (or
// abandoned to this thread), false at a stop or a failed wait.
bool WaitUnlessStopped(HANDLE object);
