// Running under the service control manager. Whether the process is a
// service is decided by whether the dispatcher connects: Windows refuses the
// connection (ERROR_FAILED_SERVICE_CONTROLLER_CONNECT) to a program that the
// control manager did not start.
#pragma once
#include "classlib/Types.h"

class CServiceControl {
public:
    enum class Dispatch { Served, NotAService, Failed };

    // Connects to the control manager under name and serves until the
    // service has stopped. onStart runs on the service's main thread once the
    // connection stands, before the service reports itself running: it
    // starts the workers (registered with AddServiceWorker, so that a stop
    // waits for them).
    static Dispatch RunDispatcher(LPCWSTR name, void (*onStart)(void* context), void* context);
};
