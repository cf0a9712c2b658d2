#include "service/ScannerServiceWrapper.h"

bool CSystemScannerServiceWrapper::FindsNow(int categoryId, const CString& key, const CString& otherKeyForm,
                                            const CString& value, const CString& data)
{
    m_found.clear();
    const int ids[] = {categoryId, -1};
    if (!StartSanning(ids) || IsIgnoreListUnreadable(categoryId))
        return false;
    for (const FoundEntry& entry : m_found)
        if ((entry.key.CompareNoCase(key) == 0 || entry.key.CompareNoCase(otherKeyForm) == 0) &&
            entry.value.CompareNoCase(value) == 0 && entry.data == data)
            return true;
    return false;
}
