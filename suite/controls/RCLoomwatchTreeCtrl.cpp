/*
 * Builds the suite's tree-list wrapper by handing the base class the placeholder, a new
 * CRCNewTreeListCtrl and the picture ids.
 */
#include "suite/controls/RCLoomwatchTreeCtrl.h"
#include "suite/controls/SuiteTreeListIds.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {
namespace {

// The entry icons by image index.
const UINT kEntryIcons[] = {220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234,
                            IDI_SUITE_ENTRY_15, 236, 237, 238, 239, 240, 241};

}  // namespace

// GetTreeCtrl casts the base's tree-list to CRCNewTreeListCtrl without a check, so the object made
// here must stay of that type.
CRCLoomwatchTreeCtrl::CRCLoomwatchTreeCtrl(CWnd* placeholder)
    : CLoomwatchTreeCtrl(placeholder, std::make_unique<CRCNewTreeListCtrl>(),
                         {IDB_SUITE_TREE_CHECKBOXES, kEntryIcons, std::size(kEntryIcons)})
{
    m_guardSink = &SuiteGuardLine;
    m_logClass = L"CRCLoomwatchTreeCtrl::";
}

}  // namespace suite
