// Stopping a service and marking it for deletion, within a time limit.
#pragma once
#include "classlib/Types.h"

// Opens the service; stops it (unless already stopped) and waits until it
// reports stopped or 30000 ms have passed, each wait at most the service's
// wait hint and never past the limit; with deleteService marks it for
// deletion on every path that opened it. True when it ended up stopped. A
// service that does not exist, or a manager that does not open, gives false.
bool StopAndDeleteService(LPCWSTR serviceName, bool deleteService);
