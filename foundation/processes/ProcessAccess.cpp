#include "foundation/processes/ProcessAccess.h"
#include "foundation/handles/KernelHandle.h"

HANDLE OpenProcessToQuery(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        // Windows XP does not know the limited right. On later versions the
        // full right is never granted where the limited one is refused.
        process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    return process;
}

HANDLE OpenProcessToEnd(DWORD processId) { return OpenProcess(PROCESS_TERMINATE, FALSE, processId); }

bool EndProcessById(DWORD processId, UINT exitCode)
{
    KernelHandle process(OpenProcessToEnd(processId));
    return process && TerminateProcess(process.Get(), exitCode);
}
