// The suite's process helpers: the debug and shutdown privileges, ending
// Explorer, restarting Windows, and the SID text of a process's user (the
// logged-on user is the owner of explorer.exe).
//
// CEnumProcess is built over the 2013 programs' one (foundation/processes):
// its table of process functions, with the version record they were chosen
// for, is that class's, loaded and freed by it; this class adds the second
// PSAPI library it always loads for GetModuleFileNameExW.
#pragma once
#include "classlib/Collections.h"
#include "foundation/processes/EnumProcess.h"
#include <windows.h>
#include <tlhelp32.h>
#include <string>

namespace suite {

class CEnumProcess {
public:
    // Reads the version record, loads the libraries and enables the debug
    // privilege of the process.
    CEnumProcess();
    // Frees the libraries.
    virtual ~CEnumProcess();
    CEnumProcess(const CEnumProcess&) = delete;
    CEnumProcess& operator=(const CEnumProcess&) = delete;

    // Loads "PSAPI.DLL" and its GetModuleFileNameExW when not loaded, then the
    // table's libraries when Kernel32's are not loaded yet: true when the
    // process functions of this Windows version are there.
    bool InitProcessDll();
    // Frees every library of the object; always true.
    bool FreeProcessDll();

    bool EnablePrivilege(const wchar_t* privilege);
    bool EnableTokenPrivilege(HANDLE token, const wchar_t* privilege, TOKEN_PRIVILEGES* previous);
    // The first process named Explorer.exe ends itself with exit code 1.
    bool KillExplorer();
    // Restarts Windows, forced: with the shutdown privilege, the programs
    // closed without asking them. A failure is logged.
    void RebootSystem();
    // The restart behind RebootSystem, forced or with the programs asked to
    // close: false (logged) when Windows refused.
    bool RestartWindows(bool force);
    // The first process of the snapshot whose executable name is this one
    // (case ignored), opened with all access and an inheritable handle for
    // the caller, who closes it; entry holds its snapshot entry. Null when
    // none runs or the walk is not loaded.
    HANDLE _GetProcID(const wchar_t* executableName, PROCESSENTRY32W& entry, HANDLE snapshot);

    // The table of process functions and its version record.
    const ProcessFunctions& Functions() const { return m_processes.Functions(); }

    int m_nMode = 0;                       // 0 from the constructor
    CStringArray m_strProcessNames;        // not used by the operations
    HMODULE m_hPsapiDll = nullptr;         // the second PSAPI library, always loaded
    ProcessFunctions::ModuleTextFn m_pGetModuleFileNameExW = nullptr;

private:
    ::CEnumProcess m_processes;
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
