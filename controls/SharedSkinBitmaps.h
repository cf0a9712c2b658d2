// The skin pictures of the program: each bitmap resource is loaded once, the
// first time a window asks for it, and shared by every window that draws it
// (the same face serves dozens of buttons). The bitmaps are released when the
// program ends. Holders only read them (select one into a memory DC as a
// source); none draws into a shared bitmap or deletes it.
#pragma once
#include <windows.h>
#include <functional>

// The bitmap id of module (null: the resource handle's module), or null when
// it does not load. The handle stays valid until the program ends.
HBITMAP SharedSkinBitmap(HINSTANCE module, UINT id);

// A region of its own for a window (SetWindowRgn takes it), copied from the
// one made once per shared mask bitmap by make (null: the region does not
// come about, and make is asked again next time).
HRGN SharedSkinRegionCopy(HBITMAP mask, const std::function<HRGN()>& make);
