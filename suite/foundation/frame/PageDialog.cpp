/*
 * Answers the erase message with FALSE without calling CDialog's own handler.
 */
#include "suite/foundation/frame/PageDialog.h"

namespace suite {

BEGIN_MESSAGE_MAP(CPageDialog, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CPageDialog::OnEraseBkgnd(CDC*) { return FALSE; }

} // namespace suite
