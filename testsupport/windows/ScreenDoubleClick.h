// A left double click where the mouse stands, sent at the screen: the window
// tests' and the probes' one way of double-clicking.
//
// Input stamped with no time takes the time it is queued at, which a loaded
// machine can spread past the double-click time. Each click carries the time
// it is sent at, a millisecond apart, as a quick double click. (Times before
// the mouse's last move are not taken as one by Wine: move it first.)
#pragma once
#include <windows.h>

namespace windowtests {

inline void SendDoubleClickHere()
{
    const DWORD now = ::GetTickCount();
    INPUT clicks[4] = {};
    for (int i = 0; i < 4; ++i) {
        clicks[i].type = INPUT_MOUSE;
        clicks[i].mi.dwFlags = i % 2 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
        clicks[i].mi.time = now + DWORD(i);
    }
    ::SendInput(4, clicks, sizeof(INPUT));
}

} // namespace windowtests
