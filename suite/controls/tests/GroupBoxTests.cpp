// The suite's group box, driven with real clicks: a click on the box does
// nothing, a click on a control it frames reaches that control; its
// right-aligned caption sits 10 px from the right edge, in a gap of the frame
// line, in the same place when the box is disabled.
#include "classlib/tests/window/WindowTestSupport.h"
#include "suite/controls/TGroupBox.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the WM_COMMAND notifications of its children.
class CommandParent : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> commands;   // (control id, code)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

constexpr UINT kBoxId = 500, kButtonId = 501;

class SuiteGroupBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(windowtests::CreateHost(m_parent, CRect(100, 100, 400, 260), L"Group box"));
        CWnd box;
        ASSERT_TRUE(box.Create(L"BUTTON", L"Files", WS_CHILD | WS_VISIBLE | BS_GROUPBOX | BS_RIGHT,
                               CRect(20, 20, 280, 140), &m_parent, kBoxId));
        HWND boxWindow = box.Detach();
        ASSERT_TRUE(m_box.SubclassWindow(boxWindow));
        ASSERT_TRUE(m_button.Create(L"BUTTON", L"Inside", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                    CRect(60, 70, 160, 100), &m_parent, kButtonId));
        m_box.SendMessage(WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), TRUE);
        m_parent.UpdateWindow();
        windowtests::PumpPending();
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    POINT Screen(int x, int y)
    {
        POINT point{x, y};
        m_parent.ClientToScreen(&point);
        return point;
    }

    // The box painted afresh; then its pixels as it painted them.
    void Repaint()
    {
        m_box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        windowtests::PumpPending();
    }
    COLORREF BoxPixel(int x, int y)
    {
        HDC dc = ::GetDC(m_box.m_hWnd);
        const COLORREF colour = ::GetPixel(dc, x, y);
        ::ReleaseDC(m_box.m_hWnd, dc);
        return colour;
    }

    CommandParent m_parent;
    suite::CTGroupBox m_box;
    CWnd m_button;
};

TEST_F(SuiteGroupBox, ClicksOnTheBoxDoNothingAndReachTheFramedControl)
{
    windowtests::ClickAtScreen(Screen(250, 26));   // on the caption
    windowtests::ClickAtScreen(Screen(24, 120));   // on the frame's inside
    windowtests::PumpUntil([&] { return false; }, 300);
    EXPECT_TRUE(m_parent.commands.empty()) << m_parent.commands.size() << " notifications";

    windowtests::ClickAtScreen(Screen(110, 85));
    EXPECT_TRUE(windowtests::PumpUntil([&] { return !m_parent.commands.empty(); }));
    ASSERT_EQ(1u, m_parent.commands.size());
    EXPECT_EQ(kButtonId, m_parent.commands[0].first);
    EXPECT_EQ((UINT)BN_CLICKED, m_parent.commands[0].second);
}

TEST_F(SuiteGroupBox, RightCaptionEndsTenPixelsFromTheEdgeInAGapOfTheFrame)
{
    HDC dc = ::GetDC(m_box.m_hWnd);
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, L" Files ", 7, &extent);
    ::ReleaseDC(m_box.m_hWnd, dc);
    const int y = extent.cy / 2, right = 260 - 10, left = right - extent.cx;
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (bool enabled : {true, false}) {
        m_box.EnableWindow(enabled);
        Repaint();
        EXPECT_EQ(shadow, BoxPixel(right + 3, y)) << "frame right of the caption, enabled " << enabled;
        EXPECT_EQ(shadow, BoxPixel(left - 3, y)) << "frame left of the caption, enabled " << enabled;
        int inked = 0;
        for (int x = left + 2; x < right - 2; ++x)
            inked += BoxPixel(x, y) == shadow ? 1 : 0;
        // Greyed letters are drawn partly in the shadow colour; the frame line is not there.
        EXPECT_LT(inked, enabled ? 1 : (right - left - 4) / 2) << "frame pixels under the caption, enabled " << enabled;
        // The caption's letters are drawn in the span, in the same place.
        const COLORREF face = BoxPixel(right + 3, y + extent.cy);
        int letters = 0;
        for (int x = left; x < right; ++x)
            for (int row = 0; row < extent.cy; ++row)
                letters += BoxPixel(x, row) != face ? 1 : 0;
        EXPECT_GT(letters, 10) << "caption ink, enabled " << enabled;
    }
}

}  // namespace
