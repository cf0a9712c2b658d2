// Windows made through CWnd: messages arrive through the message map (chained
// to the base class's), the handle map gives the object back and temporary
// objects for foreign windows, subclassing keeps the original procedure.
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using windowtests::PumpUntil;

namespace {

const UINT WM_APP_PING = WM_APP + 1;
// Windows picks the number at run time, so it is no constant and the map takes it through
// ON_REGISTERED_MESSAGE instead of ON_MESSAGE.
const UINT g_registered = ::RegisterWindowMessageW(L"Veltrix.WindowTests.Registered");

// The base class handles create, size, a private message and the registered one.
class BaseWnd : public CWnd {
    DECLARE_DYNAMIC(BaseWnd)
    DECLARE_MESSAGE_MAP()
public:
    // Lists the calls in their order, so a test can check both which handler ran and which one ran
    // last.
    std::vector<std::string> log;
    CSize size;
    bool postNcDestroy = false;

protected:
    int OnCreate(LPCREATESTRUCTW cs)
    {
        log.push_back("create");
        return CWnd::OnCreate(cs);
    }
    // The message carries the size of the client area, not that of the whole window.
    void OnSize(UINT type, int cx, int cy) { size = CSize(cx, cy); }
    LRESULT OnPing(WPARAM wParam, LPARAM lParam) { log.push_back("base ping"); return wParam + lParam; }
    LRESULT OnRegistered(WPARAM wParam, LPARAM) { return wParam * 2; }
    void OnDestroy() { log.push_back("destroy"); CWnd::OnDestroy(); }
    // The last call an object gets for its window. A flag is enough here because the tests keep
    // their windows on the stack; nothing must delete the object.
    void PostNcDestroy() override { postNcDestroy = true; }
};

IMPLEMENT_DYNAMIC(BaseWnd, CWnd)

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_APP_PING, &BaseWnd::OnPing)
    ON_REGISTERED_MESSAGE(g_registered, &BaseWnd::OnRegistered)
END_MESSAGE_MAP()

// The derived class adds input, timer and paint handlers and replaces the ping.
class DerivedWnd : public BaseWnd {
    DECLARE_DYNAMIC(DerivedWnd)
    DECLARE_MESSAGE_MAP()
public:
    CPoint click;
    UINT clickFlags = 0;
    UINT key = 0, repeat = 0;
    int timers = 0;
    int paints = 0;
    int erases = 0;
    CWnd* focusFrom = nullptr;
    CString createClass;

protected:
    // The style is added before the window exists. The class name is read after the base call,
    // because the base fills in the library's own class when none was given.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override
    {
        cs.style |= WS_CLIPCHILDREN;
        BOOL ok = CWnd::PreCreateWindow(cs);
        createClass = cs.lpszClass;
        return ok;
    }
    // Returns 7 where the base handler would give the sum of its arguments, 1 + 2 = 3 in the test,
    // so the result alone shows which entry was used.
    LRESULT OnPing(WPARAM wParam, LPARAM lParam) { log.push_back("derived ping"); return 7; }
    void OnLButtonDown(UINT flags, CPoint pt) { clickFlags = flags; click = pt; }
    void OnKeyDown(UINT ch, UINT count, UINT flags) { key = ch; repeat = count; }
    void OnTimer(UINT_PTR id)
    {
        // Stops its own timer on the third tick, so the count stays at 3 even if more messages are
        // pumped afterwards.
        if (id == 5 && ++timers == 3)
            KillTimer(5);
    }
    void OnPaint()
    {
        // Needed although nothing is drawn: its construction and destruction validate the window's
        // update region. Without that Windows would go on asking for a paint.
        CPaintDC dc(this);
        ++paints;
    }
    BOOL OnEraseBkgnd(CDC* dc)
    {
        ++erases;
        // Tells Windows that the background is done, so the default erasing is left out.
        return TRUE;
    }
    void OnSetFocus(CWnd* old) { focusFrom = old; }
};

IMPLEMENT_DYNAMIC(DerivedWnd, BaseWnd)

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_MESSAGE(WM_APP_PING, &DerivedWnd::OnPing)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CreateTopLevel(CWnd& wnd, LPCWSTR title = L"Test window")
{
    return windowtests::CreateHost(wnd, CRect(50, 50, 350, 250), title);
}

TEST(WndTest, MessagesArriveThroughTheChainedMap)
{
    DerivedWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd)) << ::GetLastError();
    EXPECT_EQ(std::vector<std::string>{"create"}, wnd.log);
    // Position 0 means that the name starts with this text, so the window uses a class registered
    // by the library and not one from the caller.
    EXPECT_TRUE(wnd.createClass.Find(L"Veltrix") == 0) << ToUtf8(wnd.createClass);
    EXPECT_TRUE(wnd.GetStyle() & WS_CLIPCHILDREN);

    // The derived entry hides the base one; base entries still serve.
    EXPECT_EQ(7, wnd.SendMessage(WM_APP_PING, 1, 2));
    EXPECT_EQ("derived ping", wnd.log.back());
    EXPECT_EQ(42, wnd.SendMessage(g_registered, 21));

    wnd.MoveWindow(0, 0, 200, 100);
    CRect client;
    wnd.GetClientRect(&client);
    // Compared with the client rectangle, as the 200 by 100 given to MoveWindow include the frame
    // and the title.
    EXPECT_TRUE(wnd.size == client.Size()) << wnd.size.cx << "x" << wnd.size.cy;

    // A negative x checks that the packed coordinates are read as signed, as happens when the
    // mouse is captured and left of the window.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 17));
    EXPECT_TRUE(wnd.click == CPoint(-3, 17));
    EXPECT_EQ((UINT)MK_LBUTTON, wnd.clickFlags);
    // The low word of lParam holds the repeat count, so 3 arrives as the handler's second
    // argument.
    wnd.SendMessage(WM_KEYDOWN, VK_F5, 3);
    EXPECT_EQ((UINT)VK_F5, wnd.key);
    EXPECT_EQ(3u, wnd.repeat);

    wnd.SetTimer(5, 10);
    // Timer messages come through the queue, so the ticks arrive only while messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return wnd.timers == 3; }));

    // Creating and moving the window may already have painted it, so the counters are cleared
    // before the redraw.
    wnd.paints = wnd.erases = 0;
    wnd.RedrawWindow();
    EXPECT_GE(wnd.paints, 1);
    EXPECT_GE(wnd.erases, 1);

    // A message no entry takes goes to the window's own procedure.
    wnd.SetWindowText(L"New title");
    CString title;
    wnd.GetWindowText(title);
    EXPECT_EQ(CString(L"New title"), title);

    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ("destroy", wnd.log.back());
    EXPECT_TRUE(wnd.postNcDestroy);
    // The object is still there on the stack, but its handle is cleared, which keeps its
    // destructor from working on a dead window.
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

TEST(WndTest, PostedMessagesAreDispatchedToTheMap)
{
    DerivedWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    wnd.PostMessage(WM_APP_PING);
    // Right after the post the last log entry is still the one from creation; the ping is logged
    // when the pump dispatches it.
    EXPECT_TRUE(PumpUntil([&] { return wnd.log.back() == "derived ping"; }));
}

TEST(WndTest, HandleMapGivesTheObjectBackAndTemporariesForForeignWindows)
{
    DerivedWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(wnd.m_hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
    EXPECT_TRUE(CWnd::FromHandle(wnd.m_hWnd)->IsKindOf(RUNTIME_CLASS(BaseWnd)));
    EXPECT_FALSE(CWnd::FromHandle(wnd.m_hWnd)->IsKindOf(RUNTIME_CLASS(CDialog)));

    // Created with the plain API, so the library has no object for it and must make a temporary
    // one.
    HWND foreign = ::CreateWindowExW(0, L"STATIC", L"foreign", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, wnd.m_hWnd,
                                     (HMENU)77, nullptr, nullptr);
    ASSERT_NE(nullptr, foreign);
    CWnd* temporary = CWnd::FromHandle(foreign);
    ASSERT_NE(nullptr, temporary);
    EXPECT_EQ(foreign, temporary->m_hWnd);
    EXPECT_EQ(temporary, CWnd::FromHandle(foreign));
    // The search by id goes through the same map and therefore gives the same temporary as the
    // lookup by handle.
    EXPECT_EQ(temporary, wnd.GetDlgItem(77));
    // The permanent lookup answers for attached objects only and makes no temporary, so null here
    // means that nobody owns the window.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    EXPECT_EQ(&wnd, temporary->GetParent());
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));

    // Temporaries go at idle time; the window stays.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(foreign));
    // The earlier pointer is dead after the clearing and must not be used; the wrapper has to be
    // fetched anew from the handle.
    CWnd* again = CWnd::FromHandle(foreign);
    EXPECT_EQ(foreign, again->m_hWnd);

    // A window destroyed from outside lets go of its object.
    HWND hwnd = wnd.m_hWnd;
    ::DestroyWindow(hwnd);
    // The destruction messages still reach the library's procedure, and there the object is
    // detached, even though its own DestroyWindow was not called.
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
}

TEST(WndTest, WorkersTemporariesGoWhenTheWorkerEnds)
{
    DerivedWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    ASSERT_NE(nullptr, ::CreateWindowExW(0, L"STATIC", L"child", WS_CHILD, 0, 0, 50, 20, wnd.m_hWnd, (HMENU)78,
                                         nullptr, nullptr));
    // Clears wrappers left by the creation, so that the worker's single temporary is the whole
    // difference between the two counts.
    CWnd::DeleteTempMap();
    const size_t before = CWnd::GetTempCount();
    // Carries the window in and the results out. The test reads it only after the worker has
    // ended, so it needs no lock.
    struct Work {
        CWnd* window;
        CWnd* child = nullptr;
        size_t whileRunning = 0;
    } work{&wnd};
    // The caller owns the returned handle: it is waited on and then closed here.
    HANDLE worker = AfxBeginOwnedThread(
        [](LPVOID param) -> UINT {
            auto* w = static_cast<Work*>(param);
            w->child = w->window->GetDlgItem(78);
            // Has to be counted inside the worker, because its temporaries are removed when it
            // ends.
            w->whileRunning = CWnd::GetTempCount();
            return 0;
        },
        &work);
    ASSERT_NE(nullptr, worker);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(worker, 10000));
    ::CloseHandle(worker);
    // The pointer is only tested for null; what it pointed to has gone with the worker.
    EXPECT_NE(nullptr, work.child);
    EXPECT_EQ(before + 1, work.whileRunning) << "the worker's GetDlgItem made no temporary";
    EXPECT_EQ(before, CWnd::GetTempCount()) << "the worker's temporary outlived it";
}

namespace {

std::vector<std::wstring> g_reports;

// The reporter is a plain function without any context argument, so the reports are collected in a
// global list.
void RecordReport(LPCWSTR where) noexcept { g_reports.push_back(where); }

// Throws out of its window procedure for one private message.
class ThrowingWnd : public CWnd {
public:
    static const UINT WM_APP_THROW = WM_APP + 9;
    // Throws before the message map is consulted. wParam picks the kind: 0 throws an int, which is
    // no library exception, and any other value throws a library one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP_THROW) {
            if (wParam)
                AfxThrowNotSupportedException();
            throw 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST(WndTest, ExceptionOutOfAHandlerIsReportedAndTheWindowLivesOn)
{
    ThrowingWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    g_reports.clear();
    AfxSetExceptionReporter(&RecordReport);
    // Both kinds must end the same way: the sender gets 0 and the exception does not leave the
    // window procedure, as it must not travel through the system code that called it.
    for (WPARAM kind : {0, 1})
        EXPECT_EQ(0, wnd.SendMessage(ThrowingWnd::WM_APP_THROW, kind)) << "kind " << kind;
    // The reporter is set for the whole library, so it is taken out again for the tests that
    // follow.
    AfxSetExceptionReporter(nullptr);
    EXPECT_EQ((std::vector<std::wstring>{L"AfxWndProc", L"AfxWndProc"}), g_reports);
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
    wnd.SetWindowText(L"still here");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(L"still here", text);
}

TEST(WndTest, PreCreateWindowCanRefuse)
{
    struct Refusing : CWnd {
        bool postNcDestroy = false;
        BOOL PreCreateWindow(CREATESTRUCTW&) override { return FALSE; }
        void PostNcDestroy() override { postNcDestroy = true; }
    } wnd;
    EXPECT_FALSE(CreateTopLevel(wnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    // Called even though no window was ever made. A class that deletes itself in PostNcDestroy is
    // therefore freed on a refused creation too, and the caller must not use it afterwards.
    EXPECT_TRUE(wnd.postNcDestroy);
}

// Refuses later than the class above: the window exists already when -1 comes back. Windows then
// destroys it and the creation call returns null, so the object must have let go of the handle.
class FailingWnd : public CWnd {
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCTW) { return -1; }
};

BEGIN_MESSAGE_MAP(FailingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(WndTest, CreateFailingInOnCreateLeavesNoWindow)
{
    FailingWnd wnd;
    EXPECT_FALSE(CreateTopLevel(wnd));
    EXPECT_EQ(nullptr, wnd.m_hWnd);
}

} // namespace

namespace {

// A child that takes its own clicks (ON_CONTROL_REFLECT) and counts what the
// operations below send it.
class ClickTaker : public CButton {
    DECLARE_MESSAGE_MAP()
public:
    int clicks = 0;
    bool captureLost = false;

protected:
    // An entry of the form without EX counts as final, so the click does not go on to the parent.
    void OnReflectedClick() { ++clicks; }
    // Goes by the raw message through ON_MESSAGE, so it has the general signature and returns a
    // result itself.
    LRESULT OnCaptureChanged(WPARAM, LPARAM) { captureLost = true; return 0; }
};

BEGIN_MESSAGE_MAP(ClickTaker, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &ClickTaker::OnReflectedClick)
    ON_MESSAGE(WM_CAPTURECHANGED, &ClickTaker::OnCaptureChanged)
END_MESSAGE_MAP()

class ClickParent : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    int clicks = 0;

protected:
    void OnClicked() { ++clicks; }
};

BEGIN_MESSAGE_MAP(ClickParent, CWnd)
    ON_BN_CLICKED(20, &ClickParent::OnClicked)
END_MESSAGE_MAP()

TEST(WndOperationsTest, AChildTakingItsCommandHidesItFromTheParent)
{
    ClickParent parent;
    ASSERT_TRUE(windowtests::CreateHost(parent, CRect(0, 0, 200, 100)));
    ClickTaker child;
    ASSERT_TRUE(child.Create(L"Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 20));
    child.Click();
    EXPECT_EQ(1, child.clicks);
    // The parent does have an entry for id 20, so the 0 shows that the child consumed the click
    // and not that nobody was listening.
    EXPECT_EQ(0, parent.clicks);
}

TEST(WndOperationsTest, StylesFontsRegionsCaptureAndCoordinates)
{
    CWnd parent;
    ASSERT_TRUE(windowtests::CreateHost(parent, CRect(100, 100, 400, 300)));
    ClickTaker child;
    ASSERT_TRUE(child.Create(L"Go", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 20, 60, 40), &parent, 21));

    EXPECT_TRUE(child.ModifyStyle(0, WS_DISABLED));
    // The result says whether the style changed. The bit is already set by the line before, so the
    // same call now gives false.
    EXPECT_FALSE(child.ModifyStyle(0, WS_DISABLED));
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(child.ModifyStyle(WS_DISABLED, 0, SWP_FRAMECHANGED));
    EXPECT_TRUE(child.IsWindowEnabled());
    // Extended styles affect the border, and SWP_FRAMECHANGED makes Windows work out the frame
    // again; without it the old client area would stay and the offset checked below would be
    // missing.
    EXPECT_TRUE(child.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
    EXPECT_TRUE(child.GetExStyle() & WS_EX_CLIENTEDGE);

    CFont font;
    font.CreatePointFont(100, L"Tahoma");
    child.SetFont(&font);
    // The control stores just a handle; the handle map turns it back into the very object that was
    // set.
    EXPECT_EQ(&font, child.GetFont());

    CPoint pt(0, 0);
    child.ClientToScreen(&pt);
    CRect childRect;
    child.GetWindowRect(&childRect);
    EXPECT_TRUE(pt == childRect.TopLeft() + CSize(2, 2)) << pt.x << "," << pt.y;   // inside the client edge
    // Converts both corners, so the rectangle is again the one passed to Create, now relative to
    // the parent.
    parent.ScreenToClient(&childRect);
    EXPECT_TRUE(childRect == CRect(10, 20, 60, 40));
    child.MoveWindow(CRect(5, 5, 105, 35));
    child.GetWindowRect(&childRect);
    child.GetParent()->ScreenToClient(&childRect);
    EXPECT_TRUE(childRect == CRect(5, 5, 105, 35));
    // SWP_NOMOVE makes Windows ignore the two zeros, so the window keeps its place and only the
    // size changes.
    child.SetWindowPos(nullptr, 0, 0, 40, 10, SWP_NOMOVE | SWP_NOZORDER);
    child.GetWindowRect(&childRect);
    EXPECT_EQ(40, childRect.Width());

    CRgn region;
    region.CreateRectRgn(0, 0, 10, 10);
    // After a successful call the region belongs to Windows. Detach keeps the CRgn from deleting a
    // handle that it no longer owns.
    EXPECT_TRUE(child.SetWindowRgn((HRGN)region.Detach(), TRUE));
    CRgn read;
    // GetWindowRgn copies into an existing region, so an empty one has to be made first.
    read.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(SIMPLEREGION, child.GetWindowRgn(read));

    // The result is the window that had the capture before; null means that no window of this
    // thread had it.
    EXPECT_EQ(nullptr, child.SetCapture());
    EXPECT_EQ(&child, CWnd::GetCapture());
    EXPECT_TRUE(CWnd::ReleaseCapture());
    // The message about the lost capture is sent directly during the release, so no pumping is
    // needed before the check.
    EXPECT_TRUE(child.captureLost);

    child.ShowWindow(SW_HIDE);
    EXPECT_FALSE(child.IsWindowVisible());
    child.EnableWindow(FALSE);
    EXPECT_FALSE(child.IsWindowEnabled());

    parent.SetDlgItemText(21, L"Stop");
    CString text;
    // The length is returned without the terminating zero, so Stop gives 4.
    EXPECT_EQ(4, parent.GetDlgItemText(21, text));
    EXPECT_EQ(CString(L"Stop"), text);
}

TEST(WndOperationsTest, SetRedrawOffHoldsPaintingBack)
{
    struct Painter : CWnd {
        int paints = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Counts and then passes the message on, since the base handling has to validate the
            // window; otherwise the paint would be repeated.
            if (message == WM_PAINT)
                ++paints;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } wnd;
    ASSERT_TRUE(windowtests::CreateHost(wnd, CRect(0, 0, 100, 100)));
    // Settles the paint still owed from showing the window, so that the counter set to 0 below
    // starts without a pending one.
    wnd.UpdateWindow();
    wnd.paints = 0;
    // While redrawing is off Windows treats the window as not visible, so the invalidation has no
    // effect and UpdateWindow finds nothing to paint.
    wnd.SetRedraw(FALSE);
    wnd.Invalidate();
    wnd.UpdateWindow();
    EXPECT_EQ(0, wnd.paints);
    wnd.SetRedraw(TRUE);
    // Turning redrawing on again does not bring back the lost invalidation, so the window has to
    // be invalidated and painted explicitly.
    wnd.RedrawWindow();
    EXPECT_EQ(1, wnd.paints);
}

} // namespace

namespace {

TEST(DeferWindowPosTest, MovesTakeEffectWhenTheBatchEnds)
{
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 300, 200), L"Deferred"));
    CStatic first, second;
    ASSERT_TRUE(first.Create(L"1", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &host));
    // Placed below the first one without overlap; the two get different targets, so a mix-up of
    // the windows in the batch would show.
    ASSERT_TRUE(second.Create(L"2", WS_CHILD | WS_VISIBLE, CRect(0, 30, 20, 50), &host));
    {
        // The number is the expected count of windows. The inner scope ends the batch, because its
        // destructor applies the collected moves.
        CDeferWindowPos batch(2);
        batch.Move(&first, nullptr, 40, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        batch.Move(&second, nullptr, 80, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(CRect(0, 0, 20, 20), windowtests::PlaceInParent(first)) << "nothing moves before the end";
    }
    // SWP_NOSIZE keeps the 20 by 20 and ignores the zeros passed as size, so the corner at (40,10)
    // gives a far corner at (60,30).
    EXPECT_EQ(CRect(40, 10, 60, 30), windowtests::PlaceInParent(first));
    EXPECT_EQ(CRect(80, 60, 100, 80), windowtests::PlaceInParent(second));
}

TEST(DeferWindowPosTest, AFailedMoveEndsTheBatchWithFalse)
{
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 300, 200), L"Deferred"));
    CStatic child;
    ASSERT_TRUE(child.Create(L"1", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &host));
    // An object without a window has a null handle, which makes adding its move to the batch fail.
    CWnd gone;   // no window
    CDeferWindowPos batch(2);
    batch.Move(&gone, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    batch.Move(&child, nullptr, 40, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // End is called by hand to see its result, which the destructor could not return. The failed
    // move spoils the whole batch, so the valid move added after it is dropped as well and the
    // child stays at 0,0.
    EXPECT_FALSE(batch.End());
    EXPECT_EQ(CRect(0, 0, 20, 20), windowtests::PlaceInParent(child));
}

} // namespace
