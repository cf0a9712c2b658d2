// The two Startup folders: the all-users one and a user's own.
#pragma once
#include "classlib/String.h"

// The folder of CSIDL_COMMON_STARTUP or CSIDL_STARTUP (for the token's user;
// null: the caller's own), without a trailing backslash; empty when the shell
// gives none.
CString StartupFolderPath(int csidl, HANDLE userToken);

// Whether the all-users folder is listed: on every Windows but Windows 98.
bool CommonStartupFolderIsUsed();

enum class StartupFolderKind { None, Common, User };

// Which Startup folder path is a file of: written as a plain full path (no
// "." or ".." parts, no other form of the same name), a file that is no
// reparse point, lying directly inside the all-users folder or the token's
// user's one, which is no reparse point either. None for any other path.
StartupFolderKind StartupFolderOfFile(const CString& path, HANDLE userToken);
