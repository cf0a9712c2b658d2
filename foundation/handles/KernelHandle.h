// A kernel object handle (file, process, thread, token, event, mutex,
// snapshot ...) closed with CloseHandle when its scope ends. Null and
// INVALID_HANDLE_VALUE (what CreateFileW and the snapshot functions give on
// failure) both mean "none".
#pragma once
#include "classlib/Types.h"
#include "foundation/handles/OwnedHandle.h"

struct KernelHandleTraits {
    using Handle = HANDLE;
    static HANDLE None() { return nullptr; }
    static bool IsValid(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
using KernelHandle = OwnedHandle<KernelHandleTraits>;
