// A handle of the service control manager or of one service, closed with
// CloseServiceHandle when its scope ends.
#pragma once
#include "classlib/Types.h"
#include "foundation/handles/OwnedHandle.h"

struct ServiceHandleTraits {
    using Handle = SC_HANDLE;
    static SC_HANDLE None() { return nullptr; }
    static bool IsValid(SC_HANDLE handle) { return handle != nullptr; }
    static void Close(SC_HANDLE handle) { CloseServiceHandle(handle); }
};
using ServiceHandle = OwnedHandle<ServiceHandleTraits>;
