// A picture control of a skinned dialog, found by its id, with the size it
// has now. The skin painters move their dialogs' frame pictures with it; an
// id the dialog lacks (0, -1 or no such control) gives an empty picture,
// which every move skips.
#pragma once
#include <windows.h>

struct DialogPicture {
    HWND window = nullptr;
    SIZE size{};

    // Keeps its size.
    void MoveTo(int x, int y) const { Place(x, y, size.cx, size.cy); }
    void Place(int x, int y, int cx, int cy) const
    {
        if (window)
            ::MoveWindow(window, x, y, cx, cy, TRUE);
    }
};

DialogPicture FindDialogPicture(HWND dialog, int id);
