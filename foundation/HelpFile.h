// The suite's HTML help: a help file opened at a context id (HH_HELP_CONTEXT)
// through the system's HTML Help control, hhctrl.ocx of the system folder,
// loaded when first needed; without it only the help is missing.
#pragma once
#include "classlib/String.h"
#include <windows.h>

// The help window, or null when HTML Help could not open the file.
HWND OpenHelpFile(HWND owner, const CString& helpFile, DWORD context);
// "Veltrix.chm" of the program folder at the context.
HWND OpenHelpTopic(HWND owner, DWORD context);
