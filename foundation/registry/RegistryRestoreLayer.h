// Putting a saved key file back over an opened key.
#pragma once
#include "classlib/Types.h"

namespace registry_access {

// Windows' RegRestoreKeyW replaces the key's tree with the file's; Wine's
// returns success and restores nothing, so under Wine the file is loaded
// under a scratch key of HKEY_USERS, the key emptied, the loaded tree copied
// over and the scratch key unloaded (flags do not matter there). The caller
// has SeBackupPrivilege and SeRestorePrivilege enabled; key is open with full
// access.
LSTATUS RestoreKeyFromFile(HKEY key, LPCWSTR file, DWORD flags);

// Whether the process runs under Wine (its ntdll exports wine_get_version).
bool IsRunningOnWine();

} // namespace registry_access
