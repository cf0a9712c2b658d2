// The list and item classes of each scan category: the scanner makes a
// category's list, and an item for an entry it removes, through the makers
// kept for its id. The scanner's own categories start with the makers of
// ScannerWormLists.cpp; a test may put a list maker of its own in place.
#pragma once
#include "classlib/String.h"

class CSystemScanner;
class CWorm;
class CWormList;

using WormListMaker = CWormList* (*)(CSystemScanner* scanner);
using WormMaker = CWorm* (*)(const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2);

struct WormClassMakers {
    WormListMaker list = nullptr;
    WormMaker item = nullptr;
};

// Sets the list maker of the id (0 to 21; other ids are not kept) and gives
// the one it replaces (null: none).
WormListMaker RegisterWormList(int id, WormListMaker maker);
// A new list of the id's class, owned by the caller; null when the id has no
// maker.
CWormList* CreateWormList(int id, CSystemScanner* scanner);
// A new item of the id's class, owned by the caller; null when the id has none.
CWorm* CreateWorm(int id, const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2);

// The maker of a list class constructed from the scanner.
template <class List>
CWormList* MakeWormList(CSystemScanner* scanner)
{
    return new List(scanner);
}

// The makers of a category list class and of its item class (List::MakeWorm,
// given by TCategoryWormList).
template <class List>
WormClassMakers CategoryClasses()
{
    return {&MakeWormList<List>, &List::MakeWorm};
}
