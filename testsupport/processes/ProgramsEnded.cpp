/*
 * Looks up a process by path, waits for it to end and looks again, until the lookup finds none.
 */
#include "testsupport/processes/ProgramsEnded.h"
#include "foundation/processes/EnumProcess.h"

namespace testsupport {

bool WaitUntilNoneRuns(const CString& programPath, DWORD timeoutMs)
{
    CEnumProcess processes;
    for (DWORD id; (id = processes._GetProcID(programPath)) != 0;) {
        HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
        if (!process) {
            // The same id found again means the process still runs but cannot be opened; otherwise
            // the search goes on.
            if (processes._GetProcID(programPath) == id)
                return false;  // one that cannot be waited for
            continue;          // it ended meanwhile
        }
        const DWORD waited = ::WaitForSingleObject(process, timeoutMs);
        ::CloseHandle(process);
        if (waited != WAIT_OBJECT_0)
            return false;
    }
    return true;
}

} // namespace testsupport
