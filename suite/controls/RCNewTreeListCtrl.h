// CRCNewTreeListCtrl of the suite library: the kit's scan-result tree-list
// (controls/NewTreeListCtrl.h: columns under an owner-drawn header, a record
// per row, check boxes that follow a category's entries, severity badges) with
// the suite's badges (bitmaps 531, 533, 532, 532 of the library's resources)
// its sort of the category rows by the digit in column 5, its category rows
// found by the first exact match of their text; its guard logs to the suite log.
#pragma once
#include "controls/NewTreeListCtrl.h"

namespace suite {

class CRCNewTreeListCtrl : public CNewTreeListCtrl {
public:
    CRCNewTreeListCtrl();

    // The top-level rows by the first character of their column 5 taken as a
    // digit (an empty text as 0 - 48), ascending or descending; their children stay.
    BOOL SortItems(BOOL ascending);
    // The order of two rows' column-5 texts: 1, -1 or 0, negated when descending.
    static int CompareByColumnFive(const CString& first, const CString& second, BOOL ascending);
};

}  // namespace suite
