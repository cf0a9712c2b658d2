// Opening the suite's HTML help file at a context id (HH_HELP_CONTEXT) through
// the system's HTML Help control, loaded when first needed.
#pragma once
#include "classlib/String.h"
#include <windows.h>

// The help window, or null when HTML Help could not open the file.
HWND OpenHelpContext(HWND owner, const CString& helpFile, DWORD contextId);
