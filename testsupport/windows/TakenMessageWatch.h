// Waiting until a window's thread has handled what was queued to it: input
// sent at the screen, messages posted. Built on the system alone (no class
// library), for the window tests and for the probes that watch another
// process's windows: there the hook procedure runs in that process, from
// TakenMessageHook.dll.
#pragma once
#include <windows.h>

namespace windowtests {

// Watches the thread of window, from its making on, for a message taken from
// its queue (an input message sent at the screen, say; a system key's
// WM_SYSKEYDOWN and WM_SYSKEYUP count as WM_KEYDOWN and WM_KEYUP): Wait
// returns once the thread has taken it and come back to its messages, that
// is, handled it, or once the thread has ended (nothing more comes of it);
// false when neither happened within timeoutMs. One watch of a thread at a
// time. hookModule: TakenMessageHook.dll for a window of another process
// (TakenMessageHookBeside), nullptr for one of this process.
class TakenMessageWatch {
public:
    TakenMessageWatch(HWND window, UINT message, WPARAM wParam, HMODULE hookModule = nullptr);
    ~TakenMessageWatch();
    TakenMessageWatch(const TakenMessageWatch&) = delete;
    TakenMessageWatch& operator=(const TakenMessageWatch&) = delete;
    bool Wait(DWORD timeoutMs = 60000);

private:
    HWND m_window;
    HANDLE m_taken;
    HANDLE m_thread;
    HHOOK m_hook;
};

// Returns once the thread of window has handled every message sent or posted
// to it before the call (input at the screen is taken after posted messages:
// a TakenMessageWatch waits for that), or has ended; false when it did not
// within timeoutMs.
bool WaitUntilServed(HWND window, DWORD timeoutMs = 60000, HMODULE hookModule = nullptr);

// TakenMessageHook.dll from the folder of the calling program; nullptr
// without it.
HMODULE TakenMessageHookBeside();

// The hook procedure (WH_GETMESSAGE) that tells a watch its message was taken.
LRESULT CALLBACK SignalTakenMessage(int code, WPARAM removal, LPARAM lParam);

} // namespace windowtests
