// The arguments of a command line as GetCommandLineW gives it: split as the
// system splits them (CommandLineToArgvW), the program's own path left out,
// so a '-' or a blank in an install folder's name gives no argument.
#pragma once
#include "classlib/String.h"
#include <vector>

std::vector<CString> CommandArguments(LPCWSTR commandLine);
