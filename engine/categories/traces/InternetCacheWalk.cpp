/*
 * Steps through the WinINet cache with one search handle and one reused buffer, passing each
 * entry's URL and type to the caller's visitor. ReadEntry wraps both the first and the following
 * search calls and enlarges the buffer on demand. The last error it leaves behind tells Walk
 * whether the cache has ended or the search has failed. Two helpers translate URLs to finding keys
 * and back.
 */
#include "engine/categories/traces/InternetCacheWalk.h"
#include "foundation/logs/Log.h"
#include "foundation/handles/UrlCacheFindHandle.h"
#include <windows.h>
#include <wininet.h>
#include <vector>

namespace internetcache {

namespace {

constexpr DWORD kFirstBufferSize = 4096;

// One search call into a buffer of 4096 bytes, repeated with the size the
// call asks for while the buffer is too small.
template <class Call>
bool ReadEntry(std::vector<BYTE>& buffer, Call call)
{
    DWORD size = kFirstBufferSize;
    buffer.assign(size, 0);
    for (;;) {
        if (call(reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data()), &size))
            return true;
        // Another try is made only when the call asks for more than the buffer holds: 6000 against
        // 4096 repeats with 6000 bytes. Without the size test, a call that failed but asked for no
        // more would loop forever.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size <= buffer.size())
            return false;
        buffer.assign(size, 0);
    }
}

void LogCount(int count)
{
    CString line;
    line.Format(L"The number of cache entries = %d \n", count);
    engine::AddLogEntry(line);
}

} // namespace

BYTE Walk(const Visit& visit, const std::function<bool()>& stopped)
{
    std::vector<BYTE> buffer;
    UrlCacheFindHandle search;
    if (!ReadEntry(buffer, [&](INTERNET_CACHE_ENTRY_INFOW* entry, DWORD* size) {
            search.Reset(urlcache::FindFirstEntry(nullptr, entry, size));
            return bool(search);
        })) {
        if (GetLastError() == ERROR_NO_MORE_ITEMS) {
            LogCount(0);
            return 1;
        }
        engine::AddLogEntry(L"Error: FindNextUrlCacheEntry Init");
        return 0;
    }
    // The first entry is already in the buffer, so counting starts at 1. With three entries, the
    // search runs out while count is 3, and 3 is logged.
    for (int count = 1;; ++count) {
        const auto* entry = reinterpret_cast<const INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
        // The entry's text lies inside the buffer, which the next ReadEntry overwrites, so the URL
        // is copied out first.
        const CString url = entry->lpszSourceUrlName ? entry->lpszSourceUrlName : L"";
        if (std::optional<BYTE> result = visit(url, entry->CacheEntryType))
            return *result;
        if (!ReadEntry(buffer, [&](INTERNET_CACHE_ENTRY_INFOW* next, DWORD* size) {
                return urlcache::FindNextEntry(search.Get(), next, size) != FALSE;
            })) {
            if (GetLastError() == ERROR_NO_MORE_ITEMS) {
                LogCount(count);
                return 1;
            }
            engine::AddLogEntry(L"Error FindNextUrlCacheEntry Init");
            return 0;
        }
        if (stopped && stopped())
            return 1;
    }
}

CString MaskQueries(CString url)
{
    url.Replace(L"?", L"#@#");
    return url;
}

CString UnmaskQueries(CString key)
{
    key.Replace(L"#@#", L"?");
    return key;
}

} // namespace internetcache
