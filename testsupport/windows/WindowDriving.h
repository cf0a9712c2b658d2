// Driving the optimizer windows from a test: each runs modally on a thread of
// its own while the test reads its controls and presses its buttons.
#pragma once
#include "classlib/Afx.h"
#include "controls/HTMLListCtrl.h"
#include <functional>
#include <vector>

namespace windowdriving {

inline constexpr LPCWSTR kRamTitle = L"RAM Optimizer Report - Kel Veltrix";
inline constexpr LPCWSTR kPageTitle = L"Internet Optimizer - Kel Veltrix";
inline constexpr LPCWSTR kDetailsTitle = L"Internet Optimizer Details - Kel Veltrix";

// The fonts and the common controls the windows need, once per test.
void PrepareWindows();
CString TextOf(HWND window, int id);
// Runs dialog modally on a worker, hands the shown window to act, and closes
// it with its close button unless act did; DoModal's answer.
INT_PTR RunShown(CDialog& dialog, LPCWSTR title, const std::function<void(HWND)>& act);
// The text of the message box shown next; it is then closed.
CString AnswerMessageBox();
// Presses a button of the window and answers the message box it shows.
CString PressForMessage(HWND window, int button);
// A key pressed on the window's focused control; returns once the window's
// thread has handled it (or the window has closed).
void PressKey(HWND window, UINT key);
CHTMLListCtrl* ListOf(HWND window);
// The pictures of the list's rows.
std::vector<int> RowPictures(HWND window);
// The rows' pictures once they are pictures (waiting for a refresh that follows a message).
bool WaitForPictures(HWND window, const std::vector<int>& pictures, DWORD timeoutMs = 3000);
COLORREF PixelAt(HWND window, POINT client);
// The control's rectangle in the window's client coordinates.
CRect PlaceOf(HWND window, int id);

} // namespace windowdriving
