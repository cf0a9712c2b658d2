/*
 * Hooks the calling thread's message retrieval and blanks a message to WM_NULL when the key filter
 * or the application's translation has taken it, so the host's loop dispatches nothing of it.
 */
#include "suite/frame/KeyFilter.h"
#include "suite/frame/ArdentisApp.h"

namespace suite {

bool IsSwallowedKey(const MSG& msg)
{
    // VK_RETURN and VK_ESCAPE equal the character codes 13 and 27, so one comparison serves both
    // message kinds.
    return (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) &&
           (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE);
}

namespace {

LRESULT CALLBACK FilterMessage(int code, WPARAM removal, LPARAM lParam)
{
    // A message only peeked at stays queued and comes by again; acting on removal alone keeps it
    // from being translated twice.
    if (code == HC_ACTION && removal == PM_REMOVE) {
        MSG* msg = reinterpret_cast<MSG*>(lParam);
        CWnd* main = TheArdentisApp().m_pMainWnd;
        // Only messages of the frame's own windows; the frame's filter comes
        // before the pages' dialog keys.
        if (main && msg->hwnd && ::IsWindow(main->m_hWnd) &&
            (msg->hwnd == main->m_hWnd || ::IsChild(main->m_hWnd, msg->hwnd)) &&
            (IsSwallowedKey(*msg) || TheArdentisApp().PreTranslateMessage(msg)))
            msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}

} // namespace

HHOOK InstallMessageFilterHook()
{
    return ::SetWindowsHookExW(WH_GETMESSAGE, FilterMessage, nullptr, ::GetCurrentThreadId());
}

} // namespace suite
