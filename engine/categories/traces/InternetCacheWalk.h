// The walk of the Internet (WinINet) cache that the browser trace categories
// share: their scans report entries and their removals look one up. The
// search takes no pattern; each entry comes as its source URL and type.
#pragma once
#include "classlib/String.h"
#include <functional>
#include <optional>

namespace internetcache {

// The type bit of a cookie entry (COOKIE_CACHE_ENTRY).
constexpr DWORD kCookieEntry = 0x100000;

// What the walk does after an entry: nothing goes on; a value ends the walk
// with it.
using Visit = std::function<std::optional<BYTE>(const CString& url, DWORD type)>;

// Hands every entry to visit. stopped (may be empty) is asked after each next
// entry is read: true ends the walk with 1. At the end of the cache the
// number of entries walked is logged and the answer is 1; a failure of the
// search is logged and gives 0.
BYTE Walk(const Visit& visit, const std::function<bool()>& stopped);

// The key of a found entry: each "?" as "#@#" (a finding's key may not hold
// "?"), and back.
CString MaskQueries(CString url);
CString UnmaskQueries(CString key);

} // namespace internetcache
