/*
 * Gives window tests their ways of waiting and the input, dialog search and thread access built on
 * them. PumpUntil dispatches messages on the calling thread, while WaitFor and WaitForDialog only
 * sleep and need another thread to serve the windows. The pump calls the system directly, so it
 * passes by TestApp's idle and pre-translate hooks. RunOnWindowThread borrows a window's thread
 * through a message hook, which WaitUntilReachable uses to learn that the thread is serving
 * messages again.
 */
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/windows/ScreenDoubleClick.h"

namespace windowtests {

namespace {
TestApp g_app;
}

TestApp& App() { return g_app; }

BOOL TestApp::OnIdle(LONG count)
{
    // The base class does its idle work in either case; a test's onIdle only replaces the answer
    // whether more is wanted.
    BOOL more = CWinApp::OnIdle(count);
    return onIdle ? onIdle(count) : more;
}

BOOL TestApp::PreTranslateMessage(MSG* msg)
{
    if (preTranslate && preTranslate(msg))
        return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

BOOL CreateHost(CWnd& wnd, const RECT& rect, LPCWSTR title)
{
    if (!wnd.CreateEx(0, nullptr, title, WS_POPUP, rect, nullptr, 0))
        return FALSE;
    wnd.ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

CRect PlaceInParent(CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    child.GetParent()->ScreenToClient(&rect);
    return rect;
}

void PumpPending()
{
    MSG msg;
    // Runs until the queue is empty, so messages that a handler posts meanwhile are dispatched as
    // well.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// For (100, 50) the cursor goes to (97, 47) first and then to the point, so there is a real move
// even if it was already there.
void MoveMouseTo(POINT at)
{
    ::SetCursorPos(at.x - 3, at.y - 3);
    // A condition that never holds turns the wait into a pause of about 50 ms during which
    // messages are still dispatched.
    PumpUntil([] { return false; }, 50);
    ::SetCursorPos(at.x, at.y);
    PumpUntil([] { return false; }, 50);
}

void ClickAtScreen(POINT at)
{
    MoveMouseTo(at);
    // The zeroed structures carry no position: the press and release happen wherever the cursor
    // is, which is why it is moved first.
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, press, sizeof(INPUT));
}

void DoubleClickAtScreen(POINT at)
{
    MoveMouseTo(at);
    SendDoubleClickHere();
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    DWORD start = ::GetTickCount();
    // Each round waits at most 10 ms for a message, so a condition that another thread fulfils
    // without any message is noticed too.
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return done();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpPending();
    }
    return true;
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return done();
        ::Sleep(20);
    }
    return true;
}

HWND WaitForDialog(LPCWSTR caption, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        // A dialog is shown once its WM_INITDIALOG has run: only then are its controls filled.
        HWND found = ::FindWindowW(L"#32770", caption);
        if (found && ::IsWindowVisible(found))
            return found;
        if (::GetTickCount() - start > timeoutMs)
            return nullptr;
        ::Sleep(20);
    }
}

namespace {

// The message sent to the window whose thread is to run a look; its lParam
// is the look.
const UINT kRunHere = ::RegisterWindowMessageW(L"Veltrix.Tests.RunHere");

// The system calls this on the thread that receives the message, before the window procedure, and
// so the look runs there. Its address is usable because both threads belong to one process.
LRESULT CALLBACK RunWhereSent(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == kRunHere)
        (*reinterpret_cast<const std::function<void()>*>(sent->lParam))();
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

BOOL RunOnWindowThread(HWND window, const std::function<void()>& look)
{
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    // Thread id 0 would ask for a hook on all threads of the desktop, so a window without a thread
    // is refused beforehand.
    HHOOK hook = thread ? ::SetWindowsHookExW(WH_CALLWNDPROC, &RunWhereSent, nullptr, thread) : nullptr;
    if (!hook)
        return FALSE;
    DWORD_PTR answer = 0;
    const BOOL sent = ::SendMessageTimeoutW(window, kRunHere, 0, reinterpret_cast<LPARAM>(&look), SMTO_NORMAL,
                                            10000, &answer) != 0;
    ::UnhookWindowsHookEx(hook);
    return sent;
}

namespace {

// The window and the windows it lies in, up to its top-level one, are shown
// and none waits for a paint.
bool ShownAndPainted(HWND window)
{
    for (HWND at = window; at; at = ::GetParent(at)) {
        if (!::IsWindowVisible(at) || ::GetUpdateRect(at, nullptr, FALSE))
            return false;
        // GetParent of a pop-up gives its owner, in which it does not lie; the climb therefore
        // ends at the first window that is not a child.
        if (!(::GetWindowLongW(at, GWL_STYLE) & WS_CHILD))
            break;
    }
    return true;
}

} // namespace

bool WaitUntilReachable(HWND control, DWORD timeoutMs)
{
    // A window without a parent or owner gives false at once, without waiting.
    HWND parent = ::GetParent(control);
    auto reachable = [&] {
        RECT rect{};
        if (!::IsWindowVisible(control) || !ShownAndPainted(parent) || !::GetWindowRect(control, &rect))
            return false;
        // Another window covering the middle point is what is found here, and the control then
        // counts as not reachable.
        HWND there = ::WindowFromPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        return there == control || ::IsChild(control, there);
    };
    // The paint that laid the controls out has ended once the thread serves a
    // message sent to it: the control is looked at again after that.
    return parent && WaitFor([&] { return reachable() && RunOnWindowThread(control, [] {}) && reachable(); },
                             timeoutMs);
}

} // namespace windowtests
