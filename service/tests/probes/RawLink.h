// The client's side of the service link written by hand, for tests that send
// what the product's client never would: fields are filled by the caller
// under the link's mutex, then the request goes out with a fresh tag.
#pragma once
#include "foundation/servicelink/QRDIPCMgr.h"
#include "foundation/servicelink/RCIPCMgr.h"
#include <functional>

// The service's result byte, or -1 when no answer to this request came
// within the time.
int SendRawRequest(RCIPCMgr& link, ServiceRequestKind kind, const std::function<void(SERVICE_SHARED_BLOCK&)>& fill,
                   DWORD timeoutMs = 120000);

// Sets the launch event after writing the launch command line under the mutex.
bool SendRawLaunch(RCIPCMgr& link, const std::function<void(SERVICE_SHARED_BLOCK&)>& fill);

// A QRD command: the result byte (first set to 0x55, so that a command that
// writes none shows), or -1 without an answer.
int SendRawQRD(QRDIPCMgr& link, const std::function<void(REGSET_SHARED_BLOCK&)>& fill, DWORD timeoutMs = 60000);
