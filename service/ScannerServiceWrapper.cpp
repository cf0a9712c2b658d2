/*
 * Turns the engine's per-entry notifications during one category scan into a list handed to the
 * caller.
 */
#include "service/ScannerServiceWrapper.h"

bool CSystemScannerServiceWrapper::ScanCategory(int categoryId, std::vector<FoundEntry>& found)
{
    m_found.clear();
    found.clear();
    const int ids[] = {categoryId, -1};
    if (!StartSanning(ids) || IsIgnoreListUnreadable(categoryId))
        return false;
    found.swap(m_found);
    return true;
}
