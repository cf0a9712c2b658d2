/*
 * Converts string lists to and from a VARIANT holding a one-dimensional SAFEARRAY. The writer
 * fills the array in place, and the reader goes by the array's own feature flags rather than the
 * VARIANT's type, so it takes arrays of VARIANTs as well as arrays of plain BSTRs.
 */
#include "foundation/VariantStrings.h"
#include "foundation/logs/Guard.h"
#include <oleauto.h>

int StringArrayToVariant(const CStringArray& strings, VARIANT& result)
{
    const INT_PTR count = strings.GetSize();
    if (count == 0)
        return 1;
    result.vt = VT_ARRAY | VT_BSTR;
    SAFEARRAYBOUND bound = {(ULONG)count, 0};
    SAFEARRAY* array = ::SafeArrayCreate(VT_VARIANT, 1, &bound);
    if (!array)
        return 1;
    VARIANT* elements = nullptr;
    if (SUCCEEDED(::SafeArrayAccessData(array, (void**)&elements))) {
        Unlogged(0, [&] {
            for (INT_PTR i = 0; i < count; ++i) {
                const CString& text = strings.GetAt(i);
                elements[i].vt = VT_BSTR;
                // The explicit length keeps null characters inside the text; the string belongs to
                // the array from here on and is freed when the array is destroyed.
                elements[i].bstrVal = ::SysAllocStringLen(text, (UINT)text.GetLength());
            }
            return 0;
        });
        ::SafeArrayUnaccessData(array);
    }
    result.parray = array;
    return 0;
}

int VariantToStringArray(const VARIANT& value, CStringArray& strings)
{
    return Unlogged(1, [&] {
        // Cleared before the array is looked at, so a null or multi-dimensional array gives an
        // empty list and still 0.
        strings.RemoveAll();
        SAFEARRAY* array = value.parray;
        if (!array || ::SafeArrayGetDim(array) != 1)
            return 0;
        LONG lower = 0, upper = -1;
        ::SafeArrayGetLBound(array, 1, &lower);
        ::SafeArrayGetUBound(array, 1, &upper);
        // Both bounds are inclusive: 0 and 2 give 3 elements, and the starting values 0 and -1
        // give none.
        const LONG count = upper - lower + 1;
        // The elements are read in place, not through SafeArrayGetElement:
        // Wine's copy of a VARIANT turns a null string into an empty one,
        // where Windows keeps it null (and null elements are skipped).
        void* data = nullptr;
        if (FAILED(::SafeArrayAccessData(array, &data)))
            return 0;
        for (LONG i = 0; i < count; ++i) {
            BSTR text = nullptr;
            if (array->fFeatures & FADF_VARIANT) {
                const VARIANT& element = static_cast<const VARIANT*>(data)[i];
                if (element.vt == VT_BSTR)
                    text = element.bstrVal;
            } else if (array->fFeatures & FADF_BSTR) {
                text = static_cast<const BSTR*>(data)[i];
            }
            // A null text adds nothing, so the list can be shorter than the array, while an empty
            // but non-null string is kept.
            if (text)
                strings.Add(CString(text, (int)::SysStringLen(text)));
        }
        ::SafeArrayUnaccessData(array);
        return 0;
    });
}
