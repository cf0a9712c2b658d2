/*
 * Walks a snapshot of the system's threads and applies one Win32 call to each thread a given
 * process owns. SuspendProcessThreads and ResumeProcessThreads differ only in the call they hand
 * to ForEachThreadOf.
 */
#include "foundation/processes/ProcessThreads.h"
#include "foundation/handles/KernelHandle.h"
#include <tlhelp32.h>
#include <cstdio>

namespace {

const DWORD kFirstOrdinaryProcessId = 8;
const DWORD kThreadAccess = THREAD_QUERY_INFORMATION | THREAD_SUSPEND_RESUME | THREAD_TERMINATE;

BYTE ForEachThreadOf(DWORD processId, LPCWSTR action, DWORD (WINAPI* step)(HANDLE))
{
    wchar_t line[64];
    swprintf(line, 64, L"======> %ls Process ID: %d", action, static_cast<int>(processId));
    OutputDebugStringW(line);
    if (processId < kFirstOrdinaryProcessId)
        return 0;
    // Suspending the caller's own threads would stop this very walk, so the own id is answered
    // before a snapshot is made.
    if (processId == GetCurrentProcessId())
        return 1;
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot)
        return 0;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof(thread);
    if (!Thread32First(snapshot.Get(), &thread))
        return 0;
    do {
        // The snapshot holds threads of the whole system, so the owner is compared here.
        if (thread.th32OwnerProcessID != processId)
            continue;
        KernelHandle handle(OpenThread(kThreadAccess, FALSE, thread.th32ThreadID));
        if (handle)
            step(handle.Get());
    } while (Thread32Next(snapshot.Get(), &thread));
    return 1;
}

} // namespace

BYTE SuspendProcessThreads(DWORD processId) { return ForEachThreadOf(processId, L"Suspending", SuspendThread); }

BYTE ResumeProcessThreads(DWORD processId) { return ForEachThreadOf(processId, L"Resuming", ResumeThread); }
