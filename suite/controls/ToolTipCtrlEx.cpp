/*
 * Takes over WM_PAINT from the base class so that the inherited PaintTip runs inside the suite's
 * guard.
 */
#include "suite/controls/ToolTipCtrlEx.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {

BEGIN_MESSAGE_MAP(CToolTipCtrlEx, ::CToolTipCtrlEx)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CToolTipCtrlEx::OnPaint()
{
    CPaintDC dc(this);
    SuiteGuarded({L"CToolTipCtrlEx::OnPaint"}, [&] { PaintTip(dc); });
}

}  // namespace suite
