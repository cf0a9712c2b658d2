// CToolTipCtrlEx of the suite library: the kit's self-placing tool tip (white
// panel, yellow band, brown frame, arrow towards the tool), whose paint logs
// what goes wrong to the suite's log.
#pragma once
#include "controls/ToolTipCtrlEx.h"

namespace suite {

class CToolTipCtrlEx : public ::CToolTipCtrlEx {
    DECLARE_MESSAGE_MAP()
protected:
    void OnPaint();
};

}  // namespace suite
