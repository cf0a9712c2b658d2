// The tab container: pages switched by their buttons (the selected skinned
// button marked, the help topic of the page kept), the buttons' row and the
// pages' place by layout and screen DPI, the tool tips of the buttons, and
// Esc, which never ends it.
#include "controls/TabDialog.h"
#include "controls/ToolTipCtrlEx.h"
#include "controls/tests/PictureTestSupport.h"
#include "controls/xSkinButton.h"
#include "PanesTestIds.h"
#include "ScreenDpiSetting.h"
#include "SkinButtonIds.h"
#include "ToolTipShowing.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using picturetests::WindowPixels;

class TabDialogProbe : public CTabDialog {
public:
    using CTabDialog::CTabDialog;
    using CTabDialog::OnCommand;
};

// A host window with a tab container of its own, and pages and buttons that
// the test adds.
class TabDialogTest : public ::testing::Test {
protected:
    // The host is made first because it is the container's parent. The container itself must be
    // shown: IsWindowVisible also looks at a window's ancestors, so inside a hidden container no
    // page would ever count as visible.
    void SetUp() override
    {
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(20, 20, 820, 520), L"Tab container"));
        m_tabs = std::make_unique<TabDialogProbe>(IDD_TEST_TAB_CONTAINER, &m_host);
        ASSERT_TRUE(m_tabs->Create(IDD_TEST_TAB_CONTAINER, &m_host));
        m_tabs->ShowWindow(SW_SHOWNOACTIVATE);
    }

    // count pages, hidden, with skinned tab buttons (or plain ones), hidden too.
    void AddPages(int count, bool skinned = true)
    {
        for (int i = 0; i < count; ++i) {
            // Pages take the ids from 200 and buttons those from 300, so page 2 belongs to button
            // 302; Click builds its command from the same 300 + index. Pages are made without
            // WS_VISIBLE, so a page seen later was shown by the container.
            auto page = std::make_unique<CStatic>();
            page->Create(L"Page", WS_CHILD, CRect(0, 0, 10, 10), m_tabs.get(), 200 + i);
            std::unique_ptr<CButton> button;
            if (skinned) {
                auto skin = std::make_unique<CxSkinButton>();
                skin->Create(L"Tab", WS_CHILD | BS_PUSHBUTTON | BS_OWNERDRAW, CRect(0, 0, 10, 10), m_tabs.get(),
                             300 + i);
                skin->SetSkin(IDB_TAB_NORMAL, IDB_TAB_SELECTED, IDB_TAB_OVER, IDB_TAB_DISABLED, 0, IDB_TAB_MASK, 0);
                button = std::move(skin);
            } else {
                button = std::make_unique<CButton>();
                button->Create(L"Tab", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 80, 24), m_tabs.get(), 300 + i);
            }
            // AddPage gets plain pointers while the fixture keeps ownership. The objects live on
            // the heap, so their addresses stay good when the vectors below grow.
            EXPECT_TRUE(m_tabs->AddPage(page.get(), button.get(), IDS_TEST_TIP_FIRST + i));
            m_pages.push_back(std::move(page));
            m_buttons.push_back(std::move(button));
        }
    }

    // Sends the click notification straight to the container, with the button's handle as the
    // sender. No mouse or cursor is involved, and SendMessage returns only after the command is
    // handled, so the outcome can be checked at once.
    void Click(int index)
    {
        m_tabs->SendMessage(WM_COMMAND, MAKEWPARAM(300 + index, BN_CLICKED), (LPARAM)m_buttons[index]->m_hWnd);
    }

    std::vector<int> VisiblePages() const
    {
        std::vector<int> visible;
        for (size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i]->IsWindowVisible())
                visible.push_back((int)i);
        return visible;
    }

    // A selected tab shows its down face, dark blue; an unselected one its
    // light face (read left of the centred caption).
    bool ShowsSelected(int index)
    {
        // The repaint is forced first, so that the pixel shows the state after the latest click.
        // Red alone tells the faces apart: it is low in the dark blue and high in the light face,
        // with 0x80 as the border.
        CWnd& button = *m_buttons[index];
        button.Invalidate();
        button.UpdateWindow();
        CRect client;
        button.GetClientRect(&client);
        return GetRValue(WindowPixels(button.m_hWnd).At(6, client.Height() / 2)) < 0x80;
    }

    // Members are destroyed from the last to the first: buttons and pages go before the container
    // that is their parent, and the container before the host.
    CWnd m_host;
    std::unique_ptr<TabDialogProbe> m_tabs;
    std::vector<std::unique_ptr<CStatic>> m_pages;
    std::vector<std::unique_ptr<CButton>> m_buttons;
};

TEST_F(TabDialogTest, AClickShowsItsPageMarksItsTabAndTakesItsHelpTopic)
{
    panetests::ScreenDpiSetting dpi(96);
    AddPages(3);
    // The topic table has to be chosen before InitTabs, which already sets the topic of page 0
    // (4008 here).
    m_tabs->m_bRegistryCleanerHelp = TRUE;
    m_tabs->InitTabs();
    EXPECT_EQ(std::vector<int>{0}, VisiblePages());
    EXPECT_EQ(0, m_tabs->m_nCurrentPage);
    EXPECT_EQ(4008, m_tabs->m_nHelpContextID);
    EXPECT_TRUE(ShowsSelected(0));
    EXPECT_FALSE(ShowsSelected(1));
    m_tabs->Invalidate();
    m_tabs->UpdateWindow();
    CRect client;
    m_tabs->GetClientRect(&client);
    // The page starts at (4, 76) and is 6 narrower and 78 lower than the client area, so it ends
    // at right - 2 and bottom - 2. Those edges are exclusive, which makes this the first pixel
    // diagonally outside the page.
    EXPECT_EQ(RGB(255, 255, 255), WindowPixels(m_tabs->m_hWnd).At(client.right - 2, client.bottom - 2))
        << "the container's background";

    // The steps skip a tab, go back by one, repeat the current tab and return to the first. The
    // repeated click must change nothing.
    const struct {
        int click;
        int topic;
    } steps[] = {{2, 4010}, {1, 4009}, {1, 4009}, {0, 4008}};
    for (const auto& step : steps) {
        Click(step.click);
        EXPECT_EQ(std::vector<int>{step.click}, VisiblePages()) << "click on " << step.click;
        EXPECT_EQ(step.click, m_tabs->m_nCurrentPage) << "click on " << step.click;
        EXPECT_EQ(step.topic, m_tabs->m_nHelpContextID) << "click on " << step.click;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == step.click, ShowsSelected(i)) << "tab " << i << " after a click on " << step.click;
    }
}

// The clicks must run upwards from 0, since an index outside the table leaves the topic of the
// click before. With both flags set, pages 0 to 4 take the privacy topics, pages 5 and 6 fall back
// to the registry ones (4013, 4014), and page 7 matches neither and keeps 4014.
TEST_F(TabDialogTest, HelpTopicsFollowTheTablesAndAnIndexOutsideKeepsThePreviousOne)
{
    AddPages(8, false);
    m_tabs->InitTabs();
    const struct {
        const char* what;
        BOOL registry, privacy;
        int expected[8];
    } tables[] = {
        {"registry cleaner", TRUE, FALSE, {4008, 4009, 4010, 4011, 4012, 4013, 4014, 4014}},
        {"privacy cleaner", FALSE, TRUE, {4007, 4015, 4016, 4017, 4018, 4018, 4018, 4018}},
        {"both: the privacy table wins", TRUE, TRUE, {4007, 4015, 4016, 4017, 4018, 4013, 4014, 4014}},
    };
    for (const auto& table : tables) {
        // The flags change after InitTabs and without another call to it: the table is picked anew
        // at each click.
        m_tabs->m_bRegistryCleanerHelp = table.registry;
        m_tabs->m_bPrivacyCleanerHelp = table.privacy;
        for (int i = 0; i < 8; ++i) {
            Click(i);
            EXPECT_EQ(std::vector<int>{i}, VisiblePages()) << table.what;
            EXPECT_EQ(table.expected[i], m_tabs->m_nHelpContextID) << table.what << ", page " << i;
        }
    }
    // A plain button selects nothing: the current tab stays where it was.
    EXPECT_EQ(-1, m_tabs->m_nCurrentPage);
}

TEST_F(TabDialogTest, ButtonsAndPagesArePlacedByLayoutAndScreenDpi)
{
    AddPages(3);
    CRect container;
    m_tabs->GetClientRect(&container);
    const struct {
        const char* what;
        int layout;
        DWORD dpi;
        int spacing, top;
        CSize page;
    } cases[] = {
        {"registry cleaner at 96 DPI", 0, 96, 88, 1, {container.right - 6, container.bottom - 78}},
        {"registry cleaner at 84 DPI", 0, 84, 88, 1, {600, 300}},
        {"privacy cleaner at 120 DPI", 1, 120, 123, 0, {container.right - 6, container.bottom - 78}},
        {"privacy cleaner at 96 DPI", 1, 96, 123, 0, {container.right - 6, container.bottom - 78}},
        {"privacy cleaner at 85 DPI", 1, 85, 123, 0, {container.right - 6, container.bottom - 78}},
        {"privacy cleaner at 84 DPI", 1, 84, 120, 0, {600, 300}},
    };
    for (const auto& c : cases) {
        // The DPI and the layout must both be set before InitTabs, which reads them to place
        // everything. The same container is laid out again for each case, so a fixed page size
        // must also give way to a filling one.
        panetests::ScreenDpiSetting dpi(c.dpi);
        m_tabs->m_nTabLayout = c.layout;
        m_tabs->InitTabs();
        for (int i = 0; i < 3; ++i) {
            const CRect button = windowtests::PlaceInParent(*m_buttons[i]);
            // For example, the third button stands at 88 * 2 + 3 = 179 in the registry cleaner's
            // row, and at 249 or, at 84 DPI, 243 in the privacy cleaner's.
            EXPECT_EQ(CPoint(c.spacing * i + 3, c.top), button.TopLeft()) << c.what << ", button " << i;
            EXPECT_TRUE(m_buttons[i]->IsWindowVisible()) << c.what << ", button " << i;
            const CRect page = windowtests::PlaceInParent(*m_pages[i]);
            EXPECT_EQ(CPoint(4, 76), page.TopLeft()) << c.what << ", page " << i;
            EXPECT_EQ(c.page, page.Size()) << c.what << ", page " << i << ": " << page.Width() << " x "
                                           << page.Height();
        }
        EXPECT_TRUE(m_pages[0]->IsWindowVisible()) << c.what;
    }
    // The other pages keep the state the owner made them in.
    EXPECT_FALSE(m_pages[1]->IsWindowVisible());
    EXPECT_FALSE(m_pages[2]->IsWindowVisible());
}

TEST_F(TabDialogTest, WithoutPagesNothingIsPlacedAndNoCommandIsTaken)
{
    m_tabs->m_bRegistryCleanerHelp = TRUE;
    m_tabs->InitTabs();
    EXPECT_EQ(-1, m_tabs->m_nCurrentPage);
    EXPECT_EQ(0, m_tabs->m_nHelpContextID);
    CButton other;
    ASSERT_TRUE(other.Create(L"Other", WS_CHILD, CRect(0, 0, 10, 10), m_tabs.get(), 400));
    // This button was never given to AddPage, so its click has to be left for others to handle.
    EXPECT_FALSE(m_tabs->OnCommand(MAKEWPARAM(400, BN_CLICKED), (LPARAM)other.m_hWnd));
    EXPECT_FALSE(m_tabs->OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0));
    EXPECT_FALSE(m_tabs->OnCommand(MAKEWPARAM(IDOK, BN_CLICKED), 0));
    EXPECT_TRUE(m_tabs->IsWindowVisible());

    // A page whose button has no window yet: a command without a sender (a
    // menu, an accelerator) is not taken for its click.
    CStatic page;
    ASSERT_TRUE(page.Create(L"Page", WS_CHILD, CRect(0, 0, 10, 10), m_tabs.get(), 401));
    // Its handle is null, which equals the null sender of the command below; comparing handles
    // alone would find a match and show the page.
    CButton unmade;
    m_tabs->AddPage(&page, &unmade, IDS_TEST_TIP_FIRST);
    EXPECT_FALSE(m_tabs->OnCommand(MAKEWPARAM(IDOK, BN_CLICKED), 0));
    EXPECT_FALSE(page.IsWindowVisible());
}

TEST_F(TabDialogTest, EscOnTheContainerIsSwallowedAndEndsNothing)
{
    AddPages(2);
    m_tabs->InitTabs();
    for (UINT message : {WM_KEYDOWN}) {
        // The key message is addressed to a tab button, as if that had the focus. The last
        // parameter holds a repeat count of 1 and the scan code of Esc.
        MSG esc{m_buttons[1]->m_hWnd, message, VK_ESCAPE, 0x00010001, ::GetTickCount(), {}};
        EXPECT_TRUE(windowtests::App().PreTranslateMessage(&esc));
        EXPECT_TRUE(m_tabs->PreTranslateMessage(&esc));
    }
    // A dialog can also be cancelled by the command that Esc is turned into, so that way is tried
    // apart from the key.
    m_tabs->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    windowtests::PumpPending();
    EXPECT_TRUE(m_tabs->IsWindowVisible());
    EXPECT_EQ(std::vector<int>{0}, VisiblePages());
}

TEST_F(TabDialogTest, EachTabButtonShowsItsToolTipThroughTheContainersRelay)
{
    panetests::CursorKeeper cursor;
    AddPages(3);
    m_tabs->InitTabs();
    CToolTipCtrlEx& tip = *m_tabs->m_pToolTip;
    ASSERT_TRUE(tip.m_hWnd);
    // The container's tip shows over the active window only; the test windows
    // are not activated.
    tip.ModifyStyle(0, TTS_ALWAYSTIP);
    EXPECT_EQ(3, tip.GetToolCount());
    const LPCWSTR texts[] = {L"Scan options", L"Restore points", L"Registry backup"};
    for (int i : {2, 0}) {
        CWnd& button = *m_buttons[i];
        // The tab faces are wider than the row's spacing: the point is off the neighbours.
        ASSERT_TRUE(panetests::ShowTipAt(tip, button, CPoint(50, 5), [&](MSG& move) {
            // The mouse move goes to the container and not to the tip, so the tip can only show if
            // the container passes it on.
            m_tabs->PreTranslateMessage(&move);
        })) << "tab " << i;
        CString text;
        tip.GetWindowText(text);
        EXPECT_STREQ(texts[i], (LPCWSTR)text);
        // The cursor is near the button's top, in its upper half, so the tip stands directly below
        // the button.
        EXPECT_EQ(panetests::ScreenRect(button).bottom, panetests::ScreenRect(tip).top) << "tab " << i;
    }
}

} // namespace
