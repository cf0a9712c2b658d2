/*
 * Sorts the top-level rows of the tree-list by one character. SortItems hands CompareRecords to
 * the tree control, which calls it back with the data of two rows; that reads their column 5 and
 * leaves the decision to CompareByColumnFive.
 */
#include "suite/controls/RCNewTreeListCtrl.h"
#include "controls/TLItem.h"
#include "suite/controls/SuiteTreeListIds.h"
#include "suite/foundation/SuiteGuard.h"

namespace suite {
namespace {

const CNewTreeListCtrl::BadgeIds kBadges = {IDB_SUITE_BADGE_0, IDB_SUITE_BADGE_1, IDB_SUITE_BADGE_2,
                                            IDB_SUITE_BADGE_2};

// Only the first character counts: "3" gives 3, "12" gives 1, and an empty text gives -48, which
// sorts before every digit.
int DigitOf(const CString& text) { return (text.IsEmpty() ? 0 : (int)text[0]) - 48; }

int CALLBACK CompareRecords(LPARAM first, LPARAM second, LPARAM ascending)
{
    // A row without a record compares as an empty text.
    const auto* a = reinterpret_cast<const CTLItem*>(first);
    const auto* b = reinterpret_cast<const CTLItem*>(second);
    return CRCNewTreeListCtrl::CompareByColumnFive(a ? a->GetSubstring(5) : CString(),
                                                   b ? b->GetSubstring(5) : CString(), (BOOL)ascending);
}

}  // namespace

CRCNewTreeListCtrl::CRCNewTreeListCtrl() : CNewTreeListCtrl(kBadges)
{
    m_guardSink = &SuiteGuardLine;
    m_logClass = L"CRCNewTreeListCtrl::";
    m_logSpace = L"";
    m_bFirstExactParent = TRUE;
}

int CRCNewTreeListCtrl::CompareByColumnFive(const CString& first, const CString& second, BOOL ascending)
{
    const int a = DigitOf(first), b = DigitOf(second);
    const int order = a > b ? 1 : a < b ? -1 : 0;
    return ascending ? order : -order;
}

BOOL CRCNewTreeListCtrl::SortItems(BOOL ascending)
{
    return SuiteGuarded({L"CRCNewTreeListCtrl::SortItems"}, FALSE, [&] {
        TVSORTCB sort{TVI_ROOT, &CompareRecords, (LPARAM)ascending};
        return (BOOL)SendMessage(TVM_SORTCHILDRENCB, FALSE, (LPARAM)&sort);
    });
}

}  // namespace suite
