/*
 * Translates between library ids, engine ids and display names. suite::CategoryMaskBit alone sets
 * the numbering: the way back searches the forward mapping, so the two directions cannot drift
 * apart.
 */
#include "scanlib/LibraryCategories.h"
#include "engine/scan/CategoryTable.h"
#include "suite/foundation/PipeRecords.h"

namespace hivecomb {

int EngineCategoryOf(int libraryId) { return suite::CategoryMaskBit(libraryId); }

int LibraryCategoryOf(int engineId)
{
    for (int id = 0; id < kCategoryCount; ++id)
        if (EngineCategoryOf(id) == engineId)
            return id;
    return -1;
}

int LibraryCategoryOfName(const CString& name)
{
    return LibraryCategoryOf(ScanCategories().GetCategoryId(name));
}

CString LibraryCategoryName(int libraryId)
{
    const CategoryInfo* row = ScanCategories().Find(EngineCategoryOf(libraryId));
    return row ? *row->name : CString();
}

} // namespace hivecomb
