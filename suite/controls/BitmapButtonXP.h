// CBitmapButtonXP of the suite library: the kit's bitmap button
// (controls/BitmapButtonXP.h), owner-drawn, its normal, selected and focus
// bitmaps loaded from a given module (the resource library; the disabled one
// is left as it is), with the suite's guard, which logs to the suite log.
#pragma once
#include "controls/BitmapButtonXP.h"

namespace suite {

class CBitmapButtonXP : public ::CBitmapButtonXP {
public:
    CBitmapButtonXP();

    // The normal id is required (FALSE and nothing changed when it does not
    // load); a selected or focus id that is not 0 and does not load gives FALSE.
    BOOL LoadBitmaps(HINSTANCE module, UINT normal, UINT selected, UINT focus)
    {
        return ::CBitmapButtonXP::LoadBitmaps(module, normal, selected, focus, 0);
    }
};

}  // namespace suite
