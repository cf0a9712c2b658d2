// The only folders the service's registry backups use: a folder directly
// inside "%windir%\OrlidenBackup" named as the main program names them
// ("<day>-<month>-<year>_<hour>-<minute>", numbers unpadded), given as its
// plain full path, with neither it nor OrlidenBackup a reparse point.
#pragma once
#include "classlib/String.h"

// "%windir%\OrlidenBackup", without a trailing backslash.
CString BackupBaseFolder();

// The folder name of a backup started at local time: "<day>-<month>-<year>_<hour>-<minute>".
CString BackupFolderName(const SYSTEMTIME& localTime);

// Whether path is such a folder's path (it need not exist yet).
bool IsServiceBackupFolderPath(const CString& path);
