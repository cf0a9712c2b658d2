// COMemDC: the navigation bar's double buffer, the kit's memory DC over the
// target's clip box (no copy of the target's pixels first): drawing uses the
// target's coordinates and lands on the target when the object ends. A
// printer DC is drawn into directly.
#pragma once
#include "controls/MemDC.h"

namespace suite {

class COMemDC : public ::CMemDC {
public:
    explicit COMemDC(CDC* target) : ::CMemDC(target) {}
};

}  // namespace suite
