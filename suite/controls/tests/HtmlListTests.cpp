// The suite's HTML list: its control id, its check boxes from the resource
// library (none from item 12 on), its markup drawn by the suite's rules, and
// real clicks and keys reaching the parent as WM_NOTIFY in order.
#include "SuiteControlTestSupport.h"
#include "suite/controls/HTMLListCtrl.h"
#include "suite/controls/HtmlText.h"
#include "controls/tests/ToolTipShowing.h"
#include <gtest/gtest.h>

namespace {

using suitetests::CountPixels;
using suitetests::NotifyHost;
using suitetests::PaintedPixels;

const COLORREF kBoxFrame = RGB(0x1D, 0x4F, 0x9A), kTick = RGB(0x1A, 0x7F, 0x2E);   // resources/theme.py

// Pixels of area that are mostly red (the list's font is smoothed).
int Reddish(const suitetests::WindowPixels& pixels, const CRect& area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = pixels.At(x, y);
            count += GetRValue(c) > 160 && GetGValue(c) < 110 && GetBValue(c) < 110;
        }
    return count;
}

void PressKey(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof(INPUT));
}

class SuiteHtmlListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suitetests::UseResourceLibrary();
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(40, 40, 380, 300), L"Suite HTML list"));
        ASSERT_TRUE(m_list.Create(&m_host, CRect(0, 0, 320, 240)));
    }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(L"<b>Option %d</b><r><font color=#FF0000>Optimized</font>", i);
            m_list.InsertItem(text);
        }
        m_list.SetExtendedStyle();
        PaintedPixels(m_list);   // the items' rectangles are where they were drawn
    }
    std::vector<UINT> Codes()
    {
        std::vector<UINT> codes;
        for (auto& notice : m_host.notices)
            codes.push_back(notice.code);
        return codes;
    }
    void ClickAt(CPoint client)
    {
        m_list.ClientToScreen(&client);
        windowtests::ClickAtScreen(client);
        windowtests::PumpUntil([] { return false; }, 150);
    }

    panetests::CursorKeeper m_cursor;
    NotifyHost m_host;
    suite::CHTMLListCtrl m_list;
};

TEST_F(SuiteHtmlListTest, ChecksComeFromTheLibrarysStripAndTheMarkupUsesTheSuitesColumn)
{
    Fill(14);
    EXPECT_EQ((int)suite::CHTMLListCtrl::kControlId, m_list.GetDlgCtrlID());
    m_list.SetItemCheck(1, TRUE);
    PaintedPixels(m_list);
    CRect first = m_list.GetItemRect(0), second = m_list.GetItemRect(1);
    suitetests::WindowPixels pixels = PaintedPixels(m_list);
    CRect box0(first.left + 3, first.top + 9, first.left + 19, first.top + 25);
    CRect box1(second.left + 3, second.top + 9, second.left + 19, second.top + 25);
    EXPECT_GT(CountPixels(pixels, box0, kBoxFrame), 20) << "an empty box";
    EXPECT_EQ(0, CountPixels(pixels, box0, kTick));
    EXPECT_GT(CountPixels(pixels, box1, kTick), 10) << "a ticked box";
    EXPECT_EQ(0, CountPixels(pixels, box0, RGB(255, 0, 255))) << "magenta is the mask";

    // The value stands in the second column: 145 pixels into the text.
    int textLeft = first.left + 21;
    EXPECT_EQ(0, Reddish(pixels, CRect(textLeft, first.top, textLeft + 140, first.bottom)));
    EXPECT_GT(Reddish(pixels, CRect(textLeft + 144, first.top, textLeft + 260, first.bottom)), 5);

    // Item 12 and later have no box, even with the check-box style.
    m_list.EnsureVisible(12);
    PaintedPixels(m_list);
    pixels = PaintedPixels(m_list);
    CRect twelfth = m_list.GetItemRect(12);
    EXPECT_EQ(0, CountPixels(pixels, CRect(twelfth.left + 3, twelfth.top + 9, twelfth.left + 19, twelfth.top + 25),
                             kBoxFrame));
}

TEST_F(SuiteHtmlListTest, ClicksAndKeysNotifyTheParentInOrder)
{
    Fill(4);
    CRect second = m_list.GetItemRect(1);
    // A click in the box: pressed, check changed, selected.
    ClickAt(CPoint(second.left + 10, second.top + 16));
    EXPECT_EQ((std::vector<UINT>{HTMLLIST_LBUTTONDOWN, HTMLLIST_CHECKCHANGED, HTMLLIST_SELCHANGED}), Codes());
    ASSERT_EQ(3u, m_host.notices.size());
    EXPECT_EQ(suite::CHTMLListCtrl::kControlId, m_host.notices[1].id);
    EXPECT_EQ(1, m_host.notices[1].item);
    EXPECT_EQ(1, m_host.notices[1].checked);
    EXPECT_EQ(1, m_list.GetItemCheck(1));
    EXPECT_EQ(1, m_list.GetSelectedItem());

    // The text of an item: pressed, selected; no check change.
    m_host.notices.clear();
    CRect third = m_list.GetItemRect(2);
    ClickAt(CPoint(third.left + 80, third.CenterPoint().y));
    EXPECT_EQ((std::vector<UINT>{HTMLLIST_LBUTTONDOWN, HTMLLIST_SELCHANGED}), Codes());
    EXPECT_EQ(2, m_host.notices.back().item);
    EXPECT_EQ(m_list.GetItem(2)->sItemText, m_host.notices.back().text);

    // Space ticks the selected item; Down moves on.
    m_host.notices.clear();
    PressKey(VK_SPACE);
    windowtests::PumpUntil([&] { return !m_host.notices.empty(); }, 2000);
    PressKey(VK_DOWN);
    windowtests::PumpUntil([&] { return m_host.notices.size() >= 2; }, 2000);
    EXPECT_EQ((std::vector<UINT>{HTMLLIST_CHECKCHANGED, HTMLLIST_SELCHANGED}), Codes());
    EXPECT_EQ(1, m_list.GetItemCheck(2));
    EXPECT_EQ(3, m_list.GetSelectedItem());

    // Below the last item: pressed, and a selection of none.
    m_host.notices.clear();
    ClickAt(CPoint(100, m_list.GetItemRect(3).bottom + 10));
    EXPECT_EQ((std::vector<UINT>{HTMLLIST_LBUTTONDOWN, HTMLLIST_SELCHANGED}), Codes());
    EXPECT_EQ(-1, m_host.notices.back().item);
}

}  // namespace
