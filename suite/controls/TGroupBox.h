// CTGroupBox of the suite library: the kit's group box (controls/TGroupBox.h:
// its own etched or flat frame and caption, the mouse swallowed), with the
// suite's guard, which logs to the suite log, and a disabled caption drawn as
// plain text (no prefix character).
#pragma once
#include "controls/TGroupBox.h"

namespace suite {

class CTGroupBox : public ::CTGroupBox {
public:
    CTGroupBox();
};

}  // namespace suite
