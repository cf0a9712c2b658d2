// CEnumProcess: the running processes with their executable paths; finding
// and ending processes by name or path; ending and restarting Windows
// Explorer; restarting, shutting down or logging off Windows.
//
// The object picks its way of listing processes by Windows version when it is
// made: the process status library (PSAPI) on Windows NT 4.0 and 2000, the tool
// help functions of Kernel32 everywhere else. Both are loaded by name at run
// time. The debug privilege, which reading and ending other users' processes
// takes, is switched on only while an operation that opens processes runs and
// is put back as it was afterwards. Make one where it is needed and use it on
// one thread.
#pragma once
#include "classlib/Collections.h"
#include "classlib/String.h"
#include <tlhelp32.h>

// Called by a walk for each process: its executable's base name, its full path
// in long form (empty when it cannot be read), its id, a handle opened for
// querying (null on Windows 9x; closed by the walk after the call), the
// caller's context, and a flag the callback sets to nonzero to end the walk.
// The result is not used.
typedef BOOL (CALLBACK* PROCESSCALLBACK)(LPCWSTR name, LPCWSTR longPath, DWORD processId, HANDLE process,
                                         LPVOID context, int* stop);

// Called by a module walk for each module of the process: the process id, a
// handle of the process opened for reading, the walk's context text, the
// module's handle, its path in long form, the caller's object, and a flag the
// callback sets to nonzero to end the walk.
typedef BOOL (CALLBACK* MODULECALLBACK)(DWORD processId, HANDLE process, LPCWSTR context, HMODULE module,
                                        LPCWSTR longPath, LPVOID object, int* stop);

// Called by the thread walk for each thread whose owner can be opened: the
// owner's id, the thread's id, the owner's main module path, the caller's
// context, and a flag the callback sets to nonzero to end the walk.
typedef BOOL (CALLBACK* THREADCALLBACK)(DWORD processId, DWORD threadId, LPCWSTR ownerPath, LPVOID context,
                                        int* stop);

// The table of process functions: the process status library (PSAPI) and
// its functions, the tool help functions of Kernel32, and the version record
// of the Windows they were chosen for. A library or function that is not
// loaded is null.
struct ProcessFunctions {
    typedef BOOL(WINAPI* EnumProcessesFn)(DWORD*, DWORD, DWORD*);
    typedef BOOL(WINAPI* EnumProcessModulesFn)(HANDLE, HMODULE*, DWORD, DWORD*);
    typedef DWORD(WINAPI* ModuleTextFn)(HANDLE, HMODULE, LPWSTR, DWORD);
    typedef HANDLE(WINAPI* CreateSnapshotFn)(DWORD, DWORD);
    typedef BOOL(WINAPI* ProcessWalkFn)(HANDLE, PROCESSENTRY32W*);
    typedef BOOL(WINAPI* ModuleWalkFn)(HANDLE, MODULEENTRY32W*);
    typedef BOOL(WINAPI* ThreadWalkFn)(HANDLE, THREADENTRY32*);

    HMODULE m_hPsapi = nullptr;
    EnumProcessesFn m_pEnumProcesses = nullptr;
    EnumProcessModulesFn m_pEnumProcessModules = nullptr;
    ModuleTextFn m_pGetModuleFileNameExW = nullptr;
    ModuleTextFn m_pGetModuleBaseNameW = nullptr;

    HMODULE m_hKernel32 = nullptr;
    CreateSnapshotFn m_pCreateToolhelp32Snapshot = nullptr;
    ProcessWalkFn m_pProcess32FirstW = nullptr;
    ProcessWalkFn m_pProcess32NextW = nullptr;
    ModuleWalkFn m_pModule32FirstW = nullptr;
    ModuleWalkFn m_pModule32NextW = nullptr;
    ThreadWalkFn m_pThread32First = nullptr;
    ThreadWalkFn m_pThread32Next = nullptr;

    OSVERSIONINFOW m_osVersion{};
};

class CEnumProcess : protected ProcessFunctions {
public:
    CEnumProcess();
    virtual ~CEnumProcess();
    CEnumProcess(const CEnumProcess&) = delete;
    CEnumProcess& operator=(const CEnumProcess&) = delete;

    // Calls the callback for every process; 1 when at least one was reported.
    BYTE EnumRunningProcesses(PROCESSCALLBACK callback, LPVOID context);

    // The one walk behind every query. With a callback every process goes to
    // it. Otherwise a process matches when its executable name (fullPath 0) or
    // its full path in long form (fullPath 1) equals name, ignoring case; for
    // a match its id goes to processIdOut when given (the last match wins),
    // else with end it is ended with exit code 0 (the result is then whether
    // that worked), else m_nMatchCount counts it. With endChildren, processes
    // listed after an ended one whose parent it is are ended too. 1 when a
    // process was reported or matched.
    BYTE HandleRequest(LPCWSTR name, BYTE end, PROCESSCALLBACK callback, LPVOID context, DWORD* processIdOut,
                       BYTE fullPath, BYTE endChildren);

    // HandleRequest without callback, context or id output.
    BYTE IsProcessRunning(LPCWSTR name, BYTE end, BYTE fullPath, BYTE endChildren);

    // Ends the process with exit code 0: 0 when it cannot be opened, else 1,
    // whatever the ending did (a process that ended by itself in between
    // counts as ended).
    BYTE KillProcess(DWORD processId);

    // The id of a process whose full path in long form is path (ignoring
    // case; the last listed wins); 0 when none runs.
    DWORD _GetProcID(LPCWSTR path);

    // The modules of the process (see GetProcessModuleList): the object's
    // string list is emptied, filled with each module's long path (with
    // withProgram, each path after its entry of the walk) and appended to
    // names. Always 1.
    BYTE GetProcessModuleNames(DWORD processId, CStringArray& names, BYTE withProgram);

    // Calls the callback for each module of the process: without withProgram
    // the modules whose path ends in ".exe" are passed over. With withProgram
    // and a callback, each module first appends to the object's string list
    // its name when it is a program or library (".exe", ".dll"), else an
    // empty text. 0 for process id 0 or when the process or its module list
    // cannot be opened; otherwise that of the tool help walk's last step (0 at
    // its normal end), or 1 after a PSAPI walk.
    DWORD GetProcessModuleList(DWORD processId, LPCWSTR context, MODULECALLBACK callback, LPVOID object,
                               BYTE withProgram);

    // Calls the callback for every thread of the system whose owner can be
    // opened and has a readable main module path. 0 when the tool help
    // thread walk or GetModuleFileNameExW is missing, on the PSAPI walk's
    // versions of Windows, or when no thread can be listed; else 1.
    BYTE EnumAllThreadsInSystem(THREADCALLBACK callback, LPVOID context, DWORD snapshotProcessId);

    // True where the processes are listed through PSAPI (Windows NT 4.0 and
    // 2000) rather than through the tool help functions.
    BYTE UsesPsapi() const;

    // Writes the path of the process's first module to the debugger output
    // (or why it could not be read).
    void PrintProcessModulePath(DWORD processId);

    // Makes the first process named "Explorer.exe" end itself with exit code 1;
    // 1 when one was found and opened.
    BYTE KillExplorer();
    // Starts Explorer again, shown normally, from the Windows folder.
    void RestoreExplorer();
    // Ends the Windows session, forced: 0 restart, 1 shut down and power off,
    // 2 log off. Any other type only enables the shutdown privilege.
    void RebootSystem(int type);

    // Enable one privilege of the running process's token. previous receives
    // the earlier state of what changed (one privilege); may be null.
    bool EnablePrivilege(LPCWSTR privilegeName);
    bool EnableTokenPrivilege(HANDLE token, LPCWSTR privilegeName, TOKEN_PRIVILEGES* previous);

    // The first module of the process whose module name, or else whose path,
    // begins with executableName (ignoring case), copied into entry (size
    // bytes); 0 when there is none, the name is empty or the list cannot be read.
    BYTE GetProcessModule(DWORD processId, LPCWSTR executableName, MODULEENTRY32W* entry, DWORD size);

    // Loads the libraries and functions of this Windows version into the
    // table (the constructor does): false, logged and the table's libraries
    // freed, when one of the process walk's functions is missing.
    bool InitProcessDll();
    // Frees the table's libraries and clears its functions.
    void FreeProcessDll();
    // The table as it stands, with its version record.
    const ProcessFunctions& Functions() const { return *this; }

    // Matches counted by HandleRequest since the object was made.
    int m_nMatchCount;
    // What the module walks collect (GetProcessModuleNames, GetProcessModuleList).
    CStringArray m_strList;

private:

    bool IsWindows9x() const;
    BYTE ToolHelpWalk(LPCWSTR name, BYTE end, PROCESSCALLBACK callback, LPVOID context, DWORD* processIdOut,
                      BYTE fullPath, BYTE endChildren);
    BYTE PsapiWalk(LPCWSTR name, BYTE end, PROCESSCALLBACK callback, LPVOID context, DWORD* processIdOut,
                   BYTE fullPath);
    DWORD ToolHelpModuleWalk(DWORD processId, LPCWSTR context, MODULECALLBACK callback, LPVOID object,
                             BYTE withProgram);
    DWORD PsapiModuleWalk(DWORD processId, LPCWSTR context, MODULECALLBACK callback, LPVOID object,
                          BYTE withProgram);
    // What a walk does with a matching process (see HandleRequest).
    void TakeMatch(DWORD processId, BYTE end, DWORD* processIdOut, BYTE& result, DWORD& lastEnded);
    // The id of the first process of the snapshot with that executable name
    // (ignoring case); 0 when there is none.
    DWORD _GetProcID(HANDLE snapshot, LPCWSTR executableName);

};
