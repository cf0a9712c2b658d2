// The navigation bar: its width in the application profile, its folder
// pictures by module type, the first page opened by its first paint, real
// clicks on its links and folder buttons (WM_COMMAND to the owner), a checked
// link that sends nothing, links of one name drawn selected together, and
// what does not fit not hit.
#include "SuiteControlTestSupport.h"
#include "classlib/Exception.h"
#include "suite/controls/Outlook2Ctrl.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <set>

namespace {

using suite::COL2CCmdUI;
using suite::COutlook2Ctrl;
using suitetests::CountPixels;
using suitetests::WindowPixels;

const UINT kScan = 1001, kBackup = 1002, kLocked = 1003, kScanAgain = 1004, kSecond = 2001;
const COLORREF kSelectedText = RGB(170, 1, 4);

// The bar's owner: keeps the commands it gets and checks the locked link.
class BarHost : public CWnd, public suite::CNavCommandOwner {
public:
    struct Command {
        UINT id;
        UINT code;
        HWND from;
    };
    std::vector<Command> commands;
    std::set<UINT> checked = {kLocked};

    void OnUpdateNavCommand(COL2CCmdUI& query) override
    {
        query.Enable(TRUE);
        query.SetCheck(checked.count(query.m_nID) ? 1 : 0);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back({LOWORD(wParam), HIWORD(wParam), (HWND)lParam});
        return TRUE;
    }
};

class NavigationBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suitetests::UseResourceLibrary();
        suite::UiContext().moduleType = 0;
        ASSERT_TRUE(windowtests::CreateHost(m_host, CRect(0, 0, 260, 420), L"Navigation bar"));
    }
    void TearDown() override { suite::UiContext().moduleType = -1; }

    // A bar of the frame's shape: one folder per name, each one separator
    // item and its links.
    void Fill(COutlook2Ctrl& bar)
    {
        bar.AddFolder(L"Registry Cleaner");
        bar.AddFolderItem(L"");
        bar.AddSubItem(L"Scan", kScan);
        bar.AddSubItem(L"Backup", kBackup);
        bar.AddSubItem(L"Locked", kLocked);
        bar.AddSubItem(L"Scan", kScanAgain);
        bar.AddFolder(L"Tools");
        bar.AddFolderItem(L"");
        bar.AddSubItem(L"Second", kSecond);
    }
    void Show(COutlook2Ctrl& bar, int height = 400)
    {
        ASSERT_TRUE(bar.Create(&m_host));
        bar.MoveWindow(0, 0, bar.GetWidth(), height);
        ASSERT_TRUE(windowtests::PumpUntil([&] { return !m_host.commands.empty(); }));
        windowtests::PumpUntil([] { return false; }, 400);   // the slide-in and the paint after it
    }
    POINT ScreenCentre(COutlook2Ctrl& bar, const CRect& rect)
    {
        CPoint centre = rect.CenterPoint();
        bar.ClientToScreen(&centre);
        return centre;
    }
    // Clicks at the middle of rect (client coordinates of the bar) and
    // waits for the commands to reach count.
    void Click(COutlook2Ctrl& bar, const CRect& rect, size_t count, DWORD waitMs = 3000)
    {
        windowtests::ClickAtScreen(ScreenCentre(bar, rect));
        windowtests::PumpUntil([&] { return m_host.commands.size() >= count; }, waitMs);
        windowtests::PumpUntil([] { return false; }, 150);
    }
    std::vector<UINT> Ids()
    {
        std::vector<UINT> ids;
        for (auto& command : m_host.commands)
            ids.push_back(command.id);
        return ids;
    }

    BarHost m_host;
};

TEST(NavigationBarModel, WidthComesFromTheProfileAndGoesBackToIt)
{
    testsupport::ScratchFolder folder;
    std::wstring profile = (LPCWSTR)(folder / L"Profile.ini");
    suite::UiContext().applicationProfile = profile;
    {
        COutlook2Ctrl bar;
        EXPECT_EQ(200, bar.GetWidth()) << "no OutbarSize gives the default";
        bar.SetWidth(173);
    }
    EXPECT_EQ(173u, ::GetPrivateProfileIntW(L"Settings", L"OutbarSize", 0, profile.c_str()));
    {
        COutlook2Ctrl bar;
        EXPECT_EQ(173, bar.GetWidth());
    }
    suite::UiContext().applicationProfile.clear();
}

TEST(NavigationBarModel, FolderPicturesByModuleType)
{
    struct Case {
        int type;
        UINT normal, selected;
    } cases[] = {{0, 9352, 9351}, {1, 9338, 9355}, {2, 9340, 9339}, {3, 9540, 9541},
                 {4, 9546, 9545}, {5, 9549, 9548}, {6, 130, 132},   {-1, 130, 132}};
    for (const Case& c : cases) {
        suite::NavFolderBitmaps ids = suite::NavFolderBitmapsFor(c.type);
        EXPECT_EQ(c.normal, ids.normal) << "type " << c.type;
        EXPECT_EQ(c.selected, ids.selected) << "type " << c.type;
    }
}

TEST(NavigationBarModel, AddingWithoutAFolderOrItemAndIndexesOutOfRangeAreRefused)
{
    COutlook2Ctrl bar;
    auto refused = [](auto&& call) {
        try {
            call();
        } catch (CInvalidArgException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { bar.AddFolderItem(L"x"); }));
    EXPECT_EQ(0, bar.AddFolder(L"Folder"));
    EXPECT_TRUE(refused([&] { bar.AddSubItem(L"x", 1); }));
    EXPECT_EQ(nullptr, bar.GetSubItem(0, 0, 0)) << "a folder without items has no sub-item";
    EXPECT_EQ(0, bar.AddFolderItem(L""));
    EXPECT_EQ(nullptr, bar.GetSubItem(0, 0, 0)) << "an item without sub-items has none";
    EXPECT_EQ(0, bar.AddSubItem(L"Page", 7));
    EXPECT_EQ(7u, bar.GetSubItem(0, 0, 0)->commandId);
    EXPECT_TRUE(refused([&] { bar.GetSubItem(1, 0, 0); }));
    EXPECT_TRUE(refused([&] { bar.GetSubItem(0, 1, 0); }));
    EXPECT_TRUE(refused([&] { bar.GetSubItem(0, 0, 1); }));
}

TEST_F(NavigationBarTest, FirstPaintOpensTheFirstPageAndDrawsTheBarsLook)
{
    COutlook2Ctrl bar;
    Fill(bar);
    Show(bar);
    ASSERT_FALSE(m_host.commands.empty());
    EXPECT_EQ(kScan, m_host.commands[0].id);
    EXPECT_EQ(0u, m_host.commands[0].code);
    EXPECT_EQ(bar.GetSafeHwnd(), m_host.commands[0].from) << "lParam is the bar";
    EXPECT_EQ(1u, m_host.commands.size()) << "the first page opens once";

    WindowPixels pixels(bar);
    EXPECT_EQ(RGB(150, 150, 150), pixels.At(100, 10)) << "title band";
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), pixels.At(100, 0)) << "the band's first row";
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), pixels.At(bar.GetWidth() - 2, 200)) << "right strip";
    EXPECT_GT(CountPixels(pixels, CRect(8, 0, 190, 34), RGB(255, 255, 255)), 20) << "the caption in white";

    // The folder buttons from the bottom: "Tools" lowest, the selected
    // "Registry Cleaner" above it in module 0's selected picture with its red line.
    int toolsTop = 400 - 30, cleanerTop = toolsTop - 31;
    COLORREF selectedPicture = suitetests::BitmapPixel(9351, 185, 15);
    COLORREF normalPicture = suitetests::BitmapPixel(9352, 185, 15);
    EXPECT_EQ(selectedPicture, pixels.At(185, cleanerTop + 15));
    EXPECT_EQ(normalPicture, pixels.At(185, toolsTop + 15));
    EXPECT_EQ(kSelectedText, pixels.At(150, cleanerTop + 29)) << "the selected folder's bottom line";
    EXPECT_GT(CountPixels(pixels, CRect(24, cleanerTop, 190, cleanerTop + 29), kSelectedText), 10)
        << "the selected folder's name in red";

    // The links: the first one (and the other "Scan") selected in red, the
    // checked one on the button face.
    int firstLink = 35 + 8;   // after the separator
    auto row = [&](int index) { return CRect(29, firstLink + 17 * index, 190, firstLink + 17 * index + 17); };
    EXPECT_GT(CountPixels(pixels, row(0), kSelectedText), 5) << "selected link";
    EXPECT_EQ(0, CountPixels(pixels, row(1), kSelectedText)) << "other link";
    EXPECT_GT(CountPixels(pixels, row(3), kSelectedText), 5) << "a link of the selected one's name";
    EXPECT_GT(CountPixels(pixels, CRect(2, firstLink + 34, 7, firstLink + 51), ::GetSysColor(COLOR_BTNFACE)), 40)
        << "the checked link's row";
}

TEST_F(NavigationBarTest, ClicksOnLinksAndFoldersSendTheirCommands)
{
    COutlook2Ctrl bar;
    Fill(bar);
    Show(bar);
    const suite::COL2SubItem* backup = bar.GetSubItem(0, 0, 1);
    ASSERT_FALSE(CRect(backup->rect).IsRectEmpty());

    Click(bar, backup->rect, 2);
    EXPECT_EQ((std::vector<UINT>{kScan, kBackup}), Ids());
    EXPECT_EQ(1, bar.GetSelSubItem());
    EXPECT_EQ(bar.GetSafeHwnd(), m_host.commands.back().from);
    WindowPixels afterClick(bar);
    EXPECT_GT(CountPixels(afterClick, CRect(29, backup->rect.top, 190, backup->rect.bottom), kSelectedText), 5)
        << "the clicked link is drawn selected";

    // The checked link sends nothing but becomes the selected one.
    Click(bar, bar.GetSubItem(0, 0, 2)->rect, 3, 300);
    EXPECT_EQ(2u, m_host.commands.size());
    EXPECT_EQ(2, bar.GetSelSubItem());

    // A click on the selected folder opens its first page again.
    CRect cleanerButton(0, 400 - 30 - 31, 190, 400 - 31);
    Click(bar, cleanerButton, 3);
    EXPECT_EQ((std::vector<UINT>{kScan, kBackup, kScan}), Ids());
    EXPECT_EQ(0, bar.GetSelSubItem());

    // Another folder: its first page, and its links take the item area.
    CRect toolsButton(0, 400 - 30, 190, 400);
    Click(bar, toolsButton, 4);
    windowtests::PumpUntil([] { return false; }, 400);
    EXPECT_EQ(kSecond, m_host.commands.back().id);
    EXPECT_EQ(1, bar.GetSelFolder());
    int folder = -1, item = -1, subItem = -1;
    EXPECT_EQ(COutlook2Ctrl::kHitSubItem, bar.HitTest(bar.GetSubItem(1, 0, 0)->rect.CenterPoint(), folder, item, subItem));
    EXPECT_EQ(1, folder);
    EXPECT_TRUE(CRect(bar.GetSubItem(0, 0, 0)->rect).IsRectEmpty()) << "the other folder's links are not drawn";
}

TEST_F(NavigationBarTest, AnIdleUpdateRedrawsTheLinksWhoseStateChanged)
{
    COutlook2Ctrl bar;
    Fill(bar);
    Show(bar);
    const CRect backup = bar.GetSubItem(0, 0, 1)->rect;
    CRect margin(2, backup.top + 1, 7, backup.bottom - 1);   // left of the link's icon
    const int all = margin.Width() * margin.Height();
    EXPECT_LT(CountPixels(WindowPixels(bar), margin, ::GetSysColor(COLOR_BTNFACE)), all) << "shaded, not checked";

    m_host.checked.insert(kBackup);
    bar.OnUpdateCmdUI();
    bar.UpdateWindow();
    EXPECT_EQ(all, CountPixels(WindowPixels(bar), margin, ::GetSysColor(COLOR_BTNFACE)))
        << "the link now checked is drawn on the button face";
    EXPECT_EQ(COL2CCmdUI::kEnabled | COL2CCmdUI::kChecked, bar.GetSubItem(0, 0, 1)->state);
}

TEST_F(NavigationBarTest, AFolderThatDoesNotFitIsNeitherDrawnNorHit)
{
    COutlook2Ctrl bar;
    Fill(bar);
    // Below the title band there is room for one button only.
    Show(bar, 35 + 40);
    CRect client;
    bar.GetClientRect(&client);
    int folder = -1, item = -1, subItem = -1;
    EXPECT_EQ(COutlook2Ctrl::kHitFolder, bar.HitTest(CPoint(50, client.bottom - 10), folder, item, subItem));
    EXPECT_EQ(1, folder) << "the last folder's button is the lowest";
    EXPECT_EQ(COutlook2Ctrl::kHitNothing, bar.HitTest(CPoint(50, client.bottom - 45), folder, item, subItem));
}

}  // namespace
