// CColorStatic of the suite library: the kit's coloured label
// (controls/ColorStatic.h: its text colour on the button-face colour read at
// its construction, answered through the reflected WM_CTLCOLOR), with the
// suite's guard, which logs to the suite log.
#pragma once
#include "controls/ColorStatic.h"

namespace suite {

class CColorStatic : public ::CColorStatic {
public:
    CColorStatic();
};

}  // namespace suite
