/*
 * Drives a modal window from the test's thread while a second thread runs it. RunShown starts the
 * window, waits for its caption, lets the test act on the handle and joins the thread again.
 * Within that time buttons and keys are posted, never sent, so the test's thread stays free to
 * answer what they open. The list helpers read the rows from the control object behind the window
 * handle.
 */
#include "testsupport/windows/WindowDriving.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/KelFont.h"
#include "resources/MessageBoxIds.h"
#include "resources/OptimizerIds.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace windowdriving {

void PrepareWindows()
{
    CKelFont::Initialize(0);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
}

CString TextOf(HWND window, int id)
{
    // Holds 1023 characters and the terminator, so longer text is cut. The zero fill makes a
    // missing control read as empty text.
    wchar_t text[1024] = {};
    ::GetDlgItemTextW(window, id, text, 1024);
    return text;
}

INT_PTR RunShown(CDialog& dialog, LPCWSTR title, const std::function<void(HWND)>& act)
{
    INT_PTR result = -2;
    // DoModal creates the window on the worker, which therefore owns it and serves its messages.
    // The result is read only after the join, so it needs no lock.
    std::thread worker([&] { result = dialog.DoModal(); });
    HWND shown = windowtests::WaitForDialog(title, 10000);
    EXPECT_NE(nullptr, shown) << "the window did not show";
    if (shown) {
        act(shown);
        // act may have closed the window itself; the close command is posted only while the handle
        // still names a window.
        if (::IsWindow(shown))
            ::PostMessageW(shown, WM_COMMAND, IDC_WINDOW_CLOSE, 0);
    }
    worker.join();
    return result;
}

CString AnswerMessageBox()
{
    HWND box = windowtests::WaitForDialog(L"Kel Veltrix", 10000);
    if (!box)
        return L"(no message box)";
    CString text = TextOf(box, IDC_MESSAGE_TEXT);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    // Waits for the box to go, at most 5 s, so that a following call looking for the same caption
    // does not find this box again.
    windowtests::PumpUntil([&] { return !::IsWindow(box); }, 5000);
    return text;
}

// The click is posted because a sent one would return only after the message box had closed, and
// it is this thread that closes it.
CString PressForMessage(HWND window, int button)
{
    ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)::GetDlgItem(window, button));
    return AnswerMessageBox();
}

namespace {

// A message posted after the key: once the window's thread takes it from its
// queue, it has handled the key.
const UINT kAfterKey = ::RegisterWindowMessageW(L"Veltrix.Tests.AfterKey");
// The event of the key press in progress. There is one for the whole process, so two PressKey
// calls must not overlap.
std::atomic<HANDLE> g_keyHandled{nullptr};

LRESULT CALLBACK WatchForAfterKey(int code, WPARAM removal, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    // A peek that leaves the message in the queue calls the hook too; only the removal shows that
    // the thread has finished with the key messages before it.
    if (code == HC_ACTION && removal == PM_REMOVE && message->message == kAfterKey)
        if (HANDLE handled = g_keyHandled.load())
            ::SetEvent(handled);
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}

} // namespace

void PressKey(HWND window, UINT key)
{
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    // Focus is kept per thread, so the window's thread is asked for it. Without a focused control
    // the key goes to the window itself.
    GUITHREADINFO info{sizeof(info)};
    ::GetGUIThreadInfo(thread, &info);
    HWND target = info.hwndFocus ? info.hwndFocus : window;
    HANDLE handled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_keyHandled = handled;
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &WatchForAfterKey, nullptr, thread);
    EXPECT_NE(nullptr, hook) << ::GetLastError();
    ::PostMessageW(target, WM_KEYDOWN, key, 1);
    ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    ::PostMessageW(target, kAfterKey, 0, 0);
    // A key that closes the window is handled once the window has gone.
    const DWORD start = ::GetTickCount();
    bool done = false;
    // Looks again every 20 ms, because a marker posted to a window that the key destroyed never
    // arrives and the event would stay unset.
    while (!done && ::GetTickCount() - start < 10000)
        done = ::WaitForSingleObject(handled, 20) == WAIT_OBJECT_0 || !::IsWindow(window) || !::IsWindowVisible(window);
    EXPECT_TRUE(done) << "key " << key << " was not handled";
    if (hook)
        ::UnhookWindowsHookEx(hook);
    g_keyHandled = nullptr;
    ::CloseHandle(handled);
}

CHTMLListCtrl* ListOf(HWND window)
{
    return dynamic_cast<CHTMLListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(window, IDC_IO_LIST)));
}

std::vector<int> RowPictures(HWND window)
{
    std::vector<int> pictures;
    CHTMLListCtrl* list = ListOf(window);
    // Without a list the result is empty, the same as for a list without rows.
    for (int i = 0; list && i < list->GetItemCount(); ++i)
        pictures.push_back(list->GetItem(i)->nImage);
    return pictures;
}

bool WaitForPictures(HWND window, const std::vector<int>& pictures, DWORD timeoutMs)
{
    return windowtests::PumpUntil([&] { return RowPictures(window) == pictures; }, timeoutMs);
}

COLORREF PixelAt(HWND window, POINT client)
{
    HDC dc = ::GetDC(window);
    COLORREF color = ::GetPixel(dc, client.x, client.y);
    ::ReleaseDC(window, dc);
    return color;
}

CRect PlaceOf(HWND window, int id)
{
    CRect place;
    ::GetWindowRect(::GetDlgItem(window, id), &place);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

} // namespace windowdriving
