// The makers of the category lists and items, one slot per category id.
#include "engine/scan/WormListFactory.h"
#include "engine/scan/CategoryTable.h"
#include "engine/scan/ScannerWormLists.h"

namespace {

// Holds one table of list and item makers, filled from ScannerCategoryClasses on the first call
// and shared by everything below. Slot checks no range itself, so its callers test the id with
// IsCategory first and answer null for an id outside it.
WormClassMakers& Slot(int id)
{
    static WormClassMakers* makers = [] {
        static WormClassMakers table[CATEGORY_COUNT];
        for (int i = 0; i < CATEGORY_COUNT; ++i)
            table[i] = ScannerCategoryClasses(i);
        return table;
    }();
    return makers[id];
}

bool IsCategory(int id)
{
    return id >= 0 && id < CATEGORY_COUNT;
}

} // namespace

WormListMaker RegisterWormList(int id, WormListMaker maker)
{
    if (!IsCategory(id))
        return nullptr;
    // Read before the slot is overwritten, so that the caller can put it back later.
    WormListMaker old = Slot(id).list;
    Slot(id).list = maker;
    return old;
}

CWormList* CreateWormList(int id, CSystemScanner* scanner)
{
    WormListMaker maker = IsCategory(id) ? Slot(id).list : nullptr;
    return maker ? maker(scanner) : nullptr;
}

CWorm* CreateWorm(int id, const CString& key, const CString& value, const CString& data, BYTE flag1, BYTE flag2)
{
    WormMaker maker = IsCategory(id) ? Slot(id).item : nullptr;
    return maker ? maker(key, value, data, flag1, flag2) : nullptr;
}
