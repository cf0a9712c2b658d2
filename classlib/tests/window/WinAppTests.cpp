// The application object and its message pump.
#include "testsupport/windows/WindowTestSupport.h"
#include "WindowTestIds.h"
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using windowtests::App;

namespace {

// Clears the test hooks of the application object whatever the test did.
struct AppHooks {
    // The hooks are lambdas that capture locals of a test by reference, while the application
    // object lives on. One left in place would be called by a later test with references to dead
    // variables. As a destructor it also runs when an assertion leaves the test early.
    ~AppHooks()
    {
        App().onIdle = nullptr;
        App().preTranslate = nullptr;
        App().initInstance = nullptr;
        App().m_pMainWnd = nullptr;
    }
};

TEST(WinAppTest, TheOneApplicationObjectAndItsHandles)
{
    EXPECT_EQ(&App(), AfxGetApp());
    EXPECT_STREQ(L"Veltrix window tests", App().m_pszAppName);
    EXPECT_EQ(::GetModuleHandleW(nullptr), AfxGetInstanceHandle());
    EXPECT_EQ(AfxGetInstanceHandle(), AfxGetResourceHandle());
    // Holds only if earlier tests have put the main window back to null, as AppHooks and the frame
    // fixture do.
    EXPECT_EQ(nullptr, AfxGetMainWnd());
    CWnd main;
    App().m_pMainWnd = &main;
    EXPECT_EQ(&main, AfxGetMainWnd());
    App().m_pMainWnd = nullptr;
}

TEST(WinAppTest, RunPumpsThroughPreTranslateAndIdlesUntilQuit)
{
    AppHooks hooks;
    std::vector<LONG> idleCounts;
    std::vector<UINT> seen;
    App().onIdle = [&](LONG count) {
        idleCounts.push_back(count);
        if (idleCounts.size() == 2) {
            // Idle work done once: two thread messages, the second swallowed, then the end.
            ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 1, 0, 0);
            ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 2, 0, 0);
            ::PostQuitMessage(17);
        }
        // True for count 0 asks for another idle call; false for count 1 ends the idling and lets
        // the loop take the next message. This gives the counts 0 and 1.
        return count < 1;
    };
    App().preTranslate = [&](MSG* msg) {
        seen.push_back(msg->message);
        // True marks the second message as handled, so it is neither translated nor dispatched,
        // yet it has been recorded.
        return msg->message == WM_APP + 2;
    };
    EXPECT_EQ(17, App().Run());
    EXPECT_EQ((std::vector<LONG>{0, 1}), idleCounts);
    // WM_QUIT is missing here: it ends the loop before the hook is offered anything, and its code
    // 17 becomes the result of Run.
    EXPECT_EQ((std::vector<UINT>{WM_APP + 1, WM_APP + 2}), seen);
}

TEST(WinAppTest, PreTranslateOffersTheMessageToTheWindowsUpToTheMain)
{
    AppHooks hooks;
    // Records what it is offered and takes key presses alone, so one message stops at the child
    // and another climbs on.
    struct Taker : CWnd {
        std::vector<UINT> taken;
        BOOL PreTranslateMessage(MSG* msg) override
        {
            taken.push_back(msg->message);
            return msg->message == WM_KEYDOWN;
        }
    } main, child;
    main.CreateEx(0, nullptr, L"Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
    child.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &main, 1);
    App().m_pMainWnd = &main;

    // Built by hand and not queued. The walk begins at the window named in the message and goes up
    // through the parents to the main window.
    MSG msg{child.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(App().PreTranslateMessage(&msg));
    EXPECT_EQ(std::vector<UINT>{WM_KEYDOWN}, child.taken);
    EXPECT_TRUE(main.taken.empty());
    msg.message = WM_CHAR;
    EXPECT_FALSE(App().PreTranslateMessage(&msg));
    // The child refused WM_CHAR, so the main window was asked next; the key press before it is
    // absent because the child had taken it.
    EXPECT_EQ(std::vector<UINT>{WM_CHAR}, main.taken);
    App().m_pMainWnd = nullptr;
}

TEST(WinAppTest, WinMainRunsInitInstanceThenTheLoopUntilTheMainWindowCloses)
{
    AppHooks hooks;
    CWnd main;
    App().initInstance = [&] {
        main.CreateEx(0, nullptr, L"Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0);
        App().m_pMainWnd = &main;
        // Posted and not sent, so that it waits in the queue until the loop runs. A sent message
        // would destroy the window inside InitInstance, before the loop had started.
        main.PostMessage(WM_CLOSE);
        return TRUE;
    };
    EXPECT_EQ(0, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L"-x"), SW_SHOW));
    EXPECT_EQ(nullptr, main.m_hWnd);
    EXPECT_EQ(nullptr, AfxGetMainWnd());
    EXPECT_STREQ(L"-x", App().m_lpCmdLine);

    // A failed start skips the loop.
    App().initInstance = [] {
        ::PostQuitMessage(99);   // never pumped
        return FALSE;
    };
    // With a failed start the exit code comes from the last message of the application object. 3
    // is put there to tell it from the 99 of the quit message, which would be the result if the
    // loop had run.
    App().m_msgCur.wParam = 3;
    EXPECT_EQ(3, AfxWinMain(::GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOW));
    // Takes the quit message of the failed start out of the thread's queue, where it would end the
    // loop of a later test at once.
    windowtests::PumpPending();
}

TEST(WinAppTest, MessageBoxFromAWorkerThreadShowsTheAppNameAndReturnsTheButton)
{
    int answer = 0;
    // The box blocks the thread that shows it and runs its own message loop there, which leaves
    // this thread free to find it and press a button.
    std::thread worker([&] { answer = AfxMessageBox(L"Continue?", MB_YESNO); });
    HWND box = windowtests::WaitForDialog(L"Veltrix window tests");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(nullptr, ::GetWindow(box, GW_OWNER));
    ::PostMessageW(box, WM_COMMAND, IDNO, 0);
    // The answer is written by the worker, so it may be read only after the join.
    worker.join();
    EXPECT_EQ(IDNO, answer);
}

TEST(WinAppTest, MessageBoxByIdTakesItsTextFromTheStringTable)
{
    int answer = 0;
    std::thread worker([&] { answer = AfxMessageBox(IDS_PROMPT, MB_OKCANCEL); });
    HWND box = windowtests::WaitForDialog(L"Veltrix window tests");
    ASSERT_NE(nullptr, box);
    // The text is copied while the box is still open; once the cancel command is handled its
    // controls are gone.
    wchar_t text[64] = L"";
    ::GetDlgItemTextW(box, 0xFFFF, text, 64);   // the box's text control
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    worker.join();
    EXPECT_STREQ(L"Loaded from the string table", text);
    EXPECT_EQ(IDCANCEL, answer);
}

} // namespace
