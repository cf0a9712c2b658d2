// How the probe programs answer: one "NAME=value" line each, in UTF-8, on
// standard output.
#pragma once
#include "classlib/String.h"
#include <string>

namespace probe {

inline void PrintLine(const char* name, const CString& value)
{
    std::string line = std::string(name) + "=" + ToUtf8(value) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

inline void PrintLine(const char* name, long long value)
{
    PrintLine(name, CString(std::to_wstring(value).c_str()));
}

inline CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace probe
