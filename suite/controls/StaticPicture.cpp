/*
 * Loads the bitmap and finds the control before changing anything, so a failure leaves the old
 * picture in place.
 */
#include "suite/controls/StaticPicture.h"

namespace suite {

bool ShowStaticPicture(HWND dialog, int control, HINSTANCE module, UINT bitmap)
{
    HWND picture = ::GetDlgItem(dialog, control);
    HBITMAP loaded = module ? ::LoadBitmapW(module, MAKEINTRESOURCEW(bitmap)) : nullptr;
    if (!picture || !loaded) {
        // No static took this bitmap, so it is freed here.
        if (loaded)
            ::DeleteObject(loaded);
        return false;
    }
    if (HBITMAP old = (HBITMAP)::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)loaded))
        ::DeleteObject(old);
    return true;
}

}  // namespace suite
