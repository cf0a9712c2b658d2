// Helpers of the tests that drive the suite library's module frame: the
// stand-in firewall object registered beside the test program, the page the
// frame's view shows, and a click on an item of the navigation bar.
#pragma once
#include "classlib/Afx.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <functional>
#include <string>

namespace suitetests {

// Registers the in-process server dll of the folder (its DllRegisterServer).
bool RegisterServerIn(const std::wstring& folder, const wchar_t* dll);
// Registers SievelineFirewall.dll of the folder; true when it registered.
bool RegisterStandInFirewall(const std::wstring& folder);
// The visible page of the frame's view, or null.
HWND VisiblePage(HWND frame);
// Clicks the navigation bar's sub-item at index (the bar holds one folder
// whose first item is a separator) at the screen, once the bar has laid out
// its rows and the first page is shown, and waits for the visible page whose
// title control titleId shows title; that page, or null. Each wait is
// guarded by timeoutMs, far above the second or two a page takes on a busy
// machine.
HWND OpenByTheBar(HWND frame, int index, const std::wstring& title, UINT titleId, DWORD timeoutMs = 60000);

} // namespace suitetests

// The same helpers for tests that name the test program's own folder.
namespace suiteframe {

// The test program's folder, with a trailing backslash.
std::wstring TestFolder();
// A text of setting\English_Strings.ini beside the program; empty when missing.
std::wstring LanguageText(const wchar_t* key);
std::wstring WindowText(HWND window);
POINT CenterOf(HWND window);
using windowtests::WaitFor;
using suitetests::VisiblePage;
// Registers the in-process server of the program's folder (its DllRegisterServer).
bool RegisterServer(const wchar_t* dll);
// Waits until a server (the stand-in scanner started by the test) listens on
// the scanner's request pipe.
bool WaitForScannerPipe(DWORD timeoutMs = 30000);

// The same as TestFolder.
std::wstring Folder();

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
