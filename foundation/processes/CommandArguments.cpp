/*
 * Turns a command line into its argument words; a null, empty or unsplittable line gives an empty
 * list.
 */
#include "foundation/processes/CommandArguments.h"
#include <shellapi.h>

std::vector<CString> CommandArguments(LPCWSTR commandLine)
{
    std::vector<CString> words;
    if (!commandLine || !*commandLine) return words;
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(commandLine, &count);
    if (!arguments) return words;
    for (int i = 1; i < count; ++i) words.emplace_back(arguments[i]);
    ::LocalFree(arguments);
    return words;
}
