/*
 * Forwards to wininet functions looked up at run time. Each wrapper keeps its pointer in a static,
 * so the lookup happens on its first call, and a null is kept as well: that wrapper then fails for
 * the rest of the process.
 */
#include "foundation/UrlCache.h"
#include "foundation/xp/LaterFunction.h"

namespace urlcache {

namespace {

template <class Fn>
Fn Wininet(LPCSTR name)
{
    return xp::OnDemandFunction<Fn>(L"wininet.dll", name);
}

} // namespace

HANDLE FindFirstEntry(LPCWSTR pattern, INTERNET_CACHE_ENTRY_INFOW* entry, DWORD* size)
{
    // decltype uses the function only for its type, so it creates no import of wininet.
    static const auto fn = Wininet<decltype(&FindFirstUrlCacheEntryW)>("FindFirstUrlCacheEntryW");
    // The comma operator sets the error first and then yields the null result.
    return fn ? fn(pattern, entry, size) : (SetLastError(ERROR_PROC_NOT_FOUND), nullptr);
}

BOOL FindNextEntry(HANDLE search, INTERNET_CACHE_ENTRY_INFOW* entry, DWORD* size)
{
    static const auto fn = Wininet<decltype(&FindNextUrlCacheEntryW)>("FindNextUrlCacheEntryW");
    return fn ? fn(search, entry, size) : (SetLastError(ERROR_PROC_NOT_FOUND), FALSE);
}

BOOL FindClose(HANDLE search)
{
    static const auto fn = Wininet<decltype(&FindCloseUrlCache)>("FindCloseUrlCache");
    return fn ? fn(search) : (SetLastError(ERROR_PROC_NOT_FOUND), FALSE);
}

BOOL DeleteEntry(LPCWSTR url)
{
    static const auto fn = Wininet<decltype(&DeleteUrlCacheEntryW)>("DeleteUrlCacheEntryW");
    return fn ? fn(url) : (SetLastError(ERROR_PROC_NOT_FOUND), FALSE);
}

} // namespace urlcache
