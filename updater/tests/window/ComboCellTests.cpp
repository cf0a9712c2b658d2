// A combo cell of the cell list driven as a person does, with the mouse at
// the screen and the keys at the focus window: its button opens the drop-down on the cell's
// choice, Enter takes the chosen one and tells the parent, Escape puts the
// old text back, the arrow keys change the cell at once.
#include "testsupport/windows/WindowTestSupport.h"
#include "testsupport/TestSupport.h"
#include "updater/XComboList.h"
#include "updater/XListCtrl.h"
#include <gtest/gtest.h>

using namespace windowtests;

namespace {

// The host: it counts the cell list's combo selections.
class ComboHost : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    LRESULT OnComboSelection(WPARAM row, LPARAM column)
    {
        ++selections;
        lastRow = static_cast<int>(row);
        lastColumn = static_cast<int>(column);
        return 0;
    }
    int selections = 0, lastRow = -1, lastColumn = -1;
};

BEGIN_MESSAGE_MAP(ComboHost, CWnd)
    ON_REGISTERED_MESSAGE(CXListCtrl::WM_XLISTCTRL_COMBO_SELECTION, &ComboHost::OnComboSelection)
END_MESSAGE_MAP()

// Messages through the application's pump, so the windows' PreTranslateMessage sees them.
bool PumpThrough(const std::function<bool()>& done, DWORD timeoutMs = 3000)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) App().PumpMessage();
        if (done()) return true;
        if (::GetTickCount() - start > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void ClickAt(CWnd& window, CPoint client)
{
    window.ClientToScreen(&client);
    ::SetCursorPos(client.x, client.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

// A key as the keyboard gives it to the window with the focus. (Under Xvfb
// without a window manager, keys synthesised at the screen do not reach a
// pop-up, which X never gives the keyboard; the key messages are queued to
// the focus window instead and go through the application's pump.)
void PressKey(WORD key)
{
    HWND focus = ::GetFocus();
    const UINT scan = ::MapVirtualKeyW(key, 0);
    ::PostMessageW(focus, WM_KEYDOWN, key, 1 | (scan << 16));
    ::PostMessageW(focus, WM_KEYUP, key, 1 | (scan << 16) | 0xC0000000);
}

class ComboCell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHost(host, CRect(60, 60, 560, 360)));
        host.SetForegroundWindow();
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER,
                                CRect(10, 10, 480, 260), &host, 1007));
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, L"Task", LVCFMT_LEFT, 200);
        list.InsertColumn(1, L"When", LVCFMT_LEFT, 150);
        list.InsertItem(0, L"Scan");
        list.InsertItem(1, L"Clean");
        choices.Add(L"Daily");
        choices.Add(L"Weekly");
        choices.Add(L"Monthly");
        ASSERT_TRUE(list.SetComboBox(0, 1, TRUE, &choices, 5, 1));
        PumpPending();
    }
    void TearDown() override { host.DestroyWindow(); }

    CPoint ButtonOf(int row)
    {
        CRect cell;
        list.GetSubItemRect(row, 1, LVIR_BOUNDS, cell);
        return CPoint(cell.right - cell.Height() / 2 - 1, cell.CenterPoint().y);
    }
    void OpenDropDown()
    {
        ClickAt(list, ButtonOf(0));
        ASSERT_TRUE(PumpThrough([&] { return list.ComboList() != nullptr; })) << "the button opens the drop-down";
        ASSERT_TRUE(PumpThrough([&] { return ::GetFocus() == list.ComboList()->m_ListBox.m_hWnd; }));
    }

    ComboHost host;
    CXListCtrl list;
    CStringArray choices;
};

TEST_F(ComboCell, TheInitialChoiceIsTheCellsTextAndAMissingListIsRefused)
{
    EXPECT_STREQ(L"Weekly", list.GetComboText(0, 1));
    EXPECT_FALSE(list.SetComboBox(0, 1, TRUE, nullptr, 5, 0));
    EXPECT_FALSE(list.SetComboBox(5, 1, TRUE, &choices, 5, 0));
    EXPECT_STREQ(L"", list.GetComboText(0, 7));
}

TEST_F(ComboCell, EnterTakesTheChosenOneAndTellsTheParent)
{
    ASSERT_NO_FATAL_FAILURE(OpenDropDown());
    EXPECT_EQ(1, list.ComboList()->m_ListBox.GetCurSel()) << "the drop-down opens on the cell's choice";
    EXPECT_TRUE(PumpThrough([&] { return ::GetFocus() == list.ComboList()->m_ListBox.m_hWnd; }))
        << "the drop-down's list takes the keyboard";
    PressKey(VK_DOWN);
    ASSERT_TRUE(PumpThrough([&] { return list.GetComboText(0, 1) == L"Monthly"; }))
        << "an arrow key changes the cell at once";
    EXPECT_EQ(0, host.selections) << "and tells the parent nothing yet";
    EXPECT_NE(nullptr, list.ComboList()) << "the drop-down stays open";
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpThrough([&] { return list.ComboList() == nullptr; }));
    EXPECT_STREQ(L"Monthly", list.GetComboText(0, 1));
    EXPECT_EQ(1, host.selections);
    EXPECT_EQ(0, host.lastRow);
    EXPECT_EQ(1, host.lastColumn);
}

TEST_F(ComboCell, EscapePutsTheOldTextBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenDropDown());
    PressKey(VK_UP);
    ASSERT_TRUE(PumpThrough([&] { return list.GetComboText(0, 1) == L"Daily"; }));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(PumpThrough([&] { return list.ComboList() == nullptr; }));
    EXPECT_STREQ(L"Weekly", list.GetComboText(0, 1));
    EXPECT_EQ(0, host.selections);
}

TEST_F(ComboCell, ALetterJumpsToTheNextChoiceThatStartsWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenDropDown());
    PressKey('D');
    ASSERT_TRUE(PumpThrough([&] { return list.GetComboText(0, 1) == L"Daily"; }));
    PressKey('M');
    ASSERT_TRUE(PumpThrough([&] { return list.GetComboText(0, 1) == L"Monthly"; }));
}

}  // namespace
