// CWindowPos: puts a page's title text control at its fixed place.
#pragma once
#include "classlib/Wnd.h"

class CWindowPos : public CObject {
public:
    DECLARE_DYNAMIC(CWindowPos)
    virtual ~CWindowPos() = default;

    // Moves the window (a child; parent coordinates) to left 10, the top of
    // GetTop and the height of GetHeight, keeping its width, and repaints it.
    static void AdjustForOS(CWnd* window);

    static int GetLeft();
    static int GetTop();
    static int GetHeight();
};

// The Windows-version index the placement reads. Nothing sets it, so every
// placement uses the top for index 0.
extern int g_nWindowsVersionIndex;
