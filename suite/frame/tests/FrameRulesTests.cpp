// The frame's rules that need no window: the key filter, the page of each
// record code.
#include "suite/foundation/PipeRecords.h"
#include "suite/frame/ChildView.h"
#include "suite/frame/FrameIds.h"
#include "suite/frame/KeyFilter.h"
#include "suite/frame/ModulePage.h"
#include "suite/frame/PageDialog.h"
#include <gtest/gtest.h>

namespace {

using namespace suite;

// Enter is 13 and Escape 27 both as key codes and as characters, so the message has to be checked
// along with the value. Key releases and Alt+Enter, which comes as WM_SYSKEYDOWN, must pass. A
// mouse move with 13 is a real case: left button 1, Shift 4 and Ctrl 8 add up to it.
TEST(FrameKeyFilter, TakesOnlyTheKeyAndCharacterMessagesOfEnterAndEscape)
{
    const struct {
        UINT message;
        WPARAM wParam;
        bool swallowed;
    } cases[] = {
        {WM_KEYDOWN, VK_RETURN, true},  {WM_KEYDOWN, VK_ESCAPE, true},  {WM_CHAR, 13, true},
        {WM_CHAR, 27, true},            {WM_KEYUP, VK_RETURN, false},   {WM_KEYUP, VK_ESCAPE, false},
        {WM_SYSKEYDOWN, VK_RETURN, false}, {WM_KEYDOWN, 'A', false},    {WM_CHAR, 'a', false},
        // Messages whose word parameter happens to be 13 or 27.
        {WM_MOUSEMOVE, 13, false},      {WM_LBUTTONDOWN, 13, false},    {WM_TIMER, 27, false},
        {WM_COMMAND, 27, false},        {WM_APP, 13, false},
    };
    for (const auto& c : cases) {
        MSG msg{};
        msg.message = c.message;
        msg.wParam = c.wParam;
        EXPECT_EQ(c.swallowed, IsSwallowedKey(msg)) << std::hex << c.message << " " << c.wParam;
    }
}

// The cases sit on both sides of each border: 699 and 700, 899 and 900, 999 and 1000, 1999 and
// 2000. Codes 904 and 1007 lie inside the scan and defragmenter ranges but belong to the recover
// page, so they must be tested before the ranges. Page 0 means that no page takes the record.
TEST(FrameRouting, EachCodeRangeHasItsPage)
{
    const struct {
        int32_t code;
        UINT page;
    } cases[] = {
        {0, 0}, {323, 0}, {699, 0}, {700, ID_PAGE_INTERNET}, {899, ID_PAGE_INTERNET},
        {900, ID_PAGE_REGISTRY_SCAN}, {999, ID_PAGE_REGISTRY_SCAN}, {1000, ID_PAGE_DEFRAG}, {1999, ID_PAGE_DEFRAG},
        {2000, ID_PAGE_IGNORE_LIST}, {5000, ID_PAGE_IGNORE_LIST}, {-1, 0},
        {903, ID_PAGE_REGISTRY_SCAN}, {905, ID_PAGE_REGISTRY_SCAN}, {904, ID_PAGE_RECOVER}, {1007, ID_PAGE_RECOVER},
        {2002, ID_PAGE_IGNORE_LIST},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.page, PageCommandOfRecord(c.code)) << c.code;
}

TEST(PageFrame, APageTakesItsSizeFromTheWorkAreaAndItsFrameFromItsClientRectangle)
{
    // The page is 220 narrower and 50 lower than the area given: 1024 - 220 = 804 and 700 - 50 =
    // 650.
    const SIZE page = CPageDialog::PageSizeFor({1024, 700});
    EXPECT_EQ(804, page.cx);
    EXPECT_EQ(650, page.cy);
    const RECT client{0, 0, page.cx, page.cy};
    // The right-hand pieces end 10 before the client's right edge (804 - 10 = 794) and the bottom
    // ones 8 above its lower edge (650 - 8 = 642). The strip starts at 16 and ends at 788, exactly
    // where the corner pieces meet it, so no gap shows.
    const struct {
        UINT id;
        RECT rect;
    } cases[] = {
        {IDC_PAGE_FRAME_TOP_LEFT, {10, 10, 16, 38}},    {IDC_PAGE_FRAME_TOP_RIGHT, {788, 10, 794, 38}},
        {IDC_PAGE_FRAME_TOP_STRIP, {16, 10, 788, 38}},  {IDC_PAGE_FRAME_BOTTOM_LEFT, {10, 636, 16, 642}},
        {IDC_PAGE_FRAME_BOTTOM_RIGHT, {788, 636, 794, 642}}, {IDC_PAGE_TITLE_STATIC, {25, 15, 225, 40}},
    };
    for (const auto& c : cases) {
        const RECT rect = CPageDialog::FramePieceRect(c.id, client, 40);
        EXPECT_EQ(c.rect.left, rect.left) << c.id;
        EXPECT_EQ(c.rect.top, rect.top) << c.id;
        EXPECT_EQ(c.rect.right, rect.right) << c.id;
        EXPECT_EQ(c.rect.bottom, rect.bottom) << c.id;
    }
    // The strip is 788 - 16 = 772 wide, here with the last argument left to its default.
    EXPECT_EQ(772, CPageDialog::FramePieceRect(IDC_PAGE_FRAME_TOP_STRIP, client).right -
                       CPageDialog::FramePieceRect(IDC_PAGE_FRAME_TOP_STRIP, client).left);
}

// The factories are compared as pointers and never called. Nothing here takes a registration back,
// so 60001 stays registered for the rest of the process.
TEST(ModulePages, ALaterRegistrationForACommandWinsAndAnUnknownCommandHasNone)
{
    auto first = []() -> CModulePage* { return nullptr; };
    auto second = []() -> CModulePage* { return nullptr; };
    RegisterModulePage(60001, first);
    EXPECT_EQ(static_cast<ModulePageFactory>(first), RegisteredModulePage(60001));
    RegisterModulePage(60001, second);
    EXPECT_EQ(static_cast<ModulePageFactory>(second), RegisteredModulePage(60001));
    EXPECT_EQ(nullptr, RegisteredModulePage(60002));
}

} // namespace
