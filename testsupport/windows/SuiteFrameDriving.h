// Driving the suite library's module frame from a test thread: the frame's
// pages, their controls' texts, the language file beside the test program
// and waiting while the UI thread serves the windows.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace suiteframe {

// The folder of the test program, with a trailing backslash.
std::wstring Folder();
// The text of a key of the English language file in the folder's "setting".
std::wstring LanguageText(const wchar_t* key);
std::wstring WindowText(HWND window);
// The centre of the window, in screen coordinates.
POINT CenterOf(HWND window);
// Waits up to timeoutMs on the calling thread, while the UI thread serves the windows; done()'s last answer.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// The page of the frame's view that is shown, or null.
HWND VisiblePage(HWND frame);

} // namespace suiteframe
