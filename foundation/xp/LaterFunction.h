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
