// The string lists the servers give their callers, in the VARIANT form of
// foundation/VariantStrings.h (VT_EMPTY for an empty list).
#pragma once
#include <oaidl.h>
#include <string>
#include <vector>

HRESULT GiveStringList(const std::vector<std::wstring>& strings, VARIANT* result);
