// A string list in the VARIANT form the privacy cleaner's COM servers take and
// give: VT_ARRAY | VT_BSTR over a one-dimensional SAFEARRAY of VARIANTs
// (VT_BSTR each), lower bound 0.
#pragma once
#include "classlib/Afx.h"
#include <oaidl.h>

// 0 on success; 1 when the array is empty (the VARIANT is left as it was) or
// the SAFEARRAY cannot be made.
int StringArrayToVariant(const CStringArray& strings, VARIANT& result);

// Replaces the strings with the VARIANT's; null elements are skipped.
// 0 on success, 1 after an exception.
int VariantToStringArray(const VARIANT& value, CStringArray& strings);
