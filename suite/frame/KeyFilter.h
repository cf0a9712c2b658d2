// The frame's key filter: Enter and Escape pressed in a page never reach the
// page's dialog handling (which would end the page as a dialog). Only the key
// and character messages of those two keys are taken; every other message,
// whatever its word parameter, passes.
//
// The host's message loop belongs to the host program; a hook on the UI
// thread's message retrieval offers each message to the library's own
// translation (the frame's filter, then the windows' PreTranslateMessage).
#pragma once
#include <windows.h>

namespace suite {

bool IsSwallowedKey(const MSG& msg);

// Installs the hook on the calling thread; null when it could not.
HHOOK InstallMessageFilterHook();

} // namespace suite
