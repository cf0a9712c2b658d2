#include "foundation/HelpFile.h"
#include "foundation/CPUInfo.h"

bool OpenHelpTopic(HWND owner, int context)
{
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    static HMODULE module = ::LoadLibraryW(L"hhctrl.ocx");
    if (!module)
        return false;
    auto help = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(::GetProcAddress(module, "HtmlHelpW")));
    if (!help)
        return false;
    constexpr UINT kHelpContext = 15;
    const CString file = CCPUInfo().GetInstallPath() + L"Veltrix.chm";
    return help(owner, file, kHelpContext, (DWORD_PTR)context) != nullptr;
}
