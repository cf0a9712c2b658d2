// A URL cache search handle of FindFirstUrlCacheEntryW, closed with
// FindCloseUrlCache when its scope ends; null means "none" (the cache
// functions of foundation/UrlCache.h).
#pragma once
#include "classlib/Types.h"
#include "foundation/handles/OwnedHandle.h"
#include "foundation/UrlCache.h"

struct UrlCacheFindHandleTraits {
    using Handle = HANDLE;
    static HANDLE None() { return nullptr; }
    static bool IsValid(HANDLE handle) { return handle != nullptr; }
    static void Close(HANDLE handle) { urlcache::FindClose(handle); }
};
using UrlCacheFindHandle = OwnedHandle<UrlCacheFindHandleTraits>;
