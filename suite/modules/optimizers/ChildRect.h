// A control's window rectangle in its page's client coordinates (empty when
// the page has no such control).
#pragma once
#include <windows.h>

namespace suite {

inline RECT ChildRect(HWND page, int id)
{
    RECT rect{};
    if (HWND child = ::GetDlgItem(page, id)) {
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

} // namespace suite
