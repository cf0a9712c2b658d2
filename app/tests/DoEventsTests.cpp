// The message pump of long loops hands a quit request on to the caller's loop.
#include "foundation/state/ProgramState.h"
#include <gtest/gtest.h>

namespace {

// Taken from the WM_APP range, so no system message can be counted by mistake.
const UINT kCounted = WM_APP + 1;
// Not reset anywhere, so the expected count of 2 holds for a single run of the test in a process.
int g_counted = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCounted)
        ++g_counted;
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

TEST(DoEvents, DispatchesWhatIsQueuedAndPassesAQuitOnWithItsCode)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VtrDoEventsCounter";
    ASSERT_NE(0, RegisterClassW(&windowClass));
    // A message-only window is not shown and gets no broadcasts, which keeps the count to what the
    // test posts.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(PostMessageW(window, kCounted, 0, 0));
    // Windows hands out WM_QUIT only when no posted message is left in the queue, so the message
    // posted after this call is due before the quit and belongs in the count.
    PostQuitMessage(7);
    ASSERT_TRUE(PostMessageW(window, kCounted, 0, 0));
    DoEvents();

    EXPECT_EQ(2, g_counted) << "the messages around the quit were dispatched";
    MSG message{};
    // PM_REMOVE takes the quit out of the thread's queue, so it cannot end a message loop of a
    // later test.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << "the quit is still there for the caller";
    EXPECT_EQ((UINT)WM_QUIT, message.message);
    EXPECT_EQ(7u, (unsigned)message.wParam);
    DestroyWindow(window);
}
