/*
 * Opens a help topic through HtmlHelpW, which is looked up at the first call; a failed lookup
 * yields a null window handle.
 */
#include "tools/HelpTopic.h"
#include "classlib/String.h"
#include "foundation/CPUInfo.h"

namespace {
constexpr UINT kHelpContextCommand = 15; // HH_HELP_CONTEXT
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

HtmlHelpFunction HtmlHelpEntry()
{
    // Runs once per process. A failure is remembered as well, so later calls do not try again.
    static HtmlHelpFunction entry = [] {
        wchar_t folder[MAX_PATH] = {};
        UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        // With too small a buffer the system returns the size it needs, so MAX_PATH or more means
        // that no folder was written.
        if (length == 0 || length >= MAX_PATH)
            return HtmlHelpFunction(nullptr);
        HMODULE module = LoadLibraryW((CString(folder) + L"\\hhctrl.ocx").GetString());
        return module ? reinterpret_cast<HtmlHelpFunction>(
                            reinterpret_cast<void*>(GetProcAddress(module, "HtmlHelpW")))
                      : HtmlHelpFunction(nullptr);
    }();
    return entry;
}
} // namespace

HWND OpenHelpTopic(HWND caller, DWORD context)
{
    HtmlHelpFunction entry = HtmlHelpEntry();
    if (!entry)
        return nullptr;
    CString file = CCPUInfo().GetInstallPath() + L"Veltrix.chm";
    return entry(caller, file, kHelpContextCommand, context);
}
