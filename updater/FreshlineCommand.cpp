/*
 * Splits a command line into arguments and compares each whole one with "-AUTO", ignoring case.
 */
#include "updater/FreshlineCommand.h"
#include "foundation/processes/CommandArguments.h"

namespace freshline {

bool IsAutomaticRun(LPCWSTR commandLine)
{
    for (const CString& argument : CommandArguments(commandLine))
        if (argument.CompareNoCase(L"-AUTO") == 0) return true;
    return false;
}

}  // namespace freshline
