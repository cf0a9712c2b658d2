// What the pipe tests share: a pipe name of the test's own and the command
// line of the client probe.
#pragma once
#include "testsupport/TestSupport.h"
#include <windows.h>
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

} // namespace pipetest
