// Walks a snapshot of the running processes and terminates those a predicate picks; the two public
// functions differ in that predicate alone. The define has to stand before psapi.h, since it makes
// GetModuleFileNameExW bind to psapi.dll.
#define PSAPI_VERSION 1
#include "schedscan/ProcessEnding.h"
#include "foundation/handles/KernelHandle.h"
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <functional>

namespace schedscan {

namespace {

void EndWhere(const std::function<bool(const std::wstring& name, HANDLE process)>& matches)
{
    const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return;
    // Process32FirstW fails unless the structure's size is set beforehand.
    PROCESSENTRY32W entry{sizeof(entry)};
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        // The caller's own process is spared even if its file matches.
        if (entry.th32ProcessID == GetCurrentProcessId())
            continue;
        const KernelHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                                               entry.th32ProcessID));
        // A process that cannot be opened with these rights is passed over silently.
        if (!process)
            continue;
        if (matches(entry.szExeFile, process.Get()))
            TerminateProcess(process.Get(), 1);
    }
}

} // namespace

void EndProcessesAt(const std::wstring& path)
{
    EndWhere([&](const std::wstring&, HANDLE process) {
        wchar_t image[MAX_PATH] = {};
        // A failed path query counts as no match, so the process is left running.
        return GetModuleFileNameExW(process, nullptr, image, MAX_PATH) && _wcsicmp(image, path.c_str()) == 0;
    });
}

void EndProcessesNamed(const std::wstring& fileName)
{
    EndWhere([&](const std::wstring& name, HANDLE) { return _wcsicmp(name.c_str(), fileName.c_str()) == 0; });
}

} // namespace schedscan
