// The list class of each scan category: the scanner makes a category's list
// through the maker registered for its id. Each category registers its maker
// where its list class is defined.
#pragma once

class CSystemScanner;
class CWormList;

using WormListMaker = CWormList* (*)(CSystemScanner* scanner);

// Sets the maker of the id (0 to 21; other ids are not kept) and gives the
// one it replaces (null: none).
WormListMaker RegisterWormList(int id, WormListMaker maker);
// A new list of the id's class, owned by the caller; null when the id has no
// maker.
CWormList* CreateWormList(int id, CSystemScanner* scanner);

// The maker of a list class constructed from the scanner.
template <class List>
CWormList* MakeWormList(CSystemScanner* scanner)
{
    return new List(scanner);
}
