// The output of the console drivers (VeltrixScan.exe, the registry module's test
// driver): one UTF-8 line per record, fields separated by tabs.
#pragma once
#include "classlib/String.h"
#include <initializer_list>

// The text with each control character (tab, line feed, carriage return ...)
// written as "\x" and two hexadecimal digits, so that a field never splits
// its line; a backslash stays as it is, registry paths read as they are.
CString EscapeField(const CString& text);

// One record, each field escaped.
void PrintLine(std::initializer_list<CString> fields);

// A number as a field.
CString Decimal(int number);
CString Decimal(UINT64 number);
