/*
 * Checks how static control styles translate into DrawText flags: a table pairs each style with
 * the flags expected, and one loop compares them.
 */
#include "suite/controls/TransparentStatic.h"
#include <gtest/gtest.h>

namespace {

struct FlagsCase {
    DWORD style;
    UINT flags;
};

// The static's style decides alignment, single-line centring, prefixes,
// ellipses and whether lines break.
TEST(TransparentStatic, DrawTextFlagsFollowTheStyle)
{
    // SS_LEFT is zero, so the first row expects word breaking alone. The whole value is compared,
    // so a surplus flag fails a case just as a lacking one does.
    const FlagsCase cases[] = {
        {SS_LEFT, DT_WORDBREAK},
        {SS_CENTER, DT_CENTER | DT_WORDBREAK},
        {SS_RIGHT, DT_RIGHT | DT_WORDBREAK},
        {SS_LEFT | SS_CENTERIMAGE, DT_VCENTER | DT_SINGLELINE},
        {SS_RIGHT | SS_NOPREFIX, DT_RIGHT | DT_NOPREFIX | DT_WORDBREAK},
        {SS_LEFT | SS_ENDELLIPSIS, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
        {SS_LEFT | SS_PATHELLIPSIS, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
        {SS_LEFT | SS_WORDELLIPSIS, DT_WORD_ELLIPSIS},
        {SS_LEFTNOWORDWRAP, 0},
        {SS_SIMPLE, 0},
    };
    for (const FlagsCase& c : cases)
        EXPECT_EQ(c.flags, suite::CTransparentStatic::DrawTextFlags(c.style)) << "style 0x" << std::hex << c.style;
}

}  // namespace
