/*
 * Finds, lists and ends running processes, walks their modules and threads, and ends or restarts
 * the shell and Windows. The constructor reads the Windows version and loads the system functions
 * that fit it; the walks call these through member pointers and give 0 when the ones they test are
 * null. Requests by name and requests with a callback meet in HandleRequest, which holds the debug
 * privilege while either the PSAPI walk (NT 4.0 and 2000) or the Tool Help walk runs.
 * GetProcessModuleList splits module requests in the same way. Matches are counted in
 * m_nMatchCount and module texts gathered in m_strList, so both belong to one object and its
 * current user.
 */
#include "foundation/processes/EnumProcess.h"
#include "foundation/logs/Guard.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/logs/Log.h"
#include "foundation/processes/ProcessAccess.h"
#include "foundation/xp/LaterFunction.h"
#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

const LPCWSTR kExplorer = L"Explorer.exe";
// Room for process ids in PsapiWalk; EnumProcesses writes no more than fit, so this is also the
// most processes one walk visits.
const DWORD kMaxPsapiProcesses = 1024;
const DWORD kToolHelpPathChars = MAX_PATH;
// In characters, so about 64 KB: PsapiWalk allocates this buffer once on the heap and uses it
// again for each process.
const DWORD kPsapiPathChars = 32767;
// What the PSAPI walk reads of each process: its modules and their names.
const DWORD kModuleReadAccess = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
// What starting a thread in another process takes.
const DWORD kRemoteThreadAccess = PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                  PROCESS_VM_WRITE | PROCESS_VM_READ;
const DWORD kShutdownReason = SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_MAINTENANCE |
                              SHTDN_REASON_FLAG_PLANNED;

// A null module gives a null function, so a library that failed to load is caught by the same
// pointer tests as a missing export.
template <class Fn>
Fn ProcAddress(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// The long form of a path; the path as it is when Windows cannot make one.
CString LongPath(LPCWSTR path, DWORD chars)
{
    std::vector<wchar_t> buffer(chars, L'\0');
    DWORD length = GetLongPathNameW(path, buffer.data(), chars);
    // GetLongPathNameW gives 0 on failure and the needed size when the buffer is too small. With
    // 260 characters, a result of 260 or more therefore means that the buffer holds no usable
    // path.
    return length == 0 || length >= chars ? CString(path) : CString(buffer.data());
}

// A text shorter than the prefix does not match, because Left then gives the whole text: "ab" is
// compared with "abc" and differs. An empty prefix would match everything, so GetProcessModule
// refuses an empty name first.
bool BeginsWithNoCase(LPCWSTR text, const CString& prefix)
{
    return CString(text).Left(prefix.GetLength()).CompareNoCase(prefix) == 0;
}

// The debug privilege of the process token, on while at least one operation
// of the process that opens other processes runs, and put back as it was when
// the last one ends.
class DebugPrivilegeScope {
public:
    explicit DebugPrivilegeScope(CEnumProcess& owner)
    {
        std::lock_guard<std::mutex> hold(Lock());
        Shared& shared = State();
        // The user is counted before anything can fail, so the destructor's decrement always has
        // its partner. If a callback starts a second walk, the count goes from 1 to 2 and back to
        // 1, and the privilege stays on for the outer walk.
        if (shared.users++ > 0)
            return;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, shared.token.Receive()))
            shared.changed = owner.EnableTokenPrivilege(shared.token.Get(), SE_DEBUG_NAME, &shared.previous);
    }
    ~DebugPrivilegeScope()
    {
        std::lock_guard<std::mutex> hold(Lock());
        Shared& shared = State();
        if (--shared.users > 0)
            return;
        // Windows stores in previous only the privileges it really changed. A count of 0 means the
        // debug privilege was already on before the first user came, and it must then stay on.
        if (shared.changed && shared.previous.PrivilegeCount > 0)
            AdjustTokenPrivileges(shared.token.Get(), FALSE, &shared.previous, 0, nullptr, nullptr);
        // Clearing the flag keeps a later group of users from restoring the old contents of
        // previous if their own attempt to enable the privilege fails.
        shared.changed = false;
        shared.token.Close();
    }
    // A copy would run the destructor a second time for one increment and switch the privilege off
    // under a walk still in progress.
    DebugPrivilegeScope(const DebugPrivilegeScope&) = delete;
    DebugPrivilegeScope& operator=(const DebugPrivilegeScope&) = delete;

private:
    // One state for the whole process, not one per CEnumProcess, because the privilege belongs to
    // the process token that all objects share. It is read and written only while Lock() is held.
    struct Shared {
        int users = 0;
        bool changed = false;
        KernelHandle token;
        TOKEN_PRIVILEGES previous{};
    };
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static Shared& State()
    {
        static Shared shared;
        return shared;
    }
};

} // namespace

CEnumProcess::CEnumProcess() : m_nMatchCount(0)
{
    Guarded({L"CEnumProcess::CEnumProcess"}, [&] {
        // GetVersionExW fails unless the structure's size is set beforehand. The version must be
        // known before InitProcessDll, which chooses the functions to load by it.
        m_osVersion.dwOSVersionInfoSize = sizeof(m_osVersion);
        GetVersionExW(&m_osVersion);
        InitProcessDll();
    });
}

CEnumProcess::~CEnumProcess()
{
    Guarded({L"CEnumProcess::~CEnumProcess"}, [&] { FreeProcessDll(); });
}

// True for versions 4.x and 5.0 of Windows NT. Windows XP reports 5.1 and so takes the Tool Help
// walk.
BYTE CEnumProcess::UsesPsapi() const
{
    return m_osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           (m_osVersion.dwMajorVersion == 4 || (m_osVersion.dwMajorVersion == 5 && m_osVersion.dwMinorVersion == 0));
}

bool CEnumProcess::IsWindows9x() const { return m_osVersion.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS; }

// Loads either a complete set of process functions or none: when a required one is missing,
// FreeProcessDll clears all pointers and later walks give 0 instead of calling half a set.
bool CEnumProcess::InitProcessDll()
{
    return Guarded({L"CEnumProcess::InitProcessDll"}, false, [&] {
        // The module functions of PSAPI serve the thread walk and the first
        // module's path on every version of Windows NT; the process walk of
        // NT 4.0 and 2000 needs all of them.
        if (m_osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT) {
            m_hPsapi = xp::LoadSystemLibrary(L"PSAPI.DLL");
            m_pEnumProcesses = ProcAddress<EnumProcessesFn>(m_hPsapi, "EnumProcesses");
            m_pEnumProcessModules = ProcAddress<EnumProcessModulesFn>(m_hPsapi, "EnumProcessModules");
            m_pGetModuleFileNameExW = ProcAddress<ModuleTextFn>(m_hPsapi, "GetModuleFileNameExW");
            m_pGetModuleBaseNameW = ProcAddress<ModuleTextFn>(m_hPsapi, "GetModuleBaseNameW");
        }
        // Only here are the PSAPI functions required. On later versions a missing one is no
        // failure of the start; the methods that use it test the pointer themselves.
        if (UsesPsapi()) {
            if (!m_pEnumProcesses || !m_pEnumProcessModules || !m_pGetModuleFileNameExW || !m_pGetModuleBaseNameW) {
                AddLogEntry(L"NT: Could not get the ProcAddress for process enum!");
                FreeProcessDll();
                return false;
            }
        } else if (IsWindows9x() || (m_osVersion.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                                     m_osVersion.dwMajorVersion >= 5)) {
            m_hKernel32 = xp::LoadSystemLibrary(L"KERNEL32.DLL");
            m_pCreateToolhelp32Snapshot = ProcAddress<CreateSnapshotFn>(m_hKernel32, "CreateToolhelp32Snapshot");
            m_pProcess32FirstW = ProcAddress<ProcessWalkFn>(m_hKernel32, "Process32FirstW");
            m_pProcess32NextW = ProcAddress<ProcessWalkFn>(m_hKernel32, "Process32NextW");
            m_pModule32FirstW = ProcAddress<ModuleWalkFn>(m_hKernel32, "Module32FirstW");
            m_pModule32NextW = ProcAddress<ModuleWalkFn>(m_hKernel32, "Module32NextW");
            m_pThread32First = ProcAddress<ThreadWalkFn>(m_hKernel32, "Thread32First");
            m_pThread32Next = ProcAddress<ThreadWalkFn>(m_hKernel32, "Thread32Next");
            // The two thread functions are left out of this test, since only
            // EnumAllThreadsInSystem needs them and it checks them on its own.
            if (!m_pCreateToolhelp32Snapshot || !m_pProcess32FirstW || !m_pProcess32NextW || !m_pModule32FirstW ||
                !m_pModule32NextW) {
                AddLogEntry(L"2K, XP: Could not get the ProcAddress for process enum!");
                FreeProcessDll();
                return false;
            }
        }
        return true;
    });
}

// Runs a second time from the destructor after a failed InitProcessDll; the handles set to null
// make that second run do nothing.
void CEnumProcess::FreeProcessDll()
{
    Guarded({L"CEnumProcess::FreeProcessDll"}, [&] {
        for (HMODULE* module : {&m_hPsapi, &m_hKernel32}) {
            if (*module)
                FreeLibrary(*module);
            *module = nullptr;
        }
        // The pointers lead into the libraries just released, so they have to be cleared together
        // with them.
        m_pEnumProcesses = nullptr;
        m_pEnumProcessModules = nullptr;
        m_pGetModuleFileNameExW = m_pGetModuleBaseNameW = nullptr;
        m_pCreateToolhelp32Snapshot = nullptr;
        m_pProcess32FirstW = m_pProcess32NextW = nullptr;
        m_pModule32FirstW = m_pModule32NextW = nullptr;
        m_pThread32First = m_pThread32Next = nullptr;
    });
}

// With a callback both walks hand over each process before any comparison, so the empty name and
// the full path flag have no effect here.
BYTE CEnumProcess::EnumRunningProcesses(PROCESSCALLBACK callback, LPVOID context)
{
    return Guarded({L"CEnumProcess::EnumRunningProcesses"}, BYTE(0),
                   [&] { return HandleRequest(L"", 0, callback, context, nullptr, 1, 0); });
}

// With end 0 this only looks and counts; otherwise each match is ended. The flag endChildren
// reaches the Tool Help walk alone, because EnumProcesses delivers bare ids without parents.
BYTE CEnumProcess::IsProcessRunning(LPCWSTR name, BYTE end, BYTE fullPath, BYTE endChildren)
{
    return Guarded({L"CEnumProcess::IsProcessRunning"}, BYTE(0),
                   [&] { return HandleRequest(name, end, nullptr, nullptr, nullptr, fullPath, endChildren); });
}

BYTE CEnumProcess::HandleRequest(LPCWSTR name, BYTE end, PROCESSCALLBACK callback, LPVOID context,
                                 DWORD* processIdOut, BYTE fullPath, BYTE endChildren)
{
    return Guarded({L"HandleRequest"}, BYTE(0), [&] {
        // The scope lasts until the walk returns, so the caller's callback also runs with the
        // debug privilege on.
        DebugPrivilegeScope debug(*this);
        if (UsesPsapi())
            return PsapiWalk(name, end, callback, context, processIdOut, fullPath);
        return ToolHelpWalk(name, end, callback, context, processIdOut, fullPath, endChildren);
    });
}

// Handles one matching process: a request for the id comes before ending, and ending before
// counting. The walks go on after a match, so with several matching processes the id and the
// result are those of the last one.
void CEnumProcess::TakeMatch(DWORD processId, BYTE end, DWORD* processIdOut, BYTE& result, DWORD& lastEnded)
{
    if (processIdOut) {
        *processIdOut = processId;
        result = 1;
    } else if (end) {
        // Noted before the attempt, so children are looked for even when the process itself could
        // not be ended.
        lastEnded = processId;
        result = EndProcessById(processId, 0) ? 1 : 0;
    } else {
        // The walks never set the count back, so it adds up over several calls on the same object.
        ++m_nMatchCount;
        result = 1;
    }
}

BYTE CEnumProcess::ToolHelpWalk(LPCWSTR name, BYTE end, PROCESSCALLBACK callback, LPVOID context,
                                DWORD* processIdOut, BYTE fullPath, BYTE endChildren)
{
    if (!m_pCreateToolhelp32Snapshot || !m_pProcess32FirstW || !m_pProcess32NextW)
        return 0;
    KernelHandle snapshot(m_pCreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot)
        return 0;
    const CString wanted(name);
    BYTE result = 0;
    DWORD lastEnded = 0;
    int stop = 0;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails when the size is not set.
    entry.dwSize = sizeof(entry);
    for (BOOL more = m_pProcess32FirstW(snapshot.Get(), &entry); more;
         more = m_pProcess32NextW(snapshot.Get(), &entry)) {
        const DWORD id = entry.th32ProcessID;
        bool matches = false;
        if (IsWindows9x()) {
            // Windows 9x lists full paths, and its own system libraries as processes.
            if (CString(entry.szExeFile).Right(4) == L".DLL")
                continue;
            // This branch has only the listed path to offer: the callback gets it both as name and
            // as long path, with a null process handle.
            if (callback) {
                callback(entry.szExeFile, entry.szExeFile, id, nullptr, context, &stop);
                result = 1;
                if (stop)
                    break;
                continue;
            }
            // The flag fullPath plays no part here; the name must be the full path as Windows 9x
            // lists it.
            matches = wanted.CompareNoCase(entry.szExeFile) == 0;
        } else {
            MODULEENTRY32W module{};
            module.dwSize = sizeof(module);
            // A process whose modules cannot be read keeps an empty long path. The callback still
            // receives it, but a comparison by full path cannot match it.
            const bool found = GetProcessModule(id, entry.szExeFile, &module, sizeof(module)) != 0;
            const CString longPath = found ? LongPath(module.szExePath, kToolHelpPathChars) : CString();
            if (callback) {
                // The handle is closed at the end of this pass, so the callback must not keep it.
                KernelHandle process(OpenProcessToQuery(id));
                callback(entry.szExeFile, longPath, id, process.Get(), context, &stop);
                result = 1;
                if (stop)
                    break;
                continue;
            }
            // With fullPath 0, "setup.exe" matches that program in any folder; with fullPath 1 the
            // name has to be the complete long path.
            matches = fullPath ? found && wanted.CompareNoCase(longPath) == 0
                               : wanted.CompareNoCase(entry.szExeFile) == 0;
        }
        if (matches)
            TakeMatch(id, end, processIdOut, result, lastEnded);
        // A child is known by the parent id in its own entry, compared with the match ended last:
        // after process 400 was ended, a following entry with parent 400 is ended too. A zero
        // lastEnded means nothing has been ended yet.
        if (endChildren && lastEnded != 0 && entry.th32ParentProcessID == lastEnded)
            EndProcessById(id, 0);
    }
    return result;
}

BYTE CEnumProcess::PsapiWalk(LPCWSTR name, BYTE end, PROCESSCALLBACK callback, LPVOID context, DWORD* processIdOut,
                             BYTE fullPath)
{
    if (!m_pEnumProcesses || !m_pEnumProcessModules || !m_pGetModuleFileNameExW || !m_pGetModuleBaseNameW)
        return 0;
    std::vector<DWORD> ids(kMaxPsapiProcesses);
    DWORD bytes = 0;
    if (!m_pEnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
        return 0;
    // EnumProcesses reports bytes, not entries: 400 bytes are 100 ids.
    const DWORD count = std::min<DWORD>(bytes / sizeof(DWORD), kMaxPsapiProcesses);
    const CString wanted(name);
    std::vector<wchar_t> path(kPsapiPathChars, L'\0');
    BYTE result = 0;
    DWORD lastEnded = 0;
    int stop = 0;
    for (DWORD i = 0; i < count; ++i) {
        const DWORD id = ids[i];
        // A process that cannot be opened with these rights is passed over, for callbacks and for
        // comparisons alike.
        KernelHandle process(OpenProcess(kModuleReadAccess, FALSE, id));
        if (!process)
            continue;
        HMODULE first = nullptr;
        DWORD needed = 0;
        CString longPath;
        // The first module of a process is its program file, so room for a single handle is
        // enough; the call succeeds even if more modules exist.
        const bool readable = m_pEnumProcessModules(process.Get(), &first, sizeof(first), &needed) &&
                              m_pGetModuleFileNameExW(process.Get(), first, path.data(), kPsapiPathChars) != 0;
        if (readable)
            longPath = LongPath(path.data(), kPsapiPathChars);
        if (callback) {
            // Unlike the Tool Help walk, this one does not report a process whose path it could
            // not read.
            if (!readable)
                continue;
            wchar_t baseName[MAX_PATH] = {};
            m_pGetModuleBaseNameW(process.Get(), first, baseName, MAX_PATH);
            callback(baseName, longPath, id, process.Get(), context, &stop);
            result = 1;
            if (stop)
                break;
            continue;
        }
        // This start value holds only for a process that opened but has no readable path: it
        // matches an empty name and nothing else.
        bool matches = wanted.IsEmpty();
        // For "C:\Tools\a.exe" the last backslash is at 8 and Mid(9) leaves "a.exe". Without a
        // backslash ReverseFind gives -1, and Mid(0) keeps the whole text.
        if (readable)
            matches = wanted.CompareNoCase(fullPath ? longPath : longPath.Mid(longPath.ReverseFind(L'\\') + 1)) == 0;
        if (matches)
            TakeMatch(id, end, processIdOut, result, lastEnded);
    }
    return result;
}

// Finds the first module whose name or path begins with the given name, ignoring case. As only the
// beginning counts, "app.exe" also fits a module called "app.exe.mui"; snapshot order decides
// between several.
BYTE CEnumProcess::GetProcessModule(DWORD processId, LPCWSTR executableName, MODULEENTRY32W* entry, DWORD size)
{
    return Guarded({L"CEnumProcess::GetProcessModule"}, BYTE(0), [&]() -> BYTE {
        const CString wanted(executableName);
        if (wanted.IsEmpty() || !entry || !m_pCreateToolhelp32Snapshot || !m_pModule32FirstW || !m_pModule32NextW)
            return 0;
        KernelHandle snapshot(m_pCreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
        if (!snapshot)
            return 0;
        MODULEENTRY32W module{};
        module.dwSize = sizeof(module);
        for (BOOL more = m_pModule32FirstW(snapshot.Get(), &module); more;
             more = m_pModule32NextW(snapshot.Get(), &module)) {
            if (BeginsWithNoCase(module.szModule, wanted) || BeginsWithNoCase(module.szExePath, wanted)) {
                // Copies at most size bytes, so a caller with a smaller structure gets the leading
                // part and is not overrun.
                memcpy(entry, &module, std::min<DWORD>(size, sizeof(module)));
                return 1;
            }
        }
        return 0;
    });
}

// Gives the first match in the snapshot, or 0 for none; the snapshot stays the caller's to close.
// The process functions must be loaded, which a snapshot made through m_pCreateToolhelp32Snapshot
// implies, since InitProcessDll keeps that set whole or clears it.
DWORD CEnumProcess::_GetProcID(HANDLE snapshot, LPCWSTR executableName)
{
    return Guarded({L"CEnumProcess::_GetProcID"}, DWORD(0), [&]() -> DWORD {
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = m_pProcess32FirstW(snapshot, &entry); more; more = m_pProcess32NextW(snapshot, &entry))
            if (CString(executableName).CompareNoCase(entry.szExeFile) == 0)
                return entry.th32ProcessID;
        return 0;
    });
}

// The result 1 says that the process could be opened with full access. TerminateProcess only
// starts the ending, so the process may still exist when this returns.
BYTE CEnumProcess::KillProcess(DWORD processId)
{
    return Guarded({L"CEnumProcess::KillProcess"}, BYTE(0), [&]() -> BYTE {
        KernelHandle process(OpenProcess(PROCESS_ALL_ACCESS, TRUE, processId));
        if (!process)
            return 0;
        TerminateProcess(process.Get(), 0);
        return 1;
    });
}

DWORD CEnumProcess::_GetProcID(LPCWSTR path)
{
    return Guarded({L"CEnumProcess::_GetProcID"}, DWORD(0), [&] {
        DWORD id = 0;
        // Passing the address of id makes TakeMatch store the id instead of ending or counting.
        // The comparison is by full path, and 0 means no match.
        return HandleRequest(path, 0, nullptr, nullptr, &id, 1, 0) ? id : 0;
    });
}

namespace {

// Never sets the stop flag, so the walk runs through all modules; neither walk looks at the
// returned TRUE.
BOOL CALLBACK CollectModulePath(DWORD, HANDLE, LPCWSTR, HMODULE, LPCWSTR longPath, LPVOID object, int*)
{
    static_cast<CStringArray*>(object)->Add(longPath);
    return TRUE;
}

bool EndsWithNoCase(const CString& text, LPCWSTR ending)
{
    const int length = static_cast<int>(wcslen(ending));
    return text.GetLength() >= length && text.Right(length).CompareNoCase(ending) == 0;
}

bool IsProgramOrLibrary(const CString& path) { return EndsWithNoCase(path, L".exe") || EndsWithNoCase(path, L".dll"); }

} // namespace

// Found texts are appended to names, which keeps what it held. With withProgram set they come in
// pairs: the walk adds the module's name to m_strList, then CollectModulePath adds its path, as in
// "a.dll", "c:\tools\a.dll". A caller that sets the flag has to read them two at a time.
BYTE CEnumProcess::GetProcessModuleNames(DWORD processId, CStringArray& names, BYTE withProgram)
{
    m_strList.RemoveAll();
    GetProcessModuleList(processId, L"", CollectModulePath, &m_strList, withProgram);
    names.Append(m_strList);
    return 1;
}

DWORD CEnumProcess::GetProcessModuleList(DWORD processId, LPCWSTR context, MODULECALLBACK callback, LPVOID object,
                                         BYTE withProgram)
{
    return Guarded({L"GetProcessModuleList"}, DWORD(0), [&]() -> DWORD {
        // A module snapshot takes id 0 as the calling process, so without this test the caller
        // would get its own modules.
        if (processId == 0)
            return 0;
        DebugPrivilegeScope debug(*this);
        if (UsesPsapi())
            return PsapiModuleWalk(processId, context, callback, object, withProgram);
        return ToolHelpModuleWalk(processId, context, callback, object, withProgram);
    });
}

DWORD CEnumProcess::ToolHelpModuleWalk(DWORD processId, LPCWSTR context, MODULECALLBACK callback, LPVOID object,
                                       BYTE withProgram)
{
    if (!m_pCreateToolhelp32Snapshot || !m_pModule32FirstW || !m_pModule32NextW)
        return 0;
    KernelHandle snapshot(m_pCreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
    // The walk itself reads from the snapshot; this handle is opened for the callback and closed
    // when the walk returns.
    KernelHandle process(OpenProcess(kModuleReadAccess, FALSE, processId));
    if (!snapshot || !process)
        return 0;
    int stop = 0;
    MODULEENTRY32W module{};
    module.dwSize = sizeof(module);
    BOOL more = m_pModule32FirstW(snapshot.Get(), &module);
    while (more && !stop) {
        CString path = CString(module.szExePath).MakeLower();
        // Without withProgram, each module whose path ends in ".exe" is left out, wherever it
        // stands in the list.
        if (withProgram || !EndsWithNoCase(path, L".exe")) {
            const CString longPath = LongPath(path, kToolHelpPathChars);
            if (callback) {
                // A module that is neither .exe nor .dll gets an empty name rather than none,
                // which keeps names and paths in step in m_strList.
                if (withProgram)
                    m_strList.Add(IsProgramOrLibrary(path) ? CString(module.szModule) : CString());
                callback(processId, process.Get(), context, module.hModule, longPath, object, &stop);
                if (stop)
                    break;
            }
        }
        more = m_pModule32NextW(snapshot.Get(), &module);
    }
    // Nonzero only when the callback stopped the walk, because more is 0 once the modules run out.
    // The PSAPI walk gives 1 in both cases, so the result does not mean the same on every Windows
    // version.
    return static_cast<DWORD>(more);
}

DWORD CEnumProcess::PsapiModuleWalk(DWORD processId, LPCWSTR context, MODULECALLBACK callback, LPVOID object,
                                    BYTE withProgram)
{
    if (!m_pEnumProcessModules || !m_pGetModuleFileNameExW)
        return 0;
    KernelHandle process(OpenProcess(kModuleReadAccess, FALSE, processId));
    if (!process)
        return 0;
    HMODULE modules[1024] = {};
    DWORD needed = 0;
    if (!m_pEnumProcessModules(process.Get(), modules, sizeof(modules), &needed))
        return 0;
    // The needed size counts all modules of the process, even those that found no room, so it is
    // limited to the array. With 4-byte handles, 80 bytes are 20 modules.
    const DWORD count = std::min<DWORD>(needed / sizeof(HMODULE), std::size(modules));
    int stop = 0;
    // Slot 0 holds the program itself, so the walk starts with the first library.
    for (DWORD i = 1; i < count && !stop; ++i) {
        wchar_t path[MAX_PATH] = {};
        m_pGetModuleFileNameExW(process.Get(), modules[i], path, MAX_PATH);
        if (!callback)
            continue;
        if (withProgram) {
            wchar_t baseName[MAX_PATH] = {};
            if (m_pGetModuleBaseNameW)
                m_pGetModuleBaseNameW(process.Get(), modules[i], baseName, MAX_PATH);
            CString name = CString(baseName).MakeLower();
            m_strList.Add(IsProgramOrLibrary(name) ? name : CString());
        }
        callback(processId, process.Get(), context, modules[i], LongPath(path, MAX_PATH), object, &stop);
    }
    return 1;
}

// Reports each thread with the program path of its owner. It combines both function sets, Tool
// Help for the threads and PSAPI for the path, and gives 0 on NT 4.0 and 2000.
BYTE CEnumProcess::EnumAllThreadsInSystem(THREADCALLBACK callback, LPVOID context, DWORD snapshotProcessId)
{
    return Guarded({L"CEnumProcess::EnumAllThreadsInSystem"}, BYTE(0), [&]() -> BYTE {
        if (!m_pGetModuleFileNameExW || !m_pCreateToolhelp32Snapshot || !m_pThread32First || !m_pThread32Next ||
            UsesPsapi())
            return 0;
        DebugPrivilegeScope debug(*this);
        // A thread snapshot covers the whole system whatever process id is given, so a callback
        // interested in one process has to compare the owner id itself.
        KernelHandle snapshot(m_pCreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, snapshotProcessId));
        if (!snapshot)
            return 0;
        THREADENTRY32 thread{};
        thread.dwSize = sizeof(thread);
        if (!m_pThread32First(snapshot.Get(), &thread))
            return 0;
        int stop = 0;
        // Thread32First has already delivered an entry, so the body runs before the next one is
        // fetched.
        do {
            wchar_t path[MAX_PATH] = {};
            KernelHandle owner(OpenProcess(kModuleReadAccess, FALSE, thread.th32OwnerProcessID));
            if (owner) {
                // A null module asks for the path of the program file. When the owner cannot be
                // opened or read, the path stays empty and its thread is not reported.
                m_pGetModuleFileNameExW(owner.Get(), nullptr, path, MAX_PATH);
                owner.Close();
            }
            if (path[0] && callback)
                callback(thread.th32OwnerProcessID, thread.th32ThreadID, path, context, &stop);
        } while (!stop && m_pThread32Next(snapshot.Get(), &thread));
        return 1;
    });
}

void CEnumProcess::PrintProcessModulePath(DWORD processId)
{
    Guarded({L"CEnumProcess::PrintProcessModulePath"}, [&] {
        KernelHandle process(OpenProcess(kModuleReadAccess, FALSE, processId));
        if (!process) {
            OutputDebugStringW(L"OpenProcess failed\n");
            return;
        }
        // The size is 1024 bytes, which is 256 handles of 4 bytes or 128 of 8; only the first, the
        // program, is printed.
        HMODULE modules[1024 / sizeof(HMODULE)] = {};
        DWORD needed = 0;
        wchar_t path[MAX_PATH] = {};
        if (m_pEnumProcessModules && m_pGetModuleFileNameExW &&
            m_pEnumProcessModules(process.Get(), modules, sizeof(modules), &needed) &&
            m_pGetModuleFileNameExW(process.Get(), modules[0], path, MAX_PATH))
            OutputDebugStringW(path);
        else
            OutputDebugStringW(L"FGetModuleFileNameEx failed\n");
    });
}

// Needs the Tool Help functions: where they are not loaded the snapshot is null, and the method
// logs that and gives 0. It returns without waiting, so Explorer may still be closing when the
// caller goes on.
BYTE CEnumProcess::KillExplorer()
{
    return Guarded({L"CEnumProcess::KillExplorer"}, BYTE(0), [&]() -> BYTE {
        DebugPrivilegeScope debug(*this);
        KernelHandle snapshot(m_pCreateToolhelp32Snapshot ? m_pCreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)
                                                           : nullptr);
        if (!snapshot) {
            AddLogEntry(L"failed to take Snapshot");
            return 0;
        }
        DWORD id = _GetProcID(snapshot.Get(), kExplorer);
        // Asks only for the rights a remote thread needs, not for full access. An id of 0 means no
        // Explorer was found and opens nothing.
        KernelHandle explorer(id ? OpenProcess(kRemoteThreadAccess, FALSE, id) : nullptr);
        if (!explorer)
            return 0;
        // Explorer runs the process-exit function itself, so that it ends as it
        // would on its own. Kernel32 lies at the same address in every process.
        auto exitProcess = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "ExitProcess")));
        // ExitProcess takes a single argument, as a thread routine does, so the thread parameter 1
        // becomes Explorer's exit code. Closing the thread handle afterwards does not stop the
        // thread.
        KernelHandle thread(CreateRemoteThread(explorer.Get(), nullptr, 0, exitProcess,
                                               reinterpret_cast<LPVOID>(static_cast<ULONG_PTR>(1)), 0, nullptr));
        return 1;
    });
}

void CEnumProcess::RestoreExplorer()
{
    Guarded({L"CEnumProcess::RestoreExplorer"}, [&] {
        wchar_t folder[MAX_PATH] = {};
        UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
        // A result of MAX_PATH or more is the size that would have been needed, and the folder
        // text is then not usable.
        if (length == 0 || length >= MAX_PATH)
            return;
        // The full path: a bare name would be looked for in the current folder first.
        std::string command = ToAnsi(L"\"" + CString(folder) + L"\\" + kExplorer + L"\"");
        // WinExec takes single-byte text, hence the conversion. The quotes are part of the
        // command, so a blank in the folder's name does not split it.
        WinExec(command.c_str(), SW_SHOWNORMAL);
    });
}

// Type 0 restarts, 1 shuts down and switches off, 2 logs off; any other number ends nothing,
// though the shutdown privilege has been requested by then.
void CEnumProcess::RebootSystem(int type)
{
    Guarded({L"CEnumProcess::RebootSystem"}, [&] {
        KernelHandle token;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) {
            TOKEN_PRIVILEGES previous{};
            // Restarting and shutting down need this privilege. The result is not tested, because
            // a refusal shows itself at ExitWindowsEx, which is logged below.
            EnableTokenPrivilege(token.Get(), SE_SHUTDOWN_NAME, &previous);
        } else {
            CString entry;
            entry.Format(L"In CEnumProcess::RebootSystem()OpenProcessToken false %lu", GetLastError());
            AddLogEntry(entry);
        }
        struct Kind {
            UINT flags;
            LPCWSTR name;
        };
        // The position in this table is the meaning of type, so new kinds belong at the end.
        static const Kind kinds[] = {
            {EWX_REBOOT | EWX_FORCE, L"Restart"},
            {EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCE, L"ShutDown"},
            {EWX_LOGOFF | EWX_FORCE, L"Log off"},
        };
        if (type < 0 || type >= static_cast<int>(std::size(kinds)))
            return;
        // EWX_FORCE closes programs without letting them object, so unsaved work is lost. A
        // successful call only starts the process and returns before it is finished.
        if (!ExitWindowsEx(kinds[type].flags, kShutdownReason)) {
            CString entry;
            entry.Format(L"In CEnumProcess::RebootSystem for %s ExitWindowsEx return false = %d", kinds[type].name,
                         static_cast<int>(GetLastError()));
            AddLogEntry(entry);
        }
    });
}

// The privilege stays on after the token handle is closed, since it belongs to the process; the
// former state is dropped, so this method offers no way back.
bool CEnumProcess::EnablePrivilege(LPCWSTR privilegeName)
{
    return Guarded({L"CEnumProcess::EnablePrivilege"}, false, [&] {
        KernelHandle token;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()))
            return false;
        TOKEN_PRIVILEGES previous{};
        return EnableTokenPrivilege(token.Get(), privilegeName, &previous);
    });
}

// Switches on one privilege of a token opened for adjusting and querying. When previous is given
// it receives the former state, in the form that AdjustTokenPrivileges takes to restore it.
bool CEnumProcess::EnableTokenPrivilege(HANDLE token, LPCWSTR privilegeName, TOKEN_PRIVILEGES* previous)
{
    return Guarded({L"CEnumProcess::EnableTokenPrivilege"}, false, [&] {
        if (!token || token == INVALID_HANDLE_VALUE)
            return false;
        TOKEN_PRIVILEGES wanted{};
        wanted.PrivilegeCount = 1;
        wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        // Windows names a privilege by a number that may differ from one start to the next, so it
        // is looked up each time.
        if (!LookupPrivilegeValueW(nullptr, privilegeName, &wanted.Privileges[0].Luid))
            return false;
        DWORD previousSize = sizeof(TOKEN_PRIVILEGES);
        if (!AdjustTokenPrivileges(token, FALSE, &wanted, previous ? sizeof(TOKEN_PRIVILEGES) : 0, previous,
                                   previous ? &previousSize : nullptr))
            return false;
        // AdjustTokenPrivileges reports success even if the account does not hold the privilege,
        // and only the last error tells. It must be read before another system call can replace
        // it.
        return GetLastError() != ERROR_NOT_ALL_ASSIGNED;
    });
}
