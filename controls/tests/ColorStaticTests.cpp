// The colour static answers its parent's WM_CTLCOLORSTATIC with its own
// colours and brush, and shows its text and background in them.
#include "controls/ColorStatic.h"
#include "controls/tests/PictureTestSupport.h"
#include <gtest/gtest.h>

namespace {

using picturetests::WindowPixels;

// Checks the colour static in two ways: by the answer its parent gives to the colour message, and
// by the pixels on screen. The first test sends the message to the host by hand and reads back the
// DC and the returned brush. The second lets the control paint itself and counts pixels. Both need
// a live host window, because the static is created as its child.
TEST(ColorStaticTest, ParentsColourMessageGetsTheStaticsColoursAndBrush)
{
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 200, 80), L"Colour static"));
    CColorStatic label;
    EXPECT_EQ(0u, label.m_crText);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), label.m_crBk);
    ASSERT_TRUE(label.Create(L"Label", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 190, 70), &host));

    // Two rounds, so that the second shows new colours replacing the first ones, brush included.
    const struct {
        COLORREF text, background;
    } cases[] = {{RGB(200, 0, 0), RGB(0, 0, 160)}, {RGB(0, 120, 0), RGB(255, 255, 255)}};
    for (const auto& c : cases) {
        label.SetTextColor(c.text);
        label.SetBkColor(c.background);
        CClientDC dc(&label);
        const LRESULT brush = host.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)label.m_hWnd);
        EXPECT_EQ((LRESULT)label.m_brBk.m_hObject, brush);
        EXPECT_EQ(c.text, ::GetTextColor(dc));
        EXPECT_EQ(c.background, ::GetBkColor(dc));
        LOGBRUSH logBrush{};
        // Reading the brush back shows that the handle is a live GDI object of this round's
        // colour.
        ASSERT_TRUE(::GetObjectW((HBRUSH)brush, sizeof(logBrush), &logBrush));
        EXPECT_EQ(c.background, logBrush.lbColor);
    }
}

TEST(ColorStaticTest, ShowsItsTextAndBackgroundInItsColours)
{
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 200, 80), L"Colour static pixels"));
    CColorStatic label;
    ASSERT_TRUE(label.Create(L"WWWW", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 190, 70), &host));
    const COLORREF text = RGB(255, 0, 0), background = RGB(0, 0, 255);
    label.SetTextColor(text);
    label.SetBkColor(background);
    label.UpdateWindow();
    windowtests::PumpPending();

    WindowPixels pixels(label.m_hWnd);
    int textPixels = 0, backgroundPixels = 0;
    for (int y = 0; y < pixels.Size().cy; ++y)
        for (int x = 0; x < pixels.Size().cx; ++x) {
            textPixels += pixels.At(x, y) == text;
            backgroundPixels += pixels.At(x, y) == background;
        }
    EXPECT_GT(textPixels, 10);
    // Two pixels in from the bottom right corner, where the short text at the top left does not
    // reach.
    EXPECT_EQ(background, pixels.At(pixels.Size().cx - 2, pixels.Size().cy - 2));
    EXPECT_GT(backgroundPixels, pixels.Size().cx * pixels.Size().cy / 2);
}

} // namespace
