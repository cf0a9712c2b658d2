// Helpers of the list controls' tests: counting colours in a part of a
// window's pixels, and a host window that records the notifications of its
// children.
#pragma once
#include "PictureTestSupport.h"
#include <vector>

namespace listtests {

using picturetests::WindowPixels;

// The pixels of area that have the colour (match) or do not (!match).
int CountPixels(const WindowPixels& pixels, const CRect& area, COLORREF colour, bool match = true);

// The window's pixels once every paint it has pending is done.
WindowPixels PaintedPixels(CWnd& wnd);

// A visible host window that keeps every WM_NOTIFY it receives.
class NotifyHost : public CWnd {
public:
    struct Notice {
        UINT code;
        UINT_PTR id;
        HWND from;
        int item;
        CString text;
        int checked;
    };
    std::vector<Notice> notices;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

} // namespace listtests
