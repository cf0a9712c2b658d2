// The recycle-bin hot key (Ctrl+Shift+B, id 300): the main window registers
// it on its own window at its start when the Windows page saved
// Windows_HotKeyRecycle = 1, and passes each WM_HOTKEY to its privacy run
// (CPrivacyRun::HandleRecycleHotKey).
#pragma once
#include "classlib/Types.h"

inline constexpr int kRecycleHotKeyId = 300;

// Registers the hot key on window when the stored setting is exactly 1; true
// when it was registered.
bool RegisterRecycleHotKeyWhenEnabled(HWND window);
