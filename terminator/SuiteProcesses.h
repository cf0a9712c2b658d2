// The suite's running programs: the processes whose executable is one of the
// suite's program files inside the install folder, matched by the whole path
// (a program elsewhere, or one whose name merely contains a suite name, is
// never one of them).
#pragma once
#include "classlib/String.h"

// "Veltrix.exe", "VTRSysTray.exe", "VTRUpdate.exe".
extern const LPCWSTR kSuiteProgramNames[3];

// True when processPath (a long-form full path) is installFolder followed by
// one of the suite's program names, ignoring case. An empty install folder or
// path matches nothing.
bool IsSuiteProgramPath(const CString& installFolder, const CString& processPath);

// The install folder in long form, as process paths are given.
CString LongFormFolder(const CString& folder);

// Ends every running suite program (exit code 0); the number ended.
int EndSuitePrograms(const CString& installFolder);
