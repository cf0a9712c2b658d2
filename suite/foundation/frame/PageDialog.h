// CPageDialog: the base of the module pages, child dialogs of the view. The
// background is not erased: each page paints its whole client area itself.
#pragma once
#include "classlib/Afx.h"

namespace suite {

class CPageDialog : public CDialog {
public:
    CPageDialog() = default;
    ~CPageDialog() override = default;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};

} // namespace suite
