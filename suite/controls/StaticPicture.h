// A picture static of a dialog shown with a bitmap of a module: the static
// takes the bitmap, and the one it showed before is deleted.
#pragma once
#include <windows.h>

namespace suite {

// False (nothing changed) when the dialog has no such control or the module no such bitmap.
bool ShowStaticPicture(HWND dialog, int control, HINSTANCE module, UINT bitmap);

}  // namespace suite
