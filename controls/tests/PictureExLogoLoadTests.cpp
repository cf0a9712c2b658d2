// The picture control's loading: a GIF of several images is split into its
// frames (sizes, places, delays, disposal methods), one image or another
// picture kind loads as a still picture, and broken data loads what lies
// wholly within it or nothing.
#include "PictureTestSupport.h"
#include "AnimationIds.h"
#include "testsupport/TestSupport.h"
#include <algorithm>
#include <cstring>
#include <thread>

namespace picturetests {
namespace {

std::vector<BYTE> Bytes(const char* text, size_t length)
{
    return std::vector<BYTE>(text, text + length);
}

// Where the first graphic control extension of a GIF begins.
size_t FirstControlExtension(const std::vector<BYTE>& gif)
{
    const BYTE marker[] = {0x21, 0xF9, 0x04};
    return std::search(gif.begin(), gif.end(), std::begin(marker), std::end(marker)) - gif.begin();
}

TEST_F(PictureTest, FramesHoldSizesPlacesDelaysAndDisposals)
{
    ASSERT_TRUE(LoadTest(IDR_TEST_FRAMES));
    ASSERT_EQ(5, m_picture.GetFrameCount());
    EXPECT_EQ(CSize(40, 30), m_picture.GetSize());
    const struct { CSize size, offset; UINT delay, disposal; } expected[] = {
        {{40, 30}, {0, 0}, 0, 1},
        {{20, 10}, {5, 6}, 4, 2},
        {{10, 20}, {30, 10}, 5, 3},
        {{8, 8}, {1, 2}, 0, 0},        // no graphic control extension: no delay, no disposal
        {{40, 30}, {0, 0}, 250, 0},
    };
    for (int i = 0; i < 5; ++i) {
        const CPictureExLogo::TFrame* frame = m_picture.GetFrame(i);
        ASSERT_NE(nullptr, frame) << "frame " << i;
        EXPECT_NE(nullptr, frame->m_pPicture) << "frame " << i;
        EXPECT_EQ(expected[i].size, frame->m_frameSize) << "frame " << i;
        EXPECT_EQ(expected[i].offset, frame->m_frameOffset) << "frame " << i;
        EXPECT_EQ(expected[i].delay, frame->m_nDelay) << "frame " << i;
        EXPECT_EQ(expected[i].disposal, frame->m_nDisposal) << "frame " << i;
    }
    EXPECT_EQ(nullptr, m_picture.GetFrame(5));
    EXPECT_EQ(nullptr, m_picture.GetFrame(-1));

    // The window takes the picture's size.
    CRect client;
    m_picture.GetClientRect(&client);
    EXPECT_EQ(CRect(0, 0, 40, 30), client);
}

TEST_F(PictureTest, ExtensionsBetweenControlAndImageStayWithTheFrame)
{
    std::vector<BYTE> gif = ResourceBytes(IDR_TEST_TIMING);
    size_t control = FirstControlExtension(gif);
    ASSERT_LT(control, gif.size());
    // A comment and an application extension after the first frame's
    // control extension, a comment before the second frame's.
    std::vector<BYTE> between = Bytes("\x21\xFE\x03one\x00"
                                      "\x21\xFF\x0BVELTRIX1.00\x02xy\x00", 25);
    gif.insert(gif.begin() + control + 8, between.begin(), between.end());
    size_t second = control + 8 + between.size();
    second += FirstControlExtension(std::vector<BYTE>(gif.begin() + second, gif.end()));
    std::vector<BYTE> before = Bytes("\x21\xFE\x02hi\x00", 6);
    gif.insert(gif.begin() + second, before.begin(), before.end());

    ASSERT_TRUE(LoadBytes(m_picture, gif));
    ASSERT_EQ(7, m_picture.GetFrameCount());
    const UINT delays[] = {60, 0, 2, 4, 0, 1, 3};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(nullptr, m_picture.GetFrame(i)->m_pPicture) << "frame " << i;
        EXPECT_EQ(delays[i], m_picture.GetFrame(i)->m_nDelay) << "frame " << i;
    }
    // The first frame's block still draws its image.
    ASSERT_TRUE(m_picture.Draw());
    WindowPixels shown = WaitForPixels(m_picture, [](const WindowPixels& p) { return p.At(5, 5) == kRed; });
    EXPECT_EQ(kRed, shown.At(5, 5));
    m_picture.Stop();
}

TEST_F(PictureTest, LocalColourTablesAndPlainTextAreWalkedOver)
{
    std::vector<BYTE> gif = ResourceBytes(IDR_TEST_TIMING);
    const size_t image = FirstControlExtension(gif) + 8;
    ASSERT_EQ(0x2C, gif[image]);
    const size_t second = image + FirstControlExtension(std::vector<BYTE>(gif.begin() + image, gif.end()));
    // The first image takes a local colour table of 256 entries (the global
    // one's colours first), larger than the global table.
    std::vector<BYTE> local(768, 0);
    std::copy(gif.begin() + 13, gif.begin() + 13 + (3u << ((gif[10] & 7) + 1)), local.begin());
    gif[image + 9] |= 0x87;
    gif.insert(gif.begin() + image + 10, local.begin(), local.end());
    // A plain text block of its own delay (7) before the second frame.
    std::vector<BYTE> text = Bytes("\x21\xF9\x04\x00\x07\x00\x00\x00"
                                   "\x21\x01\x0C\x00\x00\x00\x00\x10\x00\x08\x00\x08\x08\x01\x00"
                                   "\x02hi\x00", 27);
    gif.insert(gif.begin() + second + local.size(), text.begin(), text.end());

    ASSERT_TRUE(LoadBytes(m_picture, gif));
    // Every image after them is found; the plain text frame is dropped when
    // the system does not decode it (Wine does not).
    std::vector<UINT> delays;
    for (int i = 0; i < m_picture.GetFrameCount(); ++i)
        if (m_picture.GetFrame(i)->m_nDelay != 7)
            delays.push_back(m_picture.GetFrame(i)->m_nDelay);
    EXPECT_EQ(std::vector<UINT>({60, 0, 2, 4, 0, 1, 3}), delays);
}

TEST_F(PictureTest, TruncatedGifKeepsTheFramesWhollyWithin)
{
    const std::vector<BYTE> gif = ResourceBytes(IDR_TEST_TIMING);
    ASSERT_EQ(0x3B, gif.back());
    // Without the trailer every image is whole; cut into the last image's
    // sub-blocks, the last frame is lost.
    const struct { size_t cut; int frames; } cases[] = {{1, 7}, {2, 6}, {5, 6}};
    for (const auto& c : cases) {
        std::vector<BYTE> truncated(gif.begin(), gif.end() - c.cut);
        EXPECT_TRUE(LoadBytes(m_picture, truncated)) << "cut " << c.cut;
        EXPECT_EQ(c.frames, m_picture.GetFrameCount()) << "cut " << c.cut;
    }
}

TEST_F(PictureTest, DataWithoutAPictureDoesNotLoad)
{
    const std::vector<BYTE> gif = ResourceBytes(IDR_TEST_TIMING);
    const size_t screenAndTable = FirstControlExtension(gif);   // header, screen, table, application extension
    const struct { const char* name; std::vector<BYTE> bytes; } cases[] = {
        {"a GIF without images", Bytes("GIF89a\x02\x00\x02\x00\x00\x00\x00\x3B", 14)},
        {"a GIF87a without images", Bytes("GIF87a\x02\x00\x02\x00\x00\x00\x00\x3B", 14)},
        {"a GIF cut inside its screen descriptor", Bytes("GIF89a\x02\x00", 8)},
        {"a GIF cut before its first image", std::vector<BYTE>(gif.begin(), gif.begin() + screenAndTable)},
        {"a GIF whose colour table runs past the data", Bytes("GIF89a\x02\x00\x02\x00\xF7\x00\x00\x00\x00", 15)},
        {"no picture at all", Bytes("not a picture", 13)},
    };
    ASSERT_TRUE(LoadTest(IDR_TEST_TIMING));
    for (const auto& c : cases) {
        EXPECT_FALSE(LoadBytes(m_picture, c.bytes)) << c.name;
        // A failed load leaves the control unloaded.
        EXPECT_EQ(0, m_picture.GetFrameCount()) << c.name;
        EXPECT_EQ(CSize(0, 0), m_picture.GetSize()) << c.name;
        EXPECT_FALSE(m_picture.Draw()) << c.name;
    }
}

TEST_F(PictureTest, StillPicturesDrawWithoutAThread)
{
    const struct { const char* name; UINT id; LPCWSTR type; } cases[] = {
        {"a GIF of one image", IDR_TEST_STILL_GIF, L"GIF"},
        {"a bitmap file", IDR_TEST_STILL_BMP, RT_RCDATA},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_picture.Load(MAKEINTRESOURCEW(c.id), c.type)) << c.name;
        EXPECT_EQ(0, m_picture.GetFrameCount()) << c.name;
        // 20 x 10 pixels: for the bitmap, its HIMETRIC size at the screen's pixels per inch.
        EXPECT_EQ(CSize(20, 10), m_picture.GetSize()) << c.name;
        int threads = ThreadsOfThisProcess();
        ASSERT_TRUE(m_picture.Draw()) << c.name;
        EXPECT_FALSE(m_picture.IsPlaying()) << c.name;
        EXPECT_EQ(threads, ThreadsOfThisProcess()) << c.name;
        WindowPixels shown = WaitForPixels(m_picture, [](const WindowPixels& p) {
            return p.At(2, 5) == kOrange && p.At(17, 5) == kTeal;
        });
        EXPECT_EQ(kOrange, shown.At(2, 5)) << c.name;
        EXPECT_EQ(kTeal, shown.At(17, 5)) << c.name;
        m_picture.UnLoad();
    }
}

TEST_F(PictureTest, LoadsFromAFileThatOthersDoNotWrite)
{
    testsupport::ScratchFolder folder;
    CString path = folder / L"timing.gif";
    testsupport::WriteFileBytes(path, ResourceBytes(IDR_TEST_TIMING));
    ASSERT_TRUE(m_picture.Load(path));
    EXPECT_EQ(7, m_picture.GetFrameCount());

    EXPECT_FALSE(m_picture.Load(folder / L"missing.gif"));
    EXPECT_EQ(0, m_picture.GetFrameCount());

    // Opened for writing by another: the read is refused.
    HANDLE writer = ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    EXPECT_FALSE(m_picture.Load(path));
    ::CloseHandle(writer);
    EXPECT_TRUE(m_picture.Load(path));

    testsupport::WriteFileBytes(folder / L"empty.gif", {});
    EXPECT_FALSE(m_picture.Load(folder / L"empty.gif"));
}

TEST_F(PictureTest, ResourcesThatDoNotExistDoNotLoad)
{
    EXPECT_FALSE(m_picture.Load(MAKEINTRESOURCEW(3199), L"GIF"));
    EXPECT_FALSE(m_picture.Load(MAKEINTRESOURCEW(IDR_TEST_TIMING), L"PNG"));
    EXPECT_FALSE(m_picture.Draw());
}

TEST_F(PictureTest, SuiteAnimationsLoad)
{
    const struct { const char* name; UINT id; int frames; CSize size; } cases[] = {
        {"scanning", IDR_SCANNING, 16, {64, 48}},
        {"busy spinner", IDR_BUSY_SPINNER, 8, {32, 32}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadTest(c.id)) << c.name;
        EXPECT_EQ(c.frames, m_picture.GetFrameCount()) << c.name;
        EXPECT_EQ(c.size, m_picture.GetSize()) << c.name;
    }
}

// A picture loaded when shown takes its size at once and decodes its frames
// at the first Draw, into the same frames a plain Load makes.
TEST_F(PictureTest, LoadWhenShownDecodesAtTheFirstDraw)
{
    const struct { const char* name; UINT id; LPCWSTR type; } cases[] = {
        {"test frames", IDR_TEST_FRAMES, L"GIF"},
        {"timing frames", IDR_TEST_TIMING, L"GIF"},
        {"scanning", IDR_SCANNING, L"GIF"},
        {"a GIF of one image", IDR_TEST_STILL_GIF, L"GIF"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(m_picture.Load(MAKEINTRESOURCEW(c.id), c.type)) << c.name;
        const CSize size = m_picture.GetSize();
        std::vector<CPictureExLogo::TFrame> loaded;
        for (int i = 0; i < m_picture.GetFrameCount(); ++i)
            loaded.push_back(*m_picture.GetFrame(i));

        ASSERT_TRUE(m_picture.LoadWhenShown(c.id, c.type)) << c.name;
        EXPECT_EQ(size, m_picture.GetSize()) << c.name;
        CRect client;
        m_picture.GetClientRect(&client);
        EXPECT_EQ(CRect(CPoint(0, 0), size), client) << c.name << ": the window takes the size at once";
        EXPECT_EQ(0, m_picture.GetFrameCount()) << c.name << ": nothing decoded before it is shown";

        ASSERT_TRUE(m_picture.Draw()) << c.name;
        m_picture.Stop();
        ASSERT_EQ(static_cast<int>(loaded.size()), m_picture.GetFrameCount()) << c.name;
        for (size_t i = 0; i < loaded.size(); ++i) {
            const CPictureExLogo::TFrame* frame = m_picture.GetFrame(static_cast<int>(i));
            EXPECT_NE(nullptr, frame->m_pPicture) << c.name << " frame " << i;
            EXPECT_EQ(loaded[i].m_frameSize, frame->m_frameSize) << c.name << " frame " << i;
            EXPECT_EQ(loaded[i].m_frameOffset, frame->m_frameOffset) << c.name << " frame " << i;
            EXPECT_EQ(loaded[i].m_nDelay, frame->m_nDelay) << c.name << " frame " << i;
            EXPECT_EQ(loaded[i].m_nDisposal, frame->m_nDisposal) << c.name << " frame " << i;
        }
    }

    EXPECT_FALSE(m_picture.LoadWhenShown(3199, L"GIF")) << "a missing resource";
    EXPECT_FALSE(m_picture.LoadWhenShown(IDR_TEST_STILL_BMP, RT_RCDATA)) << "no GIF";
    EXPECT_FALSE(m_picture.Draw());

    // The boost run shows its pictures from its worker thread: the first Draw
    // there decodes and shows the picture.
    ASSERT_TRUE(m_picture.LoadWhenShown(IDR_TEST_STILL_GIF, L"GIF"));
    BOOL drawn = FALSE;
    std::thread([&] { drawn = m_picture.Draw(); }).join();
    EXPECT_TRUE(drawn);
    WindowPixels shown = WaitForPixels(m_picture, [](const WindowPixels& p) {
        return p.At(2, 5) == kOrange && p.At(17, 5) == kTeal;
    });
    EXPECT_EQ(kOrange, shown.At(2, 5)) << "drawn from another thread";
    EXPECT_EQ(kTeal, shown.At(17, 5)) << "drawn from another thread";

    // A later Load replaces the picture still waiting to be decoded.
    ASSERT_TRUE(m_picture.LoadWhenShown(IDR_TEST_FRAMES, L"GIF"));
    ASSERT_TRUE(LoadTest(IDR_TEST_TIMING));
    ASSERT_TRUE(m_picture.Draw());
    m_picture.Stop();
    EXPECT_EQ(7, m_picture.GetFrameCount());
}

} // namespace
} // namespace picturetests
