/*
 * Logs one guard line and, if that throws, falls back to the debugger output.
 */
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"

namespace suite {

void SuiteGuardLine(LPCWSTR line) noexcept
{
    try {
        AddLogEntry(line);
    } catch (...) {
        OutputDebugStringW(L"Exception caught while logging a caught exception\n");
    }
}

}  // namespace suite
