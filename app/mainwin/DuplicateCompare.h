// The comparison of the duplicate finder's column sort: a and b compared by
// the column's kind, the absolute value of sortKey (1 whole numbers, 2 texts
// without case, 3 dates and times of the user's locale, 4 decimal numbers);
// a negative sortKey sorts descending. Equal values give 0 for every kind, so
// the order is consistent.
#pragma once
#include "classlib/String.h"

int CompareDuplicateItems(const CString& a, const CString& b, int sortKey);
