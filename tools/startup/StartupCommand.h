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

// Whether the program the data starts lies inside the system's own program
// folders (the Program Files folders and the Windows folder): its path
// canonical (a full path as Windows forms it: no ".", "..", "/", trailing dot
// or blank), every folder on the way and the file itself there and none of
// them a reparse point. Environment variables are taken only where they name
// one of those folders in every session (%windir%, %SystemRoot%,
// %ProgramFiles%, %ProgramFiles(x86)%, %ProgramW6432%).
bool IsSystemProgram(const CString& data);
