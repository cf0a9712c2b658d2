// A file search handle of FindFirstFileW, closed with FindClose when its scope
// ends; INVALID_HANDLE_VALUE (and null) mean "none".
#pragma once
#include "classlib/Types.h"
#include "foundation/handles/OwnedHandle.h"

struct FindHandleTraits {
    using Handle = HANDLE;
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { FindClose(handle); }
};
using FindHandle = OwnedHandle<FindHandleTraits>;
