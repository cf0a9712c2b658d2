// What the pipe tests share: a pipe name of the test's own, the command
// line of the client probe and the threads a server's process holds.
#pragma once
#include "testsupport/TestSupport.h"
#include <windows.h>
#include <tlhelp32.h>
#include <string>

namespace pipetest {

inline std::wstring UniquePipe(const wchar_t* what)
{
    return std::wstring(L"\\\\.\\pipe\\VeltrixTest-") + what + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount());
}

inline CString Probe(const std::wstring& arguments)
{
    return L"\"" + testsupport::ProgramFolder() + L"PipeClientProbe.exe\" " + CString(arguments.c_str());
}

// The threads of the process now.
inline size_t ThreadsOf(DWORD processId)
{
    size_t threads = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{sizeof(entry)};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        threads += entry.th32OwnerProcessID == processId;
    CloseHandle(snapshot);
    return threads;
}

} // namespace pipetest
