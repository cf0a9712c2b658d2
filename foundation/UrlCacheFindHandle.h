// A URL cache search handle of FindFirstUrlCacheEntryW, closed with
// FindCloseUrlCache when its scope ends; null means "none". Programs that use
// it link wininet.
#pragma once
#include "classlib/Types.h"
#include "foundation/OwnedHandle.h"
#include <wininet.h>

struct UrlCacheFindHandleTraits {
    using Handle = HANDLE;
    static HANDLE None() { return nullptr; }
    static bool IsValid(HANDLE handle) { return handle != nullptr; }
    static void Close(HANDLE handle) { FindCloseUrlCache(handle); }
};
using UrlCacheFindHandle = OwnedHandle<UrlCacheFindHandleTraits>;
