// Folders that only SYSTEM and the Administrators may open: a protected DACL
// (nothing inherited from the parent folder) whose two full-access entries pass
// on to every file and folder made inside, so copies of the registry hives
// written there without security attributes are closed to ordinary users.
#pragma once
#include "classlib/Types.h"

// The folders' security descriptor in SDDL.
extern const wchar_t kAdminOnlyFolderSddl[];

// Creates the folder with that DACL, or gives an existing folder that DACL.
// FALSE when neither works (GetLastError tells why).
BOOL MakeAdminOnlyFolder(LPCWSTR path);
