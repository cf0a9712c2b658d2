/*
 * Copies text into and out of fixed-width fields of wide characters. Both readers go through
 * RecordTextUpToEnd and recognise a missing terminator by a result as long as the field itself.
 */
#include "suite/foundation/RecordText.h"
#include <algorithm>
#include <cstring>
#include <cwchar>

namespace suite {

bool WriteRecordText(wchar_t* field, size_t units, const CString& text)
{
    const size_t length = static_cast<size_t>(text.GetLength());
    std::memset(field, 0, units * sizeof(wchar_t));
    // Equal length is refused too, because the terminator needs a unit of its own: a field of 8
    // takes at most 7 characters.
    if (length >= units || wcsnlen(text.GetString(), length) != length)
        return false;
    std::memcpy(field, text.GetString(), length * sizeof(wchar_t));
    return true;
}

std::wstring RecordTextUpToEnd(const wchar_t* field, size_t units)
{
    return std::wstring(field, std::find(field, field + units, L'\0'));
}

bool ReadRecordText(const wchar_t* field, size_t units, std::wstring& text)
{
    std::wstring read = RecordTextUpToEnd(field, units);
    if (read.size() == units)
        return false;
    text = std::move(read);
    return true;
}

bool ReadRecordText(const wchar_t* field, size_t units, CString& text)
{
    std::wstring read;
    if (!ReadRecordText(field, units, read))
        return false;
    text = CString(read.c_str(), static_cast<int>(read.size()));
    return true;
}

} // namespace suite
