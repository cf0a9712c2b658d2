// The text fields of the registry cleaner's pipe records, written and read
// within their width: a text that does not fit is not cut but refused, and a
// field of a record from another process without its terminator makes the
// record refused.
#pragma once
#include "classlib/String.h"
#include <cstddef>

namespace suite::regrecover {

// Copies text with its terminator into the field of units characters; false
// (the field emptied) when it does not fit or holds a NUL.
bool WriteField(wchar_t* field, size_t units, const CString& text);
template <size_t N>
bool WriteField(wchar_t (&field)[N], const CString& text)
{
    return WriteField(field, N, text);
}

// The field's text up to its terminator; false when none lies within it.
bool ReadField(const wchar_t* field, size_t units, CString& text);
template <size_t N>
bool ReadField(const wchar_t (&field)[N], CString& text)
{
    return ReadField(field, N, text);
}

} // namespace suite::regrecover
