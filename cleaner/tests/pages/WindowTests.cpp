// The registry cleaner window: its tabs (captions, ids, the page each one
// shows, its help topic), the suite edition's six tabs and its own Defrag
// faces, its size and place at
// 96 DPI, Esc and WM_CLOSE.
#include "cleaner/tests/pages/PageTestSupport.h"
#include "cleaner/RecoverIgnoreList.h"
#include "controls/SkinIdsProperty.h"
#include "controls/TabDialog.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "tools/startuppage/StartupListDlg.h"

using namespace cleanerpages;

namespace {

// The caption is the button's full text in UTF-8, with its '&' mnemonic and line break.
struct TabExpectation {
    CRegistryCleanerDlg::Tab tab;
    const char* caption;
    int help;
};
// Row order is tab index order. Registry Backup stands last, so the suite edition can be checked
// against the first six rows.
const TabExpectation kFullTable[] = {
    {CRegistryCleanerDlg::kScanOptionsTab, "&Scan\nOptions", 4008},
    {CRegistryCleanerDlg::kRecoverTab, "&Recover", 4009},
    {CRegistryCleanerDlg::kRestorePointTab, "Restore\n&Point", 4010},
    {CRegistryCleanerDlg::kIgnoreListTab, "&Ignore\nList", 4011},
    {CRegistryCleanerDlg::kStartupTab, "Startup\n&Entries", 4012},
    {CRegistryCleanerDlg::kDefragTab, "&Defrag", 4013},
    {CRegistryCleanerDlg::kRegistryBackupTab, "Registry\n&Backup", 4014},
};

class RegistryCleanerWindow : public CleanerWindowTest {
protected:
    // Clicks every tab in turn: only its page shows, and help names its topic.
    void CheckTabs(const TabExpectation* rows, int count)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // HasFatalFailure before going on.
        CTabDialog* tabs = m_window->TabDialog();
        ASSERT_NE(nullptr, tabs);
        // Checked first, because a different count would pair the buttons with the wrong rows.
        ASSERT_EQ(count, tabs->m_nPageCount);
        for (int index = 0; index < count; ++index) {
            CWnd* button = nullptr;
            ASSERT_TRUE(tabs->m_mapTabButtons.Lookup(index, button));
            wchar_t caption[64] = {};
            ::GetWindowTextW(button->m_hWnd, caption, 64);
            EXPECT_EQ(rows[index].caption, ToUtf8(caption));
            EXPECT_EQ(rows[index].tab, m_window->TabAt(index));
            // The button's handle goes along in lParam: the last two buttons send the same id, and
            // only the handle tells them apart.
            tabs->SendMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED), (LPARAM)button->m_hWnd);
            Pump();
            // Looks at every page after each click, 49 checks for seven tabs, so a page left
            // showing under the new one is caught as well.
            for (int other = 0; other < count; ++other)
                EXPECT_EQ(other == index, Visible(m_window->Page(rows[other].tab))) << index << " " << other;
            m_window->OnBnClickedBtnHelp();
            EXPECT_EQ(rows[index].help, m_window->LastHelpTopic()) << index;
        }
    }
    // The normal and pressed bitmap ids the Defrag tab's button was given.
    std::pair<UINT, UINT> DefragFaces()
    {
        // Stays null when there is no button at index 5; the {0, 0} returned then matches neither
        // edition's pair.
        CWnd* defrag = nullptr;
        m_window->TabDialog()->m_mapTabButtons.Lookup(5, defrag);
        if (!defrag)
            return {0, 0};
        // One window property holds both ids packed into its handle value: part 0 is the normal
        // face, part 1 the pressed one.
        const HANDLE faces = ::GetPropW(defrag->m_hWnd, kSkinFacesProperty);
        return {UnpackSkinId(faces, 0), UnpackSkinId(faces, 1)};
    }
};

} // namespace

TEST_F(RegistryCleanerWindow, SevenTabsEachWithItsPageAndHelpTopic)
{
    Open();
    CheckTabs(kFullTable, 7);
    if (HasFatalFailure())
        return;
    // The last two buttons share their id; each still shows its own page.
    CWnd* defrag = nullptr;
    CWnd* backup = nullptr;
    m_window->TabDialog()->m_mapTabButtons.Lookup(5, defrag);
    m_window->TabDialog()->m_mapTabButtons.Lookup(6, backup);
    EXPECT_EQ(1116, defrag->GetDlgCtrlID());
    EXPECT_EQ(1116, backup->GetDlgCtrlID());
    EXPECT_EQ(std::make_pair(172u, 173u), DefragFaces());
    // The cast gives null for a page of another class, so this checks what stands behind the tab
    // and not just that something does.
    EXPECT_NE(nullptr, dynamic_cast<CStartupListDlg*>(m_window->Page(CRegistryCleanerDlg::kStartupTab)));
    EXPECT_NE(nullptr, dynamic_cast<CRecoverIgnoreList*>(m_window->Page(CRegistryCleanerDlg::kIgnoreListTab)));

    wchar_t title[64] = {};
    m_window->GetWindowText(title, 64);
    // The title is expected twice: as the window's own text and in control 1198 inside it.
    EXPECT_EQ("Registry Cleaner - Kel Veltrix", ToUtf8(title));
    ::GetDlgItemTextW(m_window->m_hWnd, 1198, title, 64);
    EXPECT_EQ("Registry Cleaner - Kel Veltrix", ToUtf8(title));
    CRect window, container;
    m_window->GetWindowRect(&window);
    m_window->TabDialog()->GetWindowRect(&container);
    // Makes the tab container's place relative to the client area, so 12 and 101 do not depend on
    // where the window stands on the screen.
    m_window->ScreenToClient(&container);
    EXPECT_EQ(12, container.left);
    EXPECT_EQ(101, container.top);
    // The expected size is in pixels at 96 DPI, so it is compared only there.
    if (CCPUInfo().GetDpiValue() <= 96) {
        EXPECT_EQ(652, window.Width());
        EXPECT_EQ(530, window.Height());
    }
}

TEST_F(RegistryCleanerWindow, SuiteEditionHasNoRegistryBackupTab)
{
    Open(true);
    CheckTabs(kFullTable, 6);
    if (HasFatalFailure())
        return;
    // The page itself must be missing, not merely its button.
    EXPECT_EQ(nullptr, m_window->Page(CRegistryCleanerDlg::kRegistryBackupTab));
    EXPECT_EQ(std::make_pair(623u, 624u), DefragFaces());
}

TEST_F(RegistryCleanerWindow, EscapeKeepsItOpenWmCloseClosesOnlyWithTheCloseButtonEnabled)
{
    Open();
    MSG escape{m_window->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    // TRUE means the key was consumed here, so it never reaches the dialog handling that turns Esc
    // into a cancel.
    EXPECT_TRUE(m_window->PreTranslateMessage(&escape));
    EXPECT_TRUE(Visible(m_window.get()));
    // Dragging: every point of the window is its caption.
    CRect window;
    m_window->GetWindowRect(&window);
    // WM_NCHITTEST takes screen coordinates. A point 300 pixels in from the corner lies well
    // inside the window, where an ordinary one would answer HTCLIENT.
    EXPECT_EQ(HTCAPTION, m_window->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 300, window.top + 300)));

    ::EnableWindow(::GetDlgItem(m_window->m_hWnd, 3), FALSE);
    // Control 3 is the close button. The refused close is tried first, as the window has to be
    // still open for the second one.
    m_window->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_TRUE(Visible(m_window.get()));
    ::EnableWindow(::GetDlgItem(m_window->m_hWnd, 3), TRUE);
    m_window->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_FALSE(Visible(m_window.get()));
}
