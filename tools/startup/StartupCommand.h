// The program a startup entry's data starts: a quoted path up to the closing
// quote, else the text up to the first blank; environment variables in it
// are expanded to find the file, and the data keeps them.
#pragma once
#include "classlib/String.h"

// Whether the data starts with a program file (not a folder) that exists.
bool StartupProgramExists(const CString& data);

// The command a machine-wide entry is written with: the data itself when it
// starts with an existing program file; the data in quotes when the whole
// unquoted data is an existing file whose path holds blanks. False when the
// data starts with no existing program file.
bool MachineStartupCommand(const CString& data, CString& command);
