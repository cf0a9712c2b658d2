// Starting a program of the suite's install folder: by its absolute path,
// only when the file is there.
#pragma once
#include "classlib/String.h"

// The install folder (AppFolder of the product key, ending with a backslash)
// followed by fileName; empty when AppFolder is missing or empty.
CString InstallFolderFile(LPCWSTR fileName);

// Opens path through the shell (verb "open", shown normally) with the
// parameters; false when the path is empty, the file is missing or the start failed.
bool OpenInstalledProgram(const CString& path, LPCWSTR parameters = nullptr);
