/*
 * Turns a fatal exception into a log line and, where the settings ask for it, a minidump.
 * InstallCrashHandlers hooks the process; on a fault the filter logs and goes through
 * HandleException when a guarded operation is current on the thread, or else straight to
 * WriteMiniDump. The dump type read from the settings file steers everything after it: whether a
 * dump is written, how its file is named and what it contains.
 */
#include "suite/foundation/CrashDump.h"
#include "foundation/handles/KernelHandle.h"
#include "suite/foundation/GuardedOperation.h"
#include "suite/foundation/SuiteLog.h"
#include <dbghelp.h>
#include <cstdio>
#include <cstdlib>

namespace suite {

namespace {

std::wstring HostProgramPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Returning lets the runtime function that met the bad argument fail with its error code instead
// of ending the process.
void __cdecl OnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t)
{
    AddLogEntry(L" == >INVALID PARAM detected for Safety Functions");
}

} // namespace

// Each text is a format with exactly one "%s", so a caller must pass one string along with it; an
// unknown code, 0 included, gets the default text.
const wchar_t* ExceptionLogText(DWORD code)
{
    switch (code) {
    case 0x80000001: return L" == >EXCEPTION_GUARD_PAGE:%s";
    case 0x80000002: return L" == >EXCEPTION_DATATYPE_MISALIGNMENT:%s";
    case 0x80000003: return L" == >EXCEPTION_BREAKPOINT:%s";
    case 0x80000004: return L" == >EXCEPTION_SINGLE_STEP:%s";
    case 0xC0000005: return L" == >EXCEPTION_ACCESS_VIOLATION:%s";
    case 0xC0000006: return L" == >EXCEPTION_IN_PAGE_ERROR:%s";
    case 0xC0000008: return L" == >EXCEPTION_INVALID_HANDLE:%s";
    case 0xC000001D: return L" == >EXCEPTION_ILLEGAL_INSTRUCTION:%s";
    case 0xC0000025: return L" == >EXCEPTION_NONCONTINUABLE_EXCEPTION:%s";
    case 0xC0000026: return L" == >EXCEPTION_INVALID_DISPOSITION:%s";
    case 0xC000008C: return L" == >EXCEPTION_ARRAY_BOUNDS_EXCEEDED:%s";
    case 0xC000008D: return L" == >EXCEPTION_FLT_DENORMAL_OPERAND:%s";
    case 0xC000008E: return L" == >EXCEPTION_FLT_DIVIDE_BY_ZERO:%s";
    case 0xC000008F: return L" == >EXCEPTION_FLT_INEXACT_RESULT:%s";
    case 0xC0000090: return L" == >EXCEPTION_FLT_INVALID_OPERATION:%s";
    case 0xC0000091: return L" == >EXCEPTION_FLT_OVERFLOW:%s";
    case 0xC0000092: return L" == >EXCEPTION_FLT_STACK_CHECK:%s";
    case 0xC0000093: return L" == >EXCEPTION_FLT_UNDERFLOW:%s";
    case 0xC0000094: return L" == >EXCEPTION_INT_DIVIDE_BY_ZERO:%s";
    case 0xC0000095: return L" == >EXCEPTION_INT_OVERFLOW:%s";
    case 0xC0000096: return L" == >EXCEPTION_PRIV_INSTRUCTION:%s";
    case 0xC00000FD: return L" == >EXCEPTION_STACK_OVERFLOW:%s";
    default: return L" == >Default Exception:%s";
    }
}

int GetDumpType()
{
    const std::wstring host = HostProgramPath();
    const size_t last = host.rfind(L'\\');
    if (last == std::wstring::npos)
        return 1;
    // The path is absolute because the profile functions look for a bare file name in the Windows
    // folder.
    const std::wstring settings = host.substr(0, last + 1) + L"setting\\CurrentSettings.ini";
    return static_cast<int>(GetPrivateProfileIntW(L"Settings", L"DUMP_TYPE", 0, settings.c_str()));
}

std::wstring DumpFilePath(int dumpType)
{
    if (dumpType == 0)
        return L"";
    const std::wstring host = HostProgramPath();
    const size_t last = host.rfind(L'\\');
    const std::wstring folder = last == std::wstring::npos ? L"" : host.substr(0, last + 1) + L"Log\\";
    const std::wstring file = last == std::wstring::npos ? host : host.substr(last + 1);
    wchar_t name[520];
    // Type 1 uses one fixed name, so the next dump replaces the last: C:\App\Host.exe gives
    // C:\App\Log\Host.exe.dmp. From type 2 on, the time, process and thread go into the name and
    // earlier dumps stay; 9:05:03 appears as 090503.
    if (dumpType < 2) {
        swprintf(name, 520, L"%ls.dmp", file.c_str());
    } else {
        SYSTEMTIME now;
        GetLocalTime(&now);
        swprintf(name, 520, L"%ls-%04d%02d%02d-%02d%02d%02d-%ld-%ld.dmp", file.c_str(), now.wYear, now.wMonth,
                 now.wDay, now.wHour, now.wMinute, now.wSecond, static_cast<long>(GetCurrentProcessId()),
                 static_cast<long>(GetCurrentThreadId()));
    }
    return folder + name;
}

// Must run on the faulting thread, whose id goes into the dump beside the exception. The Log
// folder has to exist, since CreateFileW creates no folders and its failure ends in FALSE.
BOOL WriteMiniDump(EXCEPTION_POINTERS* pointers)
{
    const int dumpType = GetDumpType();
    if (dumpType == 0)
        return TRUE;
    const std::wstring path = DumpFilePath(dumpType);
    KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return FALSE;
    // Debug help from the system folder only, never from beside the program.
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    HMODULE dbghelp = LoadLibraryW((std::wstring(system) + L"\\DBGHELP.DLL").c_str());
    using WriteDump = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                    PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
    auto write = dbghelp ? reinterpret_cast<WriteDump>(reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")))
                         : nullptr;
    if (!write) {
        // Closed before deletion: the file was opened without delete sharing, so DeleteFileW would
        // fail while the handle is open. The failed write below keeps the same order.
        file.Close();
        DeleteFileW(path.c_str());
        if (dbghelp)
            FreeLibrary(dbghelp);
        return FALSE;
    }
    // The last member is FALSE because the pointers belong to this very process. Without pointers
    // the dump is still written, just with no exception record.
    MINIDUMP_EXCEPTION_INFORMATION exception{GetCurrentThreadId(), pointers, FALSE};
    const BOOL written = write(GetCurrentProcess(), GetCurrentProcessId(), file.Get(), static_cast<MINIDUMP_TYPE>(dumpType),
                               pointers ? &exception : nullptr, nullptr, nullptr);
    if (written) {
        AddLogEntry(L"Sucessfully created Dump:%s", path.c_str());
        OutputDebugStringW((L"Sucessfully created Dump:" + path).c_str());
    } else {
        wchar_t error[64];
        // The error is fetched before logging, closing and deleting can overwrite it.
        // MiniDumpWriteDump leaves an HRESULT there, so 0x80070005 reads as 2147942405.
        swprintf(error, 64, L"Failed in creating Dump%lu", GetLastError());
        AddLogEntry(error);
        file.Close();
        DeleteFileW(path.c_str());
    }
    file.Close();
    FreeLibrary(dbghelp);
    return written;
}

LONG HandleException(DWORD code, EXCEPTION_POINTERS* pointers, const wchar_t* context, bool dump)
{
    // The line is logged before the dump is tried, so it does not depend on the dump's success;
    // nor does the returned value.
    AddLogEntry(ExceptionLogText(code), context ? context : L"");
    if (dump)
        WriteMiniDump(pointers);
    return EXCEPTION_EXECUTE_HANDLER;
}

LONG WINAPI UnhandledExceptionFilterProc(EXCEPTION_POINTERS* pointers)
{
    static const wchar_t text[] = L" == >UNHANDLED EXCEPTON FILTER: NOWHERE TO GO: Terminating!!!";
    AddLogEntry(text);
    OutputDebugStringW(text);
    // A fault inside a guarded pipe operation is named by that operation.
    if (const CGuardedOperation* operation = CGuardedOperation::Current())
        return HandleException(pointers && pointers->ExceptionRecord ? pointers->ExceptionRecord->ExceptionCode : 0,
                               pointers, operation->Context(), operation->Dump());
    // Outside a guarded operation no Dump flag is asked, so the DUMP_TYPE setting alone decides.
    // The returned value ends the process without the system's error box.
    if (pointers && pointers->ExceptionRecord)
        AddLogEntry(ExceptionLogText(pointers->ExceptionRecord->ExceptionCode), L"unhandled");
    WriteMiniDump(pointers);
    return EXCEPTION_EXECUTE_HANDLER;
}

void InstallCrashHandlers()
{
    _set_invalid_parameter_handler(OnInvalidParameter);
    // Combines the flags that suppress the boxes for critical errors (1), for faults (2) and for
    // files that cannot be opened (0x8000).
    SetErrorMode(0x8003);
    SetUnhandledExceptionFilter(UnhandledExceptionFilterProc);
}

} // namespace suite
