/*
 * Turns raw registry bytes into strings by viewing them as UTF-16 characters and letting the NULs,
 * within the given size, mark where each text ends.
 */
#include "foundation/registry/RegistryValueData.h"
#include <algorithm>

namespace registry_data {

CString DataAsText(const BYTE* data, DWORD size)
{
    const wchar_t* chars = reinterpret_cast<const wchar_t*>(data);
    size_t count = size / sizeof(wchar_t);
    return CString(chars, static_cast<int>(std::find(chars, chars + count, L'\0') - chars));
}

bool ParseMultiString(const BYTE* data, DWORD size, CStringArray& list)
{
    if (size % sizeof(wchar_t) != 0)
        return false;
    const wchar_t* chars = reinterpret_cast<const wchar_t*>(data);
    size_t count = size / sizeof(wchar_t);
    // The CString built in the loop reads up to a NUL, so without this last one it would run past
    // the data.
    if (count > 0 && chars[count - 1] != L'\0')
        return false;
    for (size_t start = 0; start < count;) {
        CString item(chars + start);
        if (!item.IsEmpty())
            list.Add(item);
        start += item.GetLength() + 1;
    }
    return true;
}

} // namespace registry_data
