// Helpers of the window tests: pumping the thread's messages until something
// happened, and the program's application object.
#pragma once
#include "classlib/Afx.h"
#include "testsupport/windows/TakenMessageWatch.h"
#include <functional>

namespace windowtests {

// A visible top-level pop-up for the tests, shown without activating it:
// under Xvfb, Wine takes 2 s to hide or destroy an activated top-level window.
BOOL CreateHost(CWnd& wnd, const RECT& rect, LPCWSTR title = L"Test window");

// The child's window rectangle in its parent's client coordinates.
CRect PlaceInParent(CWnd& child);

// Dispatches the calling thread's messages until done() or timeoutMs; done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Dispatches what is queued now.
void PumpPending();
// Waits up to timeoutMs on a driver thread (the windows' thread serves them
// meanwhile); done()'s last answer.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 10000);

// The mouse as a person's arrives (SetCursorPos, SendInput), at a point of the
// screen: moved there in two steps, so that the window under it sees it move;
// a left click there. The calling thread's windows get the messages once it pumps.
void MoveMouseTo(POINT at);
void ClickAtScreen(POINT at);
// A left double click there: its clicks carry their own times, so that a
// busy machine queueing the second one late does not make two single clicks
// of them.
void DoubleClickAtScreen(POINT at);

// The top-level dialog window of this process with that caption (class
// "#32770"), waiting up to timeoutMs for it to be shown (initialised).
HWND WaitForDialog(LPCWSTR caption, DWORD timeoutMs = 5000);

// Runs look on the thread of window (another thread of this process), between
// two of its messages, and returns once it ran; FALSE when it could not.
BOOL RunOnWindowThread(HWND window, const std::function<void()>& look);

// Waits until a click at the middle of control reaches it: the windows it
// lies in are shown and have painted (a page lays its controls out as it
// paints), their thread is back at its messages, and that point of the screen
// shows the control or a child of it. false when that did not come within
// timeoutMs.
bool WaitUntilReachable(HWND control, DWORD timeoutMs = 60000);

// The test program's one application object.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"Veltrix window tests") {}
    BOOL OnIdle(LONG count) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // What the tests of the pump look at.
    std::function<BOOL(LONG)> onIdle;
    std::function<BOOL(MSG*)> preTranslate;
    std::function<BOOL()> initInstance;
    BOOL InitInstance() override { return initInstance ? initInstance() : TRUE; }
};

TestApp& App();

} // namespace windowtests
