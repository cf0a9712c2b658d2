// CxSkinButton of the suite library: the kit's skinned button
// (controls/SkinButtonBase.h: faces, mask region, check state, mouse and keys)
// in the suite's form: faces from a given module (the resource library), put
// on plainly at their own size, the load ending at the first face that is
// missing; three caption colours set as given; radio-info message 0x0500;
// a disabled caption in COLOR_BTNHIGHLIGHT under COLOR_GRAYTEXT; a guard that
// logs nothing.
#pragma once
#include "controls/SkinButtonBase.h"

namespace suite {

class CxSkinButton : public CSkinButtonBase {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kRadioInfoMessage = WM_USER + 0x100;

    CxSkinButton();

    // Ids of bitmaps of module, 0 for none; a missing disabled face is the normal one.
    void SetSkin(HINSTANCE module, UINT normal, UINT down, UINT over, UINT disabled, UINT focus, UINT mask);
    // The previous normal colour.
    COLORREF SetTextColor(COLORREF normal);
    // Each colour stored as given (0 included); the previous normal colour.
    COLORREF SetTextColors(COLORREF normal, COLORREF down, COLORREF over);
};

}  // namespace suite
