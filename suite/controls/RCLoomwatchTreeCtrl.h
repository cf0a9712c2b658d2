// CRCLoomwatchTreeCtrl of the suite library: the kit's tree-list wrapper
// (controls/LoomwatchTreeCtrl.h: header, tree-list and horizontal scroll bar
// over a page's placeholder, laid out on WM_SIZE and scrolled sideways on
// WM_HSCROLL) around the suite's tree-list, with the check boxes (619) and
// entry icons (220-234, 242, 236-241) of the library's resources; its guard
// logs to the suite log.
#pragma once
#include "controls/LoomwatchTreeCtrl.h"
#include "suite/controls/RCNewTreeListCtrl.h"

namespace suite {

class CRCLoomwatchTreeCtrl : public CLoomwatchTreeCtrl {
public:
    explicit CRCLoomwatchTreeCtrl(CWnd* placeholder);

    CRCNewTreeListCtrl& GetTreeCtrl() { return static_cast<CRCNewTreeListCtrl&>(CLoomwatchTreeCtrl::GetTreeCtrl()); }
};

}  // namespace suite
