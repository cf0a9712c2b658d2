// The updater's command line: an automatic run is asked for by the argument
// "-AUTO", in any case.
#pragma once
#include "classlib/Types.h"

namespace freshline {

// TRUE when one whole argument after the program's path is "-AUTO" (any
// case). The program's path is skipped as the system splits it, so a dash in
// an install folder's name changes nothing; "-AUTOMATIC" or "AUTO" is no
// automatic run.
bool IsAutomaticRun(LPCWSTR commandLine);

}  // namespace freshline
