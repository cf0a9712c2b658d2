/*
 * Moves the real cursor over a tool, relays a made-up mouse move to its tip and pumps messages
 * until the tip stands still.
 */
#include "ToolTipShowing.h"
#include "classlib/CommonControls.h"

namespace panetests {

CRect ScreenRect(const CWnd& wnd)
{
    CRect rect;
    ::GetWindowRect(wnd.m_hWnd, &rect);
    return rect;
}

bool ShowTipAt(CWnd& tip, CWnd& tool, CPoint clientPoint, const Relay& relay)
{
    // Hides a tip still shown from before, which would pass for the new one.
    tip.SendMessage(TTM_POP);
    CPoint screen = clientPoint;
    tool.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    MSG move{tool.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(clientPoint.x, clientPoint.y), ::GetTickCount(), screen};
    relay(move);
    CRect last;
    int steady = 0;
    return windowtests::PumpUntil([&] {
        if (!tip.IsWindowVisible() || tip.GetWindowTextLength() == 0)
            return false;
        const CRect now = ScreenRect(tip);
        // Five equal readings in a row are needed; one move sets the count back to 0.
        steady = now == last ? steady + 1 : 0;
        last = now;
        ::Sleep(10);
        return steady >= 5;
    });
}

} // namespace panetests
