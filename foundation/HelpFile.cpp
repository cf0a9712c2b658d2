/*
 * Looks up HtmlHelpW in the system folder's hhctrl.ocx and calls it with a context id; both open
 * functions give null when the lookup found nothing.
 */
#include "foundation/HelpFile.h"
#include "foundation/sysinfo/CPUInfo.h"

namespace {

constexpr UINT kHelpContextCommand = 0x000F;   // HH_HELP_CONTEXT
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

HtmlHelpFunction HtmlHelpEntry()
{
    // Resolved on the first call and kept, a null included, so a failed load is not tried again.
    // The library stays loaded because the pointer stays in use.
    static HtmlHelpFunction entry = [] {
        wchar_t folder[MAX_PATH] = {};
        UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        // A length of MAX_PATH or more is the size the buffer would have needed, not a path.
        if (length == 0 || length >= MAX_PATH)
            return HtmlHelpFunction(nullptr);
        HMODULE control = LoadLibraryW((CString(folder) + L"\\hhctrl.ocx").GetString());
        return control ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(control, "HtmlHelpW")))
                       : HtmlHelpFunction(nullptr);
    }();
    return entry;
}

} // namespace

HWND OpenHelpFile(HWND owner, const CString& helpFile, DWORD context)
{
    HtmlHelpFunction htmlHelp = HtmlHelpEntry();
    return htmlHelp ? htmlHelp(owner, helpFile, kHelpContextCommand, context) : nullptr;
}

HWND OpenHelpTopic(HWND owner, DWORD context)
{
    return OpenHelpFile(owner, CCPUInfo().GetInstallPath() + L"Veltrix.chm", context);
}
