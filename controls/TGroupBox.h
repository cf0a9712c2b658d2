// CTGroupBox: a group box on which mouse clicks have no effect. The button
// and non-client button messages end at the box: neither its window
// procedure nor its parent sees them (a non-client left double click is let
// through).
#pragma once
#include "classlib/Controls.h"

class CTGroupBox : public CButton {
    DECLARE_DYNAMIC(CTGroupBox)
    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnSwallowedMouseMessage(WPARAM wParam, LPARAM lParam);
};
