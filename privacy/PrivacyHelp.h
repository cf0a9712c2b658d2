// The suite's HTML help (Veltrix.chm in the program folder) opened at a
// context, through hhctrl.ocx found at run time.
#pragma once
#include "classlib/Types.h"

// HH_HELP_CONTEXT; false when the help could not be opened.
bool OpenHelpContext(HWND owner, int context);
