// What RegQueryInfoKeyW reports of an open key, and the name buffer sized
// from it.
#pragma once
#include "classlib/Types.h"

namespace registry_access {

// The counts and longest lengths RegQueryInfoKeyW reports (names in
// characters without the NUL, data in bytes).
struct KeyInfo {
    DWORD subKeys = 0;
    DWORD longestSubKey = 0;
    DWORD values = 0;
    DWORD longestValueName = 0;
    DWORD longestData = 0;
};
LSTATUS QueryKeyInfo(HKEY key, KeyInfo& info);

// Characters of a name buffer for the longest name reported: unreported
// characters when 0 is reported, otherwise that length or 1024, whichever is
// larger, plus one.
const DWORD kUnreportedNameChars = 4096 / sizeof(wchar_t);
DWORD NameBufferChars(DWORD longest, DWORD unreported = kUnreportedNameChars);

} // namespace registry_access
