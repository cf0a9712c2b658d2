// Page titles land at their fixed place whatever their first place was.
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/WindowPos.h"
#include <gtest/gtest.h>

namespace {

using windowtests::PlaceInParent;

// The second pass starts from the place the first one left, so it shows that a repeated call does
// not shift the title further.
TEST(WindowPosTest, TitleMovesToLeft10Top7KeepingItsWidth)
{
    CWnd host;
    ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 500, 300), L"Placement"));
    CStatic title;
    ASSERT_TRUE(title.Create(L"Title", WS_CHILD | WS_VISIBLE, CRect(50, 60, 350, 100), &host));
    for (int call = 0; call < 2; ++call) {
        CWindowPos::AdjustForOS(&title);
        // Width 350 - 50 = 300 gives the right edge 310; the height goes from 40 to 28, so the
        // bottom is 7 + 28 = 35.
        EXPECT_EQ(CRect(10, 7, 310, 35), PlaceInParent(title)) << "call " << call;
    }
    EXPECT_EQ(28, CWindowPos::GetHeight());
}

TEST(WindowPosTest, VersionIndexPicksTheTop)
{
    // Top and height add up to 35 in each case: index 6 gives 3 and 32, index 9 gives 4 and 31.
    const struct { int index, top; } cases[] = {{0, 7}, {6, 3}, {7, 3}, {9, 4}, {11, 4}, {8, 7}};
    for (const auto& c : cases) {
        g_nWindowsVersionIndex = c.index;
        EXPECT_EQ(c.top, CWindowPos::GetTop()) << "index " << c.index;
        EXPECT_EQ(35 - c.top, CWindowPos::GetHeight()) << "index " << c.index;
    }
    // The index is a global, so it is left at 0 for tests that run later.
    g_nWindowsVersionIndex = 0;
}

} // namespace
