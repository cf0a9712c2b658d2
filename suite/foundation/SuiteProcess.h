// The suite's process helpers: the debug and shutdown privileges, ending
// Explorer, restarting Windows, and the SID text of a process's user (the
// logged-on user is the owner of explorer.exe).
#pragma once
#include <windows.h>
#include <string>

namespace suite {

class CEnumProcess {
public:
    // Enables the debug privilege of the process.
    CEnumProcess();
    virtual ~CEnumProcess() = default;

    bool EnablePrivilege(const wchar_t* privilege);
    bool EnableTokenPrivilege(HANDLE token, const wchar_t* privilege, TOKEN_PRIVILEGES* previous);
    // The first process named Explorer.exe ends itself with exit code 1.
    bool KillExplorer();
    // Restarts Windows with the shutdown privilege; force closes the programs
    // without asking them. False (logged) when Windows refused.
    bool RebootSystem(bool force = true);
};

class CExecuteProcess {
public:
    // The first process whose executable name is this one (case ignored),
    // opened for the caller, who closes it; null when none runs.
    static HANDLE GetExplorerProcessHandle(const wchar_t* executableName);
};

std::wstring GetProcessUserSid(HANDLE process);
// "S-1-..." into text; false (and the size needed in size, with
// ERROR_INSUFFICIENT_BUFFER) when it does not fit.
bool ConvertSidToText(PSID sid, wchar_t* text, DWORD& size);
std::wstring GetLoggedOnUserSid();

} // namespace suite
