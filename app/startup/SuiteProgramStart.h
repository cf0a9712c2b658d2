// Starting another program of the suite (the tray program; later the
// updater, mailer and launcher): always the file of that name in the folder
// of the running Veltrix.exe, by its absolute path, and only when it is there,
// so neither an empty or changed AppFolder nor the current folder or PATH can
// put another program in its place.
#pragma once
#include "classlib/String.h"

// The absolute path of fileName beside the running program; empty when no
// such file is there.
CString SuiteProgramPath(LPCWSTR fileName);

// ShellExecuteW "open" of that path, no parameters, shown normally; false
// when the file is missing or the start failed.
bool StartSuiteProgram(LPCWSTR fileName);
