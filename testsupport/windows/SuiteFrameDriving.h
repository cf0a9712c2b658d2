// Helpers of the tests that drive the suite library's module frame: the
// stand-in firewall object registered beside the test program, the page the
// frame's view shows, and a click on an item of the navigation bar.
#pragma once
#include <windows.h>
#include <string>

namespace suitetests {

// Registers SievelineFirewall.dll of the folder; true when it registered.
bool RegisterStandInFirewall(const std::wstring& folder);
// The visible page of the frame's view, or null.
HWND VisiblePage(HWND frame);
// Clicks the navigation bar's sub-item at index (the bar holds one folder
// whose first item is a separator) at the screen and waits for the visible
// page whose title control titleId shows title; that page, or null.
HWND OpenByTheBar(HWND frame, int index, const std::wstring& title, UINT titleId, DWORD timeoutMs = 10000);

} // namespace suitetests
