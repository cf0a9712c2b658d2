/*
 * Opens a help topic through the HTML Help control, which is loaded at the first request.
 */
#include "app/mainwin/HelpFile.h"

namespace {

constexpr UINT kHelpContextCommand = 0x000F;  // HH_HELP_CONTEXT
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

HtmlHelpFunction HtmlHelpEntry()
{
    // The lookup runs once and its failure is kept too: after a null, later calls return null
    // without trying again.
    static HtmlHelpFunction entry = [] {
        HMODULE control = LoadLibraryW(L"hhctrl.ocx");
        return control ? reinterpret_cast<HtmlHelpFunction>(GetProcAddress(control, "HtmlHelpW")) : nullptr;
    }();
    return entry;
}

} // namespace

HWND OpenHelpContext(HWND owner, const CString& helpFile, DWORD contextId)
{
    HtmlHelpFunction htmlHelp = HtmlHelpEntry();
    return htmlHelp ? htmlHelp(owner, helpFile, kHelpContextCommand, contextId) : nullptr;
}
