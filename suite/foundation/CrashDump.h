// The suite's crash handlers: the process's unhandled-exception filter, the
// filter a guarded operation's handler calls, and the minidump they write into
// "Log\" beside the host program, of the type DUMP_TYPE in section Settings of
// the host's "setting\CurrentSettings.ini" (0 or missing: no dump).
// GCC has no __try: a structured exception is met by these filters only; the
// unhandled-exception filter names a fault inside a CGuardedOperation by its
// context text.
#pragma once
#include <windows.h>
#include <string>

namespace suite {

// The log text of an exception code, with "%s" for the context.
const wchar_t* ExceptionLogText(DWORD code);
int GetDumpType();
// The dump's path for a dump type, or empty for type 0.
std::wstring DumpFilePath(int dumpType);
// Non-zero when written or when dumps are off.
BOOL WriteMiniDump(EXCEPTION_POINTERS* pointers);
// Logs the code's line with the context and, with dump set, writes a dump;
// returns EXCEPTION_EXECUTE_HANDLER.
LONG HandleException(DWORD code, EXCEPTION_POINTERS* pointers, const wchar_t* context, bool dump);
LONG WINAPI UnhandledExceptionFilterProc(EXCEPTION_POINTERS* pointers);
// What the library does at its start: no error boxes, the filter above, the
// runtime's invalid-parameter handler that logs and returns.
void InstallCrashHandlers();

} // namespace suite
