// The makers of the category lists, one slot per category id.
#include "engine/WormListFactory.h"
#include "engine/CategoryTable.h"

namespace {

WormListMaker& Slot(int id)
{
    // Being local to the function, the table is ready at the first call, even one made while
    // another file's statics are being set up. Slots start null.
    static WormListMaker makers[CATEGORY_COUNT] = {};
    return makers[id];
}

bool IsCategory(int id)
{
    return id >= 0 && id < CATEGORY_COUNT;
}

} // namespace

WormListMaker RegisterWormList(int id, WormListMaker maker)
{
    // Slot does not check its index, so the range is tested first.
    if (!IsCategory(id))
        return nullptr;
    WormListMaker old = Slot(id);
    Slot(id) = maker;
    return old;
}

CWormList* CreateWormList(int id, CSystemScanner* scanner)
{
    WormListMaker maker = IsCategory(id) ? Slot(id) : nullptr;
    return maker ? maker(scanner) : nullptr;
}
