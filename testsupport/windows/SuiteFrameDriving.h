// Driving the suite library's module frame from a test thread: the frame's
// pages, their controls' texts, the language file beside the test program
// and waiting while the UI thread serves the windows.
#pragma once
#include "classlib/Afx.h"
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

// ArdentisDLL.dll of the folder, loaded as the suite's host loads it, and the
// host's window ("Suite host") the frames are opened for.
class CArdentisHost {
public:
    CArdentisHost();
    ~CArdentisHost();
    CArdentisHost(const CArdentisHost&) = delete;
    CArdentisHost& operator=(const CArdentisHost&) = delete;

    // The library, its export and the window are there.
    bool Ready() const { return m_open && m_parent.m_hWnd; }
    // DoModalADTDailog (ordinal 1) with the host's window and a module type.
    int Open(int moduleType) { return m_open(&m_parent, moduleType); }
    CWnd& Parent() { return m_parent; }

private:
    HMODULE m_library = nullptr;
    int(__cdecl* m_open)(CWnd*, int) = nullptr;
    CWnd m_parent;
};

} // namespace suiteframe
