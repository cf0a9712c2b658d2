// Keys opened and deleted with backup/restore semantics: with SeBackupPrivilege
// and SeRestorePrivilege enabled, Windows grants such a handle read, write and
// delete access whatever the key's DACL says.
#pragma once
#include "classlib/Types.h"

namespace registry_access {

// Opens an existing key with REG_OPTION_BACKUP_RESTORE; a key that is not
// there gives ERROR_FILE_NOT_FOUND (and is not left created).
LSTATUS OpenWithBackupSemantics(HKEY root, LPCWSTR subKey, REGSAM view, HKEY& key);

// Deletes the key that the handle names (it must have no subkeys).
LSTATUS DeleteOpenedKey(HKEY key);

// Deletes the key that the handle names with all its subkeys, each opened
// with backup/restore semantics; stops at the first one that cannot go.
LSTATUS DeleteTreeThroughHandle(HKEY key);

} // namespace registry_access
