// Small text and path tests the suite's helpers share.
#pragma once
#include <windows.h>
#include <string>

namespace suite {

// The text without white space at either end.
inline std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return L"";
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// Whether a file or folder is there.
inline bool PathExists(const std::wstring& path)
{
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace suite
