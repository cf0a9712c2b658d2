/*
 * Copies the strings through a CStringArray into the VARIANT, which is initialised and not
 * cleared: whatever it held before is not released.
 */
#include "privacy/servers/StringListVariant.h"
#include "classlib/Collections.h"
#include "foundation/VariantStrings.h"

HRESULT GiveStringList(const std::vector<std::wstring>& strings, VARIANT* result)
{
    if (!result)
        return E_POINTER;
    VariantInit(result);
    CStringArray list;
    for (const std::wstring& text : strings)
        list.Add(CString(text.c_str()));
    StringArrayToVariant(list, *result);  // an empty list leaves VT_EMPTY
    return S_OK;
}
