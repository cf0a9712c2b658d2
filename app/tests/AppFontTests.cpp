// The application font follows the screen DPI: 18 high up to 96 DPI, 14 above.
#include "app/VantorelApp.h"
#include <gtest/gtest.h>

TEST(AppFont, HeightFollowsTheDpiAndTheRestIsFixed)
{
    // 96 and 97 DPI pin both sides of the step from 18 to 14.
    const struct {
        int dpi;
        LONG height;
    } cases[] = {{72, 18}, {96, 18}, {97, 14}, {120, 14}, {144, 14}};
    for (const auto& c : cases) {
        LOGFONTW font = CVantorelApp::AppFontDescription(c.dpi);
        EXPECT_EQ(c.height, font.lfHeight) << "at " << c.dpi << " DPI";
        EXPECT_EQ(7, font.lfWidth);
        EXPECT_EQ(700, font.lfWeight);
        EXPECT_STREQ(L"Calibri (Body)", font.lfFaceName);
        // Four fields expected to be zero are checked as one sum, so a failure does not tell which
        // of them is set.
        EXPECT_EQ(0, font.lfItalic + font.lfCharSet + font.lfQuality + font.lfEscapement);
    }
}
