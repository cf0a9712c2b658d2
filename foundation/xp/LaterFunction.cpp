/*
 * Looks functions up by name in loaded modules or in libraries loaded from the system folder, and
 * holds the process-wide switch that makes LaterFunction report null. It also maps NTSTATUS values
 * to the thread's last error.
 */
#include "foundation/xp/LaterFunction.h"
#include <atomic>
#include <string>

namespace xp {

namespace {
std::atomic<bool> g_xpPathsForced{false};
}

FARPROC FindInLoadedModule(LPCWSTR module, LPCSTR name)
{
    HMODULE handle = GetModuleHandleW(module);
    return handle ? GetProcAddress(handle, name) : nullptr;
}

HMODULE LoadSystemLibrary(LPCWSTR library)
{
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, not a length written, so the buffer holds
    // no usable path then.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(system, length) + L"\\" + library;
    return LoadLibraryW(path.c_str());
}

FARPROC FindInSystemLibrary(LPCWSTR library, LPCSTR name)
{
    HMODULE handle = LoadSystemLibrary(library);
    return handle ? GetProcAddress(handle, name) : nullptr;
}

void ForceXpPaths(bool forced) { g_xpPathsForced = forced; }

bool XpPathsForced() { return g_xpPathsForced; }

bool SucceededWithLastError(LONG status)
{
    if (status >= 0)
        return true;
    using StatusToError = ULONG(WINAPI*)(LONG);
    static const auto toError = NtdllFunction<StatusToError>("RtlNtStatusToDosError");
    SetLastError(toError ? toError(status) : ERROR_GEN_FAILURE);
    return false;
}

} // namespace xp
