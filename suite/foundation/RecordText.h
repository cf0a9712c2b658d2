// The text fields of the pipe records, written and read within their width:
// a text that does not fit is not cut but refused, and a field of a record
// from another process without its terminator inside it makes the record
// refused.
#pragma once
#include "classlib/String.h"
#include <cstddef>
#include <string>

namespace suite {

// Copies text with its terminator into the field of units characters; false
// (the field emptied) when it does not fit or holds a NUL.
bool WriteRecordText(wchar_t* field, size_t units, const CString& text);
template <size_t N>
bool WriteRecordText(wchar_t (&field)[N], const CString& text)
{
    return WriteRecordText(field, N, text);
}

// The field's text up to its terminator or the end of the field, whichever
// comes first: for the records whose texts may fill their fields.
std::wstring RecordTextUpToEnd(const wchar_t* field, size_t units);

// The field's text up to its terminator; false when none lies within it.
bool ReadRecordText(const wchar_t* field, size_t units, CString& text);
bool ReadRecordText(const wchar_t* field, size_t units, std::wstring& text);
template <size_t N, class Text>
bool ReadRecordText(const wchar_t (&field)[N], Text& text)
{
    return ReadRecordText(field, N, text);
}

} // namespace suite
