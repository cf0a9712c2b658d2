// CTransparentStatic: a static text drawn without a background over a dialog
// the skin painter paints. Its alignment, ellipsis, prefix and line-breaking
// follow the static's own style.
#pragma once
#include "classlib/Controls.h"

namespace suite {

class CTransparentStatic : public CStatic {
    DECLARE_DYNAMIC(CTransparentStatic)
    DECLARE_MESSAGE_MAP()
public:
    ~CTransparentStatic() override = default;

    // The DrawText flags that a static of this style draws its text with.
    static UINT DrawTextFlags(DWORD style);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
};

}  // namespace suite
