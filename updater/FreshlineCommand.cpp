#include "updater/FreshlineCommand.h"
#include <shellapi.h>

namespace freshline {

bool IsAutomaticRun(LPCWSTR commandLine)
{
    if (!commandLine) return false;
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(commandLine, &count);
    if (!arguments) return false;
    bool automatic = false;
    for (int i = 1; i < count && !automatic; ++i) {
        automatic = ::lstrcmpiW(arguments[i], L"-AUTO") == 0;
    }
    ::LocalFree(arguments);
    return automatic;
}

}  // namespace freshline
