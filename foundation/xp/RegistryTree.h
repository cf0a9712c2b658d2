// Registry trees: RegCopyTreeW and RegDeleteTreeW (advapi32, Windows Vista);
// on XP x64 SHCopyKeyW and SHDeleteKeyW (shlwapi) do the same work.
#pragma once
#include <windows.h>

namespace xp {

// Copies the values and subkeys of key\subKey (of key itself when subKey is
// null) into target, as RegCopyTreeW does.
LSTATUS CopyRegistryTree(HKEY key, LPCWSTR subKey, HKEY target);

// Deletes key\subKey with everything below it; with subKey null, the values
// and subkeys of key, which itself stays (as RegDeleteTreeW does).
LSTATUS DeleteRegistryTree(HKEY key, LPCWSTR subKey);

} // namespace xp
