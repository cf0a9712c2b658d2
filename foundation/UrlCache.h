// The URL cache functions of wininet, called through here so that wininet is
// loaded when the cache is first read, not while a program starts. Each does
// what the wininet function of its name does; where wininet or the function
// is missing, it fails with ERROR_PROC_NOT_FOUND.
#pragma once
#include <windows.h>
#include <wininet.h>

namespace urlcache {

HANDLE FindFirstEntry(LPCWSTR pattern, INTERNET_CACHE_ENTRY_INFOW* entry, DWORD* size);
BOOL FindNextEntry(HANDLE search, INTERNET_CACHE_ENTRY_INFOW* entry, DWORD* size);
BOOL FindClose(HANDLE search);
BOOL DeleteEntry(LPCWSTR url);

} // namespace urlcache
