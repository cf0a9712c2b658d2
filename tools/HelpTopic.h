// The application's help: the HTML Help file "Veltrix.chm" of the program
// folder opened at a context id (HH_HELP_CONTEXT). HTML Help is found at run
// time in the system folder, so a missing hhctrl.ocx costs only the help.
#pragma once
#include "classlib/Types.h"

// The help window's handle, null when help could not be opened.
HWND OpenHelpTopic(HWND caller, DWORD context);
