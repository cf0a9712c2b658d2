// Helpers of the tests that open the suite library's module frame as its host
// does and drive it from a thread of their own: the test program's folder and
// the language file beside it, waiting on the driver thread, where windows
// are, and the in-process COM servers the test registers in its prefix.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace suiteframe {

// The test program's folder, with a trailing backslash.
std::wstring TestFolder();
// A text of setting\English_Strings.ini beside the program; empty when missing.
std::wstring LanguageText(const wchar_t* key);
std::wstring WindowText(HWND window);
POINT CenterOf(HWND window);
// Waits up to timeoutMs on the driver thread (the UI thread serves the windows meanwhile).
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// The frame's visible page (a child of its view).
HWND VisiblePage(HWND frame);
// Registers the in-process server of the program's folder (its DllRegisterServer).
bool RegisterServer(const wchar_t* dll);

} // namespace suiteframe
