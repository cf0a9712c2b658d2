// Value data as the registry hands it over, read as text: REG_SZ data up to
// its first NUL, REG_MULTI_SZ data as its strings.
#pragma once
#include "classlib/Afx.h"

namespace registry_data {

// The characters up to the first NUL, or all of them when there is none.
CString DataAsText(const BYTE* data, DWORD size);

// Appends the non-empty strings of REG_MULTI_SZ data; false (nothing
// appended) when the data is not a whole number of characters or its last
// string has no NUL.
bool ParseMultiString(const BYTE* data, DWORD size, CStringArray& list);

} // namespace registry_data
