/*
 * Looks up a dialog's control and its current size in pixels; without a control both stay empty.
 */
#include "controls/DialogPicture.h"

DialogPicture FindDialogPicture(HWND dialog, int id)
{
    DialogPicture picture;
    if (!dialog || id == 0 || id == -1)
        return picture;
    picture.window = ::GetDlgItem(dialog, id);
    RECT rect{};
    if (picture.window && ::GetWindowRect(picture.window, &rect))
        picture.size = {rect.right - rect.left, rect.bottom - rect.top};
    return picture;
}
