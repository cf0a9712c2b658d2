// The picture control's animation: one thread shows the frames for their
// delays (100 ms below 5 hundredths, a frame without delay included),
// applies their disposal methods, stops on the frame it shows and goes on
// from it; a second Draw starts no second thread; Stop, UnLoad and the
// window's end leave no thread behind.
#include "PictureTestSupport.h"
#include <algorithm>
#include <memory>
#include <thread>

namespace picturetests {
namespace {

// The mean time between the onsets: the lateness of one observation counts
// a third or less with four onsets.
double MeanInterval(const std::vector<Onset>& onsets)
{
    return (onsets.back().ms - onsets.front().ms) / (onsets.size() - 1);
}

bool WaitUntilPlaying(const CPictureExLogo& picture)
{
    return windowtests::PumpUntil([&] { return picture.IsPlaying() == TRUE; });
}

bool WaitForThreads(int count)
{
    return windowtests::PumpUntil([&] { return ThreadsOfThisProcess() == count; });
}

TEST_F(PictureTest, ShortDelaysAndFramesWithoutDelayShowFor100Ms)
{
    // Red 600 ms and six frames of 100 ms: 1200 ms a cycle. Without the
    // 100 ms rule it would be 700 ms; a frame without delay that held the
    // animation would show red only once.
    ASSERT_TRUE(LoadTest(IDR_TEST_TIMING));
    ASSERT_TRUE(m_picture.Draw());
    std::vector<Onset> onsets = ColourOnsets(m_picture, 5, 5, {kRed}, 4, 20000);
    ASSERT_GE(onsets.size(), 2u) << "the animation did not come back to its first frame";
    EXPECT_GE(MeanInterval(onsets), 1050.0);
    m_picture.Stop();
}

TEST_F(PictureTest, DelayOfFiveShowsHalfAsLongAsDelaysRaisedTo100Ms)
{
    // A red mark for sixteen frames of delay 5 (50 ms), a yellow one for
    // sixteen of delay 4 (100 ms): red is shown half as long as yellow. With
    // delay 5 raised too, or delay 4 not, red would be shown as long or longer.
    ASSERT_TRUE(LoadTest(IDR_TEST_FAST));
    DWORD shown[2] = {};
    int frames[2] = {};
    for (int i = 0; i < m_picture.GetFrameCount(); ++i) {
        const CPictureExLogo::TFrame* frame = m_picture.GetFrame(i);
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(frame->m_nDelay == 4 || frame->m_nDelay == 5) << "frame " << i;
        shown[frame->m_nDelay - 4] += CPictureExLogo::ShowTimeMs(*frame);
        ++frames[frame->m_nDelay - 4];
    }
    ASSERT_EQ(16, frames[0]);
    ASSERT_EQ(16, frames[1]);
    EXPECT_EQ(800u, shown[1]) << "sixteen frames of delay 5";
    EXPECT_EQ(1600u, shown[0]) << "sixteen frames of delay 4, raised to 100 ms";
    // The animation shows both marks in turn.
    ASSERT_TRUE(m_picture.Draw());
    std::vector<Onset> onsets = ColourOnsets(m_picture, 20, 8, {kRed, kYellow}, 3, 30000);
    m_picture.Stop();
    ASSERT_GE(onsets.size(), 3u) << "the marks did not change";
    for (COLORREF mark : {kRed, kYellow})
        EXPECT_NE(onsets.end(), std::find_if(onsets.begin(), onsets.end(), [&](const Onset& o) { return o.colour == mark; }));
}

TEST_F(PictureTest, DisposalMethodsAndStopOnTheShownFrame)
{
    const COLORREF background = ::GetSysColor(COLOR_BTNFACE);
    ASSERT_TRUE(LoadTest(IDR_TEST_DISPOSAL));
    ASSERT_TRUE(m_picture.Draw());

    // Frame 1: red over the grey screen.
    WindowPixels shown = WaitForPixels(m_picture, [](const WindowPixels& p) { return p.At(4, 4) == kRed; });
    ASSERT_EQ(kRed, shown.At(4, 4));
    EXPECT_EQ(kGrey, shown.At(20, 20));

    // Frame 2: the red square gave way to the background (method 2).
    shown = WaitForPixels(m_picture, [](const WindowPixels& p) { return p.At(20, 20) == kBlue; });
    ASSERT_EQ(kBlue, shown.At(20, 20));
    EXPECT_EQ(background, shown.At(4, 4));

    // Stopped, frame 2 stays (it shows for 3 s: time enough to stop it).
    m_picture.Stop();
    EXPECT_FALSE(m_picture.IsPlaying());
    windowtests::PumpUntil([] { return false; }, 1500);
    shown = WindowPixels(m_picture);
    EXPECT_EQ(kBlue, shown.At(20, 20));
    EXPECT_EQ(kGrey, shown.At(26, 2));

    // Drawn again, the animation goes on from frame 2 to frame 3, where the
    // grey under the blue square is back (method 3).
    ASSERT_TRUE(m_picture.Draw());
    bool sawRed = false;
    shown = WaitForPixels(m_picture, [&](const WindowPixels& p) {
        sawRed = sawRed || p.At(4, 4) == kRed;
        return p.At(26, 2) == kGreen;
    });
    ASSERT_EQ(kGreen, shown.At(26, 2));
    EXPECT_FALSE(sawRed) << "the animation began again from its first frames";
    EXPECT_EQ(kGrey, shown.At(20, 20));
    EXPECT_EQ(background, shown.At(4, 4));
    m_picture.Stop();
}

TEST_F(PictureTest, SecondDrawWhilePlayingStartsNoSecondThread)
{
    ASSERT_TRUE(LoadTest(IDR_TEST_FAST));
    const int before = ThreadsOfThisProcess();
    ASSERT_TRUE(m_picture.Draw());
    ASSERT_TRUE(WaitUntilPlaying(m_picture));
    EXPECT_EQ(before + 1, ThreadsOfThisProcess());
    for (int draw = 0; draw < 3; ++draw) {
        EXPECT_TRUE(m_picture.Draw()) << "draw " << draw;
        EXPECT_EQ(before + 1, ThreadsOfThisProcess()) << "draw " << draw;
    }

    m_picture.Stop();
    EXPECT_FALSE(m_picture.IsPlaying());
    EXPECT_TRUE(WaitForThreads(before)) << ThreadsOfThisProcess() << " threads, " << before << " before";
    // Nothing draws any more: the frames would change every 50 or 100 ms.
    windowtests::PumpUntil([] { return false; }, 200);
    const COLORREF stopped = WindowPixels(m_picture).At(5, 5);
    windowtests::PumpUntil([] { return false; }, 1500);
    EXPECT_EQ(stopped, WindowPixels(m_picture).At(5, 5));
}

TEST_F(PictureTest, UnLoadLoadAndTheWindowsEndStopTheThread)
{
    const int before = ThreadsOfThisProcess();
    const struct { const char* name; std::function<void(CPictureExLogo&)> end; } cases[] = {
        {"UnLoad", [](CPictureExLogo& p) { p.UnLoad(); }},
        {"a new Load", [](CPictureExLogo& p) { EXPECT_TRUE(p.Load(MAKEINTRESOURCEW(IDR_TEST_STILL_GIF), L"GIF")); }},
        {"DestroyWindow", [](CPictureExLogo& p) { p.DestroyWindow(); }},
    };
    for (const auto& c : cases) {
        CPictureExLogo picture;
        ASSERT_TRUE(picture.Create(L"", WS_CHILD | WS_VISIBLE, CRect(120, 10, 200, 60), &m_host)) << c.name;
        ASSERT_TRUE(picture.Load(MAKEINTRESOURCEW(IDR_TEST_FAST), L"GIF")) << c.name;
        ASSERT_TRUE(picture.Draw()) << c.name;
        ASSERT_TRUE(WaitUntilPlaying(picture)) << c.name;
        c.end(picture);
        EXPECT_FALSE(picture.IsPlaying()) << c.name;
        EXPECT_TRUE(WaitForThreads(before)) << c.name << ": " << ThreadsOfThisProcess() << " threads";
    }

    // The destructor of a playing control.
    auto picture = std::make_unique<CPictureExLogo>();
    ASSERT_TRUE(picture->Create(L"", WS_CHILD | WS_VISIBLE, CRect(120, 10, 200, 60), &m_host));
    ASSERT_TRUE(picture->Load(MAKEINTRESOURCEW(IDR_TEST_FAST), L"GIF"));
    ASSERT_TRUE(picture->Draw());
    ASSERT_TRUE(WaitUntilPlaying(*picture));
    picture.reset();
    EXPECT_TRUE(WaitForThreads(before)) << ThreadsOfThisProcess() << " threads";
}

TEST_F(PictureTest, StopWaitsForAnAnimationThreadHeldPastAnyWait)
{
    // The animation thread held up for longer than a stop may wait (here it
    // is suspended for 6 s): Stop returns only once it has ended, so the
    // UnLoad after it frees no frame the thread still draws from.
    ASSERT_TRUE(LoadTest(IDR_TEST_FAST));
    const std::vector<DWORD> before = ThreadIdsOfThisProcess();
    ASSERT_TRUE(m_picture.Draw());
    ASSERT_TRUE(WaitUntilPlaying(m_picture));
    DWORD animationId = 0;
    for (DWORD id : ThreadIdsOfThisProcess())
        if (std::find(before.begin(), before.end(), id) == before.end())
            animationId = id;
    HANDLE animation = ::OpenThread(THREAD_SUSPEND_RESUME | SYNCHRONIZE, FALSE, animationId);
    ASSERT_NE(nullptr, animation) << "no new thread found";
    ASSERT_NE(DWORD(-1), ::SuspendThread(animation));
    std::thread resumer([animation] {
        ::Sleep(6000);
        ::ResumeThread(animation);
    });
    m_picture.Stop();
    const DWORD ended = ::WaitForSingleObject(animation, 0);
    resumer.join();
    EXPECT_EQ(DWORD(WAIT_OBJECT_0), ended) << "Stop returned while the animation thread still ran";
    EXPECT_FALSE(m_picture.IsPlaying());
    ASSERT_EQ(DWORD(WAIT_OBJECT_0), ::WaitForSingleObject(animation, 10000));
    m_picture.UnLoad();
    ::CloseHandle(animation);
}

TEST_F(PictureTest, UnLoadedControlLoadsAndPlaysAgain)
{
    ASSERT_TRUE(LoadTest(IDR_TEST_TIMING));
    ASSERT_TRUE(m_picture.Draw());
    ASSERT_TRUE(WaitUntilPlaying(m_picture));
    m_picture.UnLoad();
    EXPECT_EQ(0, m_picture.GetFrameCount());
    EXPECT_EQ(CSize(0, 0), m_picture.GetSize());
    EXPECT_FALSE(m_picture.Draw());

    ASSERT_TRUE(LoadTest(IDR_TEST_DISPOSAL));
    ASSERT_TRUE(m_picture.Draw());
    WindowPixels shown = WaitForPixels(m_picture, [](const WindowPixels& p) { return p.At(4, 4) == kRed; });
    EXPECT_EQ(kRed, shown.At(4, 4));
    m_picture.Stop();
}

TEST_F(PictureTest, DrawBeforeLoadFailsAndStopWithoutThreadIsHarmless)
{
    EXPECT_FALSE(m_picture.Draw());
    m_picture.Stop();
    m_picture.SetBkColor(RGB(1, 2, 3));
    m_picture.UnLoad();
    EXPECT_EQ(0, m_picture.GetFrameCount());
    EXPECT_FALSE(m_picture.IsPlaying());

    ASSERT_TRUE(LoadTest(IDR_TEST_TIMING));
    m_picture.Stop();
    m_picture.Stop();
    ASSERT_TRUE(m_picture.Draw());
    WindowPixels shown = WaitForPixels(m_picture, [](const WindowPixels& p) { return p.At(5, 5) == kRed; });
    EXPECT_EQ(kRed, shown.At(5, 5));
    m_picture.Stop();
}

TEST_F(PictureTest, SurfaceStartsInTheMenuColourAndTakesTheBackground)
{
    ASSERT_TRUE(LoadTest(IDR_TEST_TIMING));
    const COLORREF menu = ::GetSysColor(COLOR_MENU);
    m_picture.Invalidate(FALSE);
    WindowPixels shown = WaitForPixels(m_picture, [&](const WindowPixels& p) { return p.At(5, 5) == menu; });
    EXPECT_EQ(menu, shown.At(5, 5));
    EXPECT_EQ(menu, shown.At(23, 15));

    const COLORREF chosen = RGB(10, 20, 30);
    m_picture.SetBkColor(chosen);
    m_picture.Invalidate(FALSE);
    shown = WaitForPixels(m_picture, [&](const WindowPixels& p) { return p.At(5, 5) == chosen; });
    EXPECT_EQ(chosen, shown.At(5, 5));
    EXPECT_EQ(chosen, shown.At(23, 15));
}

TEST_F(PictureTest, PaintRectShowsItsPartAtTheTopLeft)
{
    ASSERT_TRUE(LoadTest(IDR_TEST_STILL_GIF));
    const CRect right(10, 0, 20, 10);
    m_picture.SetPaintRect(&right);
    CRect got;
    m_picture.GetPaintRect(&got);
    EXPECT_EQ(right, got);
    ASSERT_TRUE(m_picture.Draw());
    WindowPixels shown = WaitForPixels(m_picture, [](const WindowPixels& p) { return p.At(2, 5) == kTeal; });
    EXPECT_EQ(kTeal, shown.At(2, 5));
    EXPECT_EQ(kTeal, shown.At(9, 5));

    m_picture.UnLoad();
    m_picture.GetPaintRect(&got);
    EXPECT_TRUE(got.IsRectEmpty()) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
}

} // namespace
} // namespace picturetests
