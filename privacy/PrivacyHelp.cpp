/*
 * Opens the help file at a context number through a function looked up at run time, so a system
 * lacking the library yields false.
 */
#include "privacy/PrivacyHelp.h"
#include "foundation/CPUInfo.h"

bool OpenHelpContext(HWND owner, int context)
{
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // The static keeps the first load's result, so a failed load is not tried again.
    static HMODULE module = ::LoadLibraryW(L"hhctrl.ocx");
    if (!module)
        return false;
    auto help = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(::GetProcAddress(module, "HtmlHelpW")));
    if (!help)
        return false;
    const CString file = CCPUInfo().GetInstallPath() + L"Veltrix.chm";
    constexpr UINT kHelpContext = 15;
    return help(owner, file, kHelpContext, (DWORD_PTR)context) != nullptr;
}
