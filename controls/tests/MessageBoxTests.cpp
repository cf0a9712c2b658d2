// The message box: what DoModal answers for each way of ending it, modal on
// the UI thread and on a worker, with and without an owner; its caption band,
// frame, texts and button margins on the pixels of the shown box.
#include "PictureTestSupport.h"
#include "controls/KelFont.h"
#include "controls/MessageBox.h"
#include "resources/MessageBoxIds.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

using picturetests::WindowPixels;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlue = RGB(43, 108, 195);

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { CKelFont::Initialize(0); }
    // A test may leave this pointing to a CWnd local to its body, even when an ASSERT ends it
    // early, so it is cleared before the next test.
    void TearDown() override { windowtests::App().m_pMainWnd = nullptr; }
};

// The box of this process once it is shown, painted once through.
HWND WaitForBox()
{
    // Gives null when no box appears, which callers check. RDW_UPDATENOW makes the redraw finish
    // before the call returns, so the pixels read afterwards are complete.
    HWND box = windowtests::WaitForDialog(L"Kel Veltrix");
    if (box)
        ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return box;
}

// The window that has the keyboard focus on the box's thread.
HWND FocusOf(HWND box)
{
    // The structure's size must be set for the call to work. GetFocus would not do here, as it
    // only sees the calling thread's windows, and the box usually runs on another.
    GUITHREADINFO info{sizeof(info)};
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(box, nullptr), &info);
    return info.hwndFocus;
}

void PressKey(HWND box, UINT key)
{
    // Posted keys pass through the box's message loop, where dialog keys such as Enter and Esc are
    // handled; sent ones would skip it. The focus is read once, so both messages go to the same
    // window even if the first one ends the box.
    HWND focus = FocusOf(box);
    ::PostMessageW(focus ? focus : box, WM_KEYDOWN, key, 1);
    ::PostMessageW(focus ? focus : box, WM_KEYUP, key, 0xC0000001);
}

// Shows the box on a thread of its own, lets act look at it (and end it, with
// actEndsIt; else it is cancelled) and gives DoModal's answer.
INT_PTR ShowOnWorker(CMessageBox& box, const std::function<void(HWND)>& act, bool actEndsIt = false)
{
    INT_PTR result = 0;
    // The worker writes result, and it is read only after the join.
    std::thread worker([&] { result = box.DoModal(); });
    HWND shown = WaitForBox();
    EXPECT_NE(nullptr, shown) << "the box did not show";
    if (shown) {
        act(shown);
        // Cancel is posted when act was not meant to end the box, and also when the box is still
        // there after the 5 second wait, so that a failed ending does not leave the join waiting.
        if (!actEndsIt || !windowtests::PumpUntil([&] { return !::IsWindow(shown); }, 5000))
            ::PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
    }
    worker.join();
    return result;
}

CRect PlaceIn(HWND box, int id)
{
    // The rectangle is fetched in screen coordinates and then mapped, as two points, into the
    // box's client area.
    CRect rect;
    ::GetWindowRect(::GetDlgItem(box, id), &rect);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST_F(MessageBoxTest, EachWayOfEndingTheBoxGivesItsAnswer)
{
    struct Case {
        const char* name;
        bool okCancel;
        // Each ending is posted, so the box's own thread carries it out in its loop and the caller
        // does not wait inside it.
        std::function<void(HWND)> end;
        INT_PTR expected;
    } cases[] = {
        {"Enter at once", false, [](HWND box) { PressKey(box, VK_RETURN); }, IDOK},
        {"Esc with OK alone", false, [](HWND box) { PressKey(box, VK_ESCAPE); }, IDCANCEL},
        {"closed with OK alone", false, [](HWND box) { ::PostMessageW(box, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"OK clicked", false,
         [](HWND box) { ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }, IDOK},
        {"accept command", false,
         [](HWND box) { ::PostMessageW(box, WM_COMMAND, ID_MESSAGE_BOX_ACCEPT, 0); }, IDOK},
        {"Enter with OK and Cancel", true, [](HWND box) { PressKey(box, VK_RETURN); }, IDOK},
        {"Esc with OK and Cancel", true, [](HWND box) { PressKey(box, VK_ESCAPE); }, IDCANCEL},
        {"Cancel clicked", true,
         [](HWND box) { ::PostMessageW(::GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        CMessageBox box;
        // The leading line breaks push the text below the caption band: the text's static starts
        // at y 2, while the band reaches down to y 34.
        box.m_strMessage = L"\n\n\nDelete the selected entries?";
        if (c.okCancel)
            box.SetOkCancel();
        bool okHadFocus = false;
        INT_PTR result = ShowOnWorker(box, [&](HWND shown) {
            // The focus has to be read before the ending runs, because the window may be gone
            // right after it.
            okHadFocus = FocusOf(shown) == ::GetDlgItem(shown, IDOK);
            c.end(shown);
        }, true);
        EXPECT_EQ(c.expected, result) << c.name;
        EXPECT_TRUE(okHadFocus) << c.name;
    }
}

TEST_F(MessageBoxTest, ModalOnTheUiThreadOwnedByTheMainWindowAndOnAWorkerWithoutOwner)
{
    CWnd main;
    ASSERT_TRUE(windowtests::CreateHost(main, CRect(0, 0, 200, 100), L"Main"));
    struct Case {
        const char* name;
        bool mainWindow, onWorker;
    } cases[] = {
        {"UI thread with a main window", true, false},
        {"UI thread without a main window", false, false},
        {"worker while the UI thread has a main window", true, true},
    };
    for (const Case& c : cases) {
        windowtests::App().m_pMainWnd = c.mainWindow ? &main : nullptr;
        // Only a box run on the UI thread gets the main window as owner; on the worker none is
        // expected, even though a main window exists.
        HWND expectedOwner = c.mainWindow && !c.onWorker ? main.m_hWnd : nullptr;
        CMessageBox box;
        box.m_strMessage = L"\n\n\nRestore point created";
        // A value that is neither null nor a real window, so a box that was never looked at cannot
        // pass the check for no owner.
        HWND owner = (HWND)-1;
        BOOL mainEnabledWhileShown = TRUE;
        // Runs on the watcher in the UI thread cases and on the test's thread in the worker case.
        // In both, its results are read only after the other thread has been joined.
        auto look = [&](HWND shown) {
            owner = ::GetWindow(shown, GW_OWNER);
            mainEnabledWhileShown = ::IsWindowEnabled(main);
            PressKey(shown, VK_ESCAPE);
        };
        INT_PTR result = 0;
        if (c.onWorker) {
            result = ShowOnWorker(box, look, true);
        } else {
            // DoModal blocks this thread until the box ends, so the watcher must be started first
            // to find the box and close it.
            std::thread watcher([&] {
                if (HWND shown = WaitForBox())
                    look(shown);
            });
            result = box.DoModal();
            watcher.join();
        }
        EXPECT_EQ(IDCANCEL, result) << c.name;
        EXPECT_EQ(expectedOwner, owner) << c.name;
        // The owner is disabled while its box is up, and again enabled after it.
        EXPECT_EQ(expectedOwner ? FALSE : TRUE, mainEnabledWhileShown) << c.name;
        EXPECT_TRUE(::IsWindowEnabled(main)) << c.name;
    }
    main.DestroyWindow();
}

// The pixels the box shows: the band with the white product name, the frame,
// and the message in its near-black.
TEST_F(MessageBoxTest, BandFrameAndTextsStandOnTheWhiteBox)
{
    for (bool withMessage : {true, false}) {
        CMessageBox box;
        if (withMessage)
            box.m_strMessage = L"\n\n\nHHHH MMMM IIII";
        ShowOnWorker(box, [&](HWND shown) {
            WindowPixels pixels(shown);
            int w = pixels.Size().cx, h = pixels.Size().cy;
            // The pairs sit on either side of each edge: y 34 is the last row of the band and y 35
            // already white, and the frame is two pixels wide, so x 0 and 1 are blue and x 2 is
            // white.
            struct Pixel {
                int x, y;
                COLORREF colour;
            } expected[] = {
                {w - 10, 0, kBlue}, {w - 10, 34, kBlue}, {w - 10, 35, kWhite},
                // Behind the texts' statics, past their texts: the painted band and box.
                {w / 2 + 20, 20, kBlue}, {w - 40, 100, kWhite},
                {0, h / 2, kBlue}, {1, h / 2, kBlue}, {2, h / 2, kWhite},
                {w - 1, h / 2, kBlue}, {w - 2, h / 2, kBlue}, {w - 3, h / 2, kWhite},
                {10, h - 1, kBlue}, {10, h - 2, kBlue}, {10, h - 3, kWhite},
            };
            for (const Pixel& p : expected)
                EXPECT_EQ(p.colour, pixels.At(p.x, p.y)) << p.x << "," << p.y << " message " << withMessage;
            int whiteInBand = 0, messageInk = 0;
            // Starts below the two pixel frame and stops inside the band, so white found here can
            // only come from the text.
            for (int y = 2; y < 33; ++y)
                for (int x = 20; x < w / 2; ++x)
                    whiteInBand += pixels.At(x, y) == kWhite;
            // Begins under the band and ends above the buttons, which are 28 high with a margin of
            // 20 and so start 48 above the bottom.
            for (int y = 36; y < h - 60; ++y)
                for (int x = 30; x < w - 10; ++x)
                    messageInk += pixels.At(x, y) == CMessageBox::kMessageColor;
            EXPECT_GT(whiteInBand, 20) << "the product name in the band";
            // Works in both directions: with a message there must be more than 20 matching pixels,
            // without one at most 20.
            EXPECT_EQ(withMessage, messageInk > 20) << "message ink " << messageInk;
            EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(shown, IDOK)));
            EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(shown, IDCANCEL)));
            wchar_t caption[32] = {};
            ::GetDlgItemTextW(shown, IDC_MESSAGE_CAPTION, caption, 32);
            EXPECT_STREQ(L"Kel Veltrix", caption);
        });
    }
}

TEST_F(MessageBoxTest, ButtonsKeepTheirMarginsAfterAResizeAndTheBoxDragsByItsSurface)
{
    for (bool okCancel : {false, true}) {
        CMessageBox box;
        box.m_strMessage = L"\n\n\nStartup Entries exported successfully";
        if (okCancel)
            box.SetOkCancel();
        ShowOnWorker(box, [&](HWND shown) {
            // The first pass checks the box as it opens, the second checks the same box after it
            // has grown by 60 each way.
            for (int grow : {0, 60}) {
                if (grow) {
                    CRect frame;
                    ::GetWindowRect(shown, &frame);
                    ::SetWindowPos(shown, nullptr, 0, 0, frame.Width() + grow, frame.Height() + grow,
                                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                    ::RedrawWindow(shown, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                }
                CRect client;
                ::GetClientRect(shown, &client);
                CRect ok = PlaceIn(shown, IDOK), cancel = PlaceIn(shown, IDCANCEL);
                EXPECT_EQ(CSize(115, 28), ok.Size()) << "the skin's size";
                EXPECT_EQ(client.bottom - 20, ok.bottom) << "grown by " << grow;
                if (okCancel) {
                    // In a client area 400 wide, Cancel spans 265 to 380 and OK spans 140 to 255,
                    // leaving 10 between them and 20 at the right.
                    EXPECT_EQ(client.right - 20, cancel.right) << "grown by " << grow;
                    EXPECT_EQ(client.bottom - 20, cancel.bottom) << "grown by " << grow;
                    EXPECT_EQ(ok.Size(), cancel.Size());
                    EXPECT_EQ(cancel.left - 10, ok.right) << "grown by " << grow;
                } else {
                    EXPECT_EQ(client.right - 20, ok.right) << "grown by " << grow;
                }
                // The texts are tied to the top left corner, so growing the box must not move
                // them.
                EXPECT_EQ(CPoint(20, 5), PlaceIn(shown, IDC_MESSAGE_CAPTION).TopLeft());
                EXPECT_EQ(CPoint(30, 2), PlaceIn(shown, IDC_MESSAGE_TEXT).TopLeft());
            }
            // Any point of the surface drags the box; the buttons answer for themselves.
            CRect frame;
            ::GetWindowRect(shown, &frame);
            // One point lies in the band and one in the body. HTCAPTION makes Windows treat a
            // press there as a grab of the title bar.
            for (CPoint at : {CPoint(frame.left + 5, frame.top + 5), CPoint(frame.left + 60, frame.top + 60)})
                EXPECT_EQ(HTCAPTION, ::SendMessageW(shown, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)));
            CRect okOnScreen;
            ::GetWindowRect(::GetDlgItem(shown, IDOK), &okOnScreen);
            // A button answering HTCAPTION would drag instead of taking the click, so it must keep
            // HTCLIENT.
            EXPECT_EQ(HTCLIENT, ::SendMessageW(::GetDlgItem(shown, IDOK), WM_NCHITTEST, 0,
                                               MAKELPARAM(okOnScreen.left + 50, okOnScreen.top + 14)));
        });
    }
}

TEST_F(MessageBoxTest, ALongTextIsCutAtTheStaticAndAnAmpersandShowsAsItIs)
{
    CMessageBox plain;
    CSize plainSize;
    // An empty box gives the reference size. The action does not end it, so the helper cancels it.
    ShowOnWorker(plain, [&](HWND shown) {
        CRect frame;
        ::GetWindowRect(shown, &frame);
        plainSize = frame.Size();
    });
    CMessageBox box;
    CString text = L"\n\n\nC:\\Tom & Jerry\\";
    // 200 pieces of 20 characters add 4000, far more than the static can show.
    for (int i = 0; i < 200; ++i)
        text += L"a long line of text ";
    box.m_strMessage = text;
    ShowOnWorker(box, [&](HWND shown) {
        CRect frame;
        ::GetWindowRect(shown, &frame);
        EXPECT_EQ(plainSize, frame.Size()) << "the box does not grow";
        HWND message = ::GetDlgItem(shown, IDC_MESSAGE_TEXT);
        // A limit of 17 leaves 16 characters and the terminator, which cuts the text inside
        // "Jerry", just past the ampersand.
        wchar_t start[20] = {};
        ::GetWindowTextW(message, start, 17);
        EXPECT_STREQ(L"\n\n\nC:\\Tom & Jerr", start);
        // A path or a name from outside keeps its '&' instead of underlining the next letter.
        EXPECT_EQ((LONG_PTR)SS_NOPREFIX, ::GetWindowLongPtrW(message, GWL_STYLE) & SS_NOPREFIX);
    });
}

} // namespace
