// Showing a tool tip the way a user does: the cursor is put on a point of
// the tool and a mouse move there is relayed to the tip (relay), then the
// messages are pumped until the tip is shown and has placed itself.
#pragma once
#include "testsupport/windows/WindowTestSupport.h"
#include <functional>

namespace panetests {

// Puts the cursor back where it was when the object was made: windows of
// later tests must not find it over them.
class CursorKeeper {
public:
    CursorKeeper() { ::GetCursorPos(&m_place); }
    ~CursorKeeper() { ::SetCursorPos(m_place.x, m_place.y); }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    POINT m_place{};
};

// Relays the move to the tip; the default sends it to the tip directly.
using Relay = std::function<void(MSG&)>;

// Puts the cursor at the tool's client point and relays a mouse move there;
// true once the tip is visible, its window text is not empty and it stopped moving.
bool ShowTipAt(CWnd& tip, CWnd& tool, CPoint clientPoint, const Relay& relay);

// The tip's window rectangle on the screen.
CRect ScreenRect(const CWnd& wnd);

} // namespace panetests
