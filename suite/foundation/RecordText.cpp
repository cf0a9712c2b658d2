#include "suite/foundation/RecordText.h"
#include <cstring>
#include <cwchar>

namespace suite {

bool WriteRecordText(wchar_t* field, size_t units, const CString& text)
{
    const size_t length = static_cast<size_t>(text.GetLength());
    std::memset(field, 0, units * sizeof(wchar_t));
    if (length >= units || wcsnlen(text.GetString(), length) != length)
        return false;
    std::memcpy(field, text.GetString(), length * sizeof(wchar_t));
    return true;
}

bool ReadRecordText(const wchar_t* field, size_t units, std::wstring& text)
{
    const size_t length = wcsnlen(field, units);
    if (length == units)
        return false;
    text.assign(field, length);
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
