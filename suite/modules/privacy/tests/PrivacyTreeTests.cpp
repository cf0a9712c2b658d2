// The privacy category tree in a window of its own, ticked by clicks at the
// screen and by the space key: the option masks of the ticked items, the
// rules that keep the check boxes consistent, and the decoding of masks into
// what an erase run asks of each cleaning server.
#include "suite/modules/privacy/PrivacyCategoryTree.h"
#include "suite/modules/privacy/PrivacyMaskDecode.h"
#include "testsupport/windows/WindowTestSupport.h"
#include <gtest/gtest.h>
#include <string>

using namespace suite::privacy;

namespace {

// The fixture puts a real tree control into a host window and works it through mouse and keyboard
// input, so the control's own handling of input is part of what is tested. Open has to come first
// in a test, because it creates the windows and fills the tree. ClickBox and PressSpaceOn then
// address an item by its option bit, and GetPrivacySetting returns the ticked items as one mask.
// The decoding test at the end needs no window: it hands masks to DecodePrivacyMask and compares
// the resulting plan.
class PrivacyTree : public ::testing::Test {
protected:
    void Open(const CPrivacyCategoryTree::TextOfKey& textOf)
    {
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(40, 40, 440, 600)));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_CHECKBOXES | TVS_HASBUTTONS |
                                      TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                                  CRect(0, 0, 400, 560), &m_host, 1015));
        m_tree.FillPrivacyTree(textOf);
        Repaint();
    }
    void TearDown() override
    {
        // Open may have stopped at a failed assertion, so each window is destroyed only if it was
        // created. The child goes before its parent, which would otherwise take it along.
        if (m_tree.m_hWnd)
            m_tree.DestroyWindow();
        if (m_host.m_hWnd)
            m_host.DestroyWindow();
    }
    void Repaint()
    {
        m_tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The condition is never true, so this simply handles messages for 60 ms and lets the
        // painting finish.
        windowtests::PumpUntil([] { return false; }, 60);
    }
    // A click at the screen on the check box of the item of a bit.
    void ClickBox(DWORD bit)
    {
        HTREEITEM item = m_tree.ItemOfBit(bit);
        ASSERT_NE(item, nullptr);
        // A tree control gives no rectangle for an item inside a collapsed parent, so the item is
        // expanded into view and scrolled to before it is measured.
        m_tree.EnsureVisible(item);
        CRect label;
        ASSERT_TRUE(m_tree.GetItemRect(item, &label, TRUE));
        // The rectangle covers just the label, and the check box lies to the left of it. With a
        // label starting at x = 60 the click goes to x = 51, at half the height of the row.
        POINT at{label.left - 9, (label.top + label.bottom) / 2};
        m_tree.ClientToScreen(&at);
        const BOOL before = m_tree.GetCheck(item);
        windowtests::ClickAtScreen(at);
        // The click is handled through the message queue, so the test waits until the state
        // differs from the one noted before. This works for ticking and unticking alike.
        ASSERT_TRUE(windowtests::PumpUntil([&] { return m_tree.GetCheck(item) != before; }));
        Repaint();
    }
    void PressSpaceOn(DWORD bit)
    {
        // SendInput delivers keys to whatever window has the focus, so the focus and the selected
        // item must be set before the keys are sent.
        m_tree.SetFocus();
        m_tree.SelectItem(m_tree.ItemOfBit(bit));
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_SPACE;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, keys, sizeof(INPUT));
        // A fixed wait, unlike in ClickBox: no change of state is awaited here, and the caller
        // checks the result.
        windowtests::PumpUntil([] { return false; }, 300);
        Repaint();
    }

    CWnd m_host;
    CPrivacyCategoryTree m_tree;
};

std::wstring KeyAsText(const wchar_t* key) { return key; }

// The low 25 bits without the two options that are not offered in the tree. That leaves 23 bits,
// one for each of the 23 items counted below.
constexpr DWORD kEveryItem = 0x1FFFFFF & ~DWORD(kRecentDocListAtShutdown) & ~DWORD(kClipboardMemory);

} // namespace

TEST_F(PrivacyTree, TicksByClicksGiveTheMasksOfTheTickedItems)
{
    Open(KeyAsText);
    EXPECT_EQ(m_tree.GetPrivacySetting(), 0u);
    // Four top items, and 6, 8 and 5 children in the groups below them.
    EXPECT_EQ(m_tree.GetCount(), 4u + 6 + 8 + 5);

    struct Case {
        const char* what;
        std::vector<DWORD> clicks;
        DWORD mask;
    };
    // The clicks of a case are made in order, starting from a cleared tree. 0xFB has seven bits
    // set: the top item and its six children. In the case of the full group, the first click ticks
    // nine items and the second takes away the child and its top item, so the seven bits listed
    // remain.
    const Case cases[] = {
        {"Start menu top item: its six children follow", {kStartMenu}, 0xFB},
        {"one child alone", {kVisitedUrl}, kVisitedUrl},
        {"recycle bin alone", {kRecycleBin}, 0x40000},
        {"a child unticked in a full group unticks its top item",
         {kWindowObjects, kMediaPlayerHistory},
         0x20000 | 0x10000 | 0x8000 | 0x2000 | 0x1000 | 0x400 | 0x200},
        {"a ticked top item unticked clears its children", {kInternetExplorer, kInternetExplorer}, 0},
        {"two groups", {kStartMenu, kInternetExplorer}, 0xFB | 0x80000 | 0x1F00000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one tree, so the ticks of the case before have to be cleared.
        m_tree.SetCheckAll(false);
        Repaint();
        for (const DWORD bit : c.clicks)
            ClickBox(bit);
        EXPECT_EQ(m_tree.GetPrivacySetting(), c.mask);
    }

    m_tree.SetCheckAll(true);
    EXPECT_EQ(m_tree.GetPrivacySetting(), kEveryItem);
    m_tree.SetCheckAll(false);
    EXPECT_EQ(m_tree.GetPrivacySetting(), 0u);
}

TEST_F(PrivacyTree, SpaceOnAChildUnticksItsTopItemAndNeverTicksIt)
{
    Open(KeyAsText);
    PressSpaceOn(kRunHistory);
    EXPECT_EQ(m_tree.GetPrivacySetting(), kRunHistory);
    EXPECT_FALSE(m_tree.GetCheck(m_tree.ItemOfBit(kStartMenu)));

    // One child is already ticked here. The click on the top item must fill up the group and not
    // toggle that child off.
    ClickBox(kStartMenu);
    EXPECT_EQ(m_tree.GetPrivacySetting(), 0xFBu);
    // Unticking one child of the full group takes the top item's bit with it, and the five other
    // children stay ticked.
    PressSpaceOn(kFindFilesHistory);
    EXPECT_EQ(m_tree.GetPrivacySetting(), 0xFBu & ~DWORD(kStartMenu) & ~DWORD(kFindFilesHistory));
}

// Items whose language texts are missing show empty texts; each still gives
// only its own bit.
TEST_F(PrivacyTree, EmptyTextsTickOnlyTheirOwnOptions)
{
    Open([](const wchar_t*) { return std::wstring(); });
    ClickBox(kVisitedUrl);
    EXPECT_EQ(m_tree.GetPrivacySetting(), kVisitedUrl);
    ClickBox(kRecycleBin);
    EXPECT_EQ(m_tree.GetPrivacySetting(), kVisitedUrl | kRecycleBin);

    // The same with two items sharing one text.
    m_tree.FillPrivacyTree([](const wchar_t* key) {
        // Each key that contains HISTORY gets the same label, so an item looked up by its text
        // would be ambiguous. The check below also shows that filling the tree again drops the two
        // earlier ticks.
        return std::wstring(key).find(L"HISTORY") != std::wstring::npos ? L"History" : key;
    });
    Repaint();
    ClickBox(kRunHistory);
    EXPECT_EQ(m_tree.GetPrivacySetting(), kRunHistory);
}

TEST(PrivacyMaskDecode, MasksBecomeTheServersOptionsAndTheOwnSteps)
{
    struct Case {
        DWORD mask;
        std::vector<int> start, windows, explorer;
        bool ownTemp, ownRecycle, shred;
    };
    // The vectors are compared in order, so the sequence of the options counts too. The bit 0x1
    // already gives the full start list, and adding 0x8 changes nothing. 0x8000000 moves the
    // temporary files from the own step to the server: 0x20000 alone sets ownTemp, but together
    // they give the Windows option 12. In the same way 0x4000000 alone asks for shredding, but not
    // when 0x80000 is set too.
    const Case cases[] = {
        {0x1, {14, 25, 8, 16, 18, 10, 12}, {}, {}, false, false, false},
        {0x1 | 0x8, {14, 25, 8, 16, 18, 10, 12}, {}, {}, false, false, false},
        {0x8 | 0x80, {8, 12}, {}, {}, false, false, false},
        {0x100, {}, {10, 26, 8, 28, 30, 14, 20, 22}, {}, true, false, false},
        {0x100 | 0x8000000, {}, {10, 26, 8, 28, 30, 14, 20, 22, 12}, {}, false, false, false},
        {0x20000 | 0x8000000, {}, {12}, {}, false, false, false},
        {0x20000, {}, {}, {}, true, false, false},
        {0x40000, {}, {}, {}, false, true, false},
        {0x80000 | 0x4000000, {}, {}, {23, 8, 10, 21, 37, 12}, false, false, false},
        {0x4000000, {}, {}, {}, false, false, true},
        {0x200000 | 0x2000000 | 0x100000, {}, {}, {8, 23, 12}, false, false, false},
        {0x800 | 0x400, {}, {26, 8}, {}, false, false, false},
        {0, {}, {}, {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask);
        const PrivacyRunPlan plan = DecodePrivacyMask(c.mask);
        EXPECT_EQ(plan.startOptions, c.start);
        EXPECT_EQ(plan.windowsOptions, c.windows);
        EXPECT_EQ(plan.explorerOptions, c.explorer);
        EXPECT_EQ(plan.ownTempFiles, c.ownTemp);
        EXPECT_EQ(plan.ownRecycleBin, c.ownRecycle);
        EXPECT_EQ(plan.shredRecycleBin, c.shred);
    }
}
