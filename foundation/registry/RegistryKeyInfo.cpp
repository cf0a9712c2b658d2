/*
 * Reads a key's counts and longest lengths and turns a longest length into a buffer size: by
 * default 0 gives 2048, 300 gives 1025 and 2000 gives 2001.
 */
#include "foundation/registry/RegistryKeyInfo.h"
#include <algorithm>

namespace registry_access {

LSTATUS QueryKeyInfo(HKEY key, KeyInfo& info)
{
    info = KeyInfo();
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &info.subKeys, &info.longestSubKey, nullptr, &info.values,
                            &info.longestValueName, &info.longestData, nullptr, nullptr);
}

DWORD NameBufferChars(DWORD longest, DWORD unreported)
{
    return longest == 0 ? unreported : std::max<DWORD>(longest, 1024) + 1;
}

} // namespace registry_access
