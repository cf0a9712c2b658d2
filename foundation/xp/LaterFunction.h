// Functions of Windows newer than XP x64 (5.2), found at run time: a program
// that imported one would not load on XP x64 at all. Each family of such
// functions has a header of its own in this folder, with its XP way.
#pragma once
#include <windows.h>

namespace xp {

// The address of a function of a loaded module (kernel32, advapi32, ntdll
// ...), null where that Windows lacks it.
FARPROC FindInLoadedModule(LPCWSTR module, LPCSTR name);

// Test seam: while forced, every binding below takes its XP way, in the
// whole process, as on a Windows without the newer functions.
void ForceXpPaths(bool forced);
bool XpPathsForced();

// One newer function, looked up once; Get() is null where it is missing or
// while the XP paths are forced.
template <class Fn>
class LaterFunction {
public:
    LaterFunction(LPCWSTR module, LPCSTR name)
        : m_address(reinterpret_cast<Fn>(reinterpret_cast<void*>(FindInLoadedModule(module, name))))
    {
    }
    Fn Get() const { return XpPathsForced() ? nullptr : m_address; }

private:
    Fn m_address;
};

// A library of the system folder loaded by its full path, so that no library
// of that name elsewhere (the program's folder, the current one, PATH) is
// loaded in its place; null when it is missing. Free it with FreeLibrary.
HMODULE LoadSystemLibrary(LPCWSTR library);

// The address of a function of a system library, the library loaded from the
// system folder on the first call for it and kept for the program's life;
// null when the library or the function is missing.
FARPROC FindInSystemLibrary(LPCWSTR library, LPCSTR name);

// A function of a system library that the program does not import, so that
// the library is loaded when the function is first needed rather than while
// the program starts (each library loaded before the first window slows the
// start under Wine): keep it in a function's static to look it up once. Null
// where the library or the function is missing.
template <class Fn>
Fn OnDemandFunction(LPCWSTR library, LPCSTR name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(FindInSystemLibrary(library, name)));
}

// A function of ntdll that every Windows from XP on has (NtQueryObject ...),
// called through its address because no import library of ours names it.
template <class Fn>
Fn NtdllFunction(LPCSTR name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(FindInLoadedModule(L"ntdll.dll", name)));
}

// Sets the thread's last error from an NTSTATUS; true when it is a success.
bool SucceededWithLastError(LONG status);

} // namespace xp
