// The program's HTML help: a topic of "Veltrix.chm" in the program folder,
// opened by its context number (hhctrl.ocx is found at run time).
#pragma once
#include <windows.h>

// False when the help viewer is missing or did not open the topic.
bool OpenHelpTopic(HWND owner, int context);
