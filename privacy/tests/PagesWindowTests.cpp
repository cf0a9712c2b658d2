// The privacy cleaner's window and its pages on screen: the tabs and what they
// show, the pages' flags through clicks and Enter, saving on OK (and only
// then), the browser choices, the secure delete page against the recording
// drive server, and the details window's rows.
#include "testsupport/TestSupport.h"
#include "foundation/state/ProgramState.h"
#include "controls/TabDialog.h"
#include "privacy/BrowserPage.h"
#include "privacy/MessangerPage.h"
#include "privacy/PrivacyCleanerDlg.h"
#include "privacy/PrivacyDetails.h"
#include "privacy/PrivacyRecord.h"
#include "privacy/SecureDeletePage.h"
#include "privacy/StartPage.h"
#include "privacy/WindowsPage.h"
#include "privacy/tests/DriverFixture.h"
#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;
using namespace privacytest;

namespace {

// Handles waiting messages in five rounds with short pauses, so that messages posted while others
// are being handled, such as those for showing a page, get their turn before a test looks at the
// screen.
void Pump()
{
    for (int i = 0; i < 5; ++i) {
        DoEvents();
        Sleep(10);
    }
}

// Sends the parent the notification a button sends when clicked. SendMessage returns after the
// handler has run, so flags and stored values can be checked at once; the control itself is not
// pressed, so its own state is not what toggles an option.
void Click(CWnd* parent, UINT id)
{
    HWND control = ::GetDlgItem(parent->m_hWnd, id);
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control);
}

// IsWindowVisible also takes the parents into account, so a page counts as hidden when the tab or
// page around it is hidden. A missing window counts as hidden too.
bool Visible(CWnd* wnd)
{
    return wnd && ::IsWindowVisible(wnd->m_hWnd);
}

// The privacy window, modeless for the test.
class PrivacyWindowTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // Both switches are static and outlive the window, so TearDown sets them to true again.
        CPrivacyOptionPage::s_bConfirmSaves = false;
        CSecureDeletePage::s_bShowMessages = false;
    }
    // Stored masks and the recorder's drives must be set before this call, because the pages read
    // them while the window is created. A failed assertion here leaves m_window set without a
    // window handle.
    void Open()
    {
        m_window = std::make_unique<CPrivacyCleanerDlg>();
        ASSERT_TRUE(m_window->Create(CPrivacyCleanerDlg::IDD));
        Pump();
    }
    void TearDown() override
    {
        // The handle is checked because a test may have destroyed the window already, or Open may
        // have failed. The window goes before its C++ object, and both go before the base fixture
        // is taken down.
        if (m_window && m_window->m_hWnd)
            m_window->DestroyWindow();
        m_window.reset();
        CPrivacyOptionPage::s_bConfirmSaves = true;
        CSecureDeletePage::s_bShowMessages = true;
        DriverTest::TearDown();
    }
    std::unique_ptr<CPrivacyCleanerDlg> m_window;
};

} // namespace

TEST_F(PrivacyWindowTest, FiveTabsEachShowingItsPageAndItsHelp)
{
    Open();
    CTabDialog* tabs = m_window->TabDialog();
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(5, tabs->m_nPageCount);
    const struct {
        UINT button;
        const char* caption;
        int help;
    } rows[] = {{1117, "&Windows", 4007}, {1118, "&Start Menu", 4015}, {1119, "&Browsers", 4016},
                {1120, "&Messenger", 4017}, {1121, "Secure &Delete", 4018}};
    // In the same order as the rows above, since one index is used for both the tab button and the
    // page.
    CWnd* pages[] = {m_window->WindowsPage(), m_window->StartPage(), m_window->BrowserPage(),
                     m_window->MessangerPage(), m_window->SecureDeletePage()};
    EXPECT_TRUE(Visible(pages[0]));
    for (int row = 0; row < 5; ++row) {
        wchar_t caption[64] = {};
        ::GetDlgItemTextW(tabs->m_hWnd, rows[row].button, caption, 64);
        EXPECT_EQ(rows[row].caption, ToUtf8(caption));
        Click(tabs, rows[row].button);
        Pump();
        // All five pages are looked at after each click, so a page that stays on screen under the
        // new one is caught.
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ(other == row, Visible(pages[other])) << "tab " << row << " page " << other;
        m_window->OnBnClickedBtnHelp();
        EXPECT_EQ(rows[row].help, m_window->LastHelpContext());
    }
    // The window's size at 96 DPI, the container's place, and Esc that closes nothing.
    CRect window, container;
    m_window->GetWindowRect(&window);
    EXPECT_EQ(652, window.Width());
    EXPECT_EQ(530, window.Height());
    tabs->GetWindowRect(&container);
    // Turns the container's place into client coordinates, so 12 and 66 are offsets inside the
    // window and do not depend on where it stands on the screen or on its title bar.
    m_window->ScreenToClient(&container);
    EXPECT_EQ(12, container.left);
    EXPECT_EQ(66, container.top);
    wchar_t title[64] = {};
    m_window->GetWindowText(title, 64);
    EXPECT_EQ("Privacy Cleaner - Kel Veltrix", ToUtf8(title));
    MSG escape{m_window->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    // TRUE means the key was swallowed. Otherwise the dialog code would turn Esc into a cancel
    // command, which closes a dialog.
    EXPECT_TRUE(m_window->PreTranslateMessage(&escape));
    EXPECT_TRUE(::IsWindow(m_window->m_hWnd));
}

TEST_F(PrivacyWindowTest, WindowsPageStoresItsChoiceOnlyOnOk)
{
    m_values.push_back(StoreDword(kPrivacySettingsKey, L"Win_Settings", 0xFFFFFFFF));
    Open();
    CWindowsPage* page = m_window->WindowsPage();
    for (int row = 0; row < 11; ++row)
        EXPECT_TRUE(page->IsSelected(row));
    // One id for each of the eleven rows; 1019 is not one of them. All rows start selected, so one
    // click on each clears them.
    for (UINT id : {1012, 1013, 1014, 1015, 1016, 1017, 1018, 1020, 1021, 1022, 1023})
        Click(page, id);
    // The clicks change the page's flags and nothing in the registry, so the mask is still the one
    // stored at the start.
    EXPECT_EQ(0xFFFFFFFFu, StoredDword(kPrivacySettingsKey, L"Win_Settings").value_or(0));
    // 1026 is the page's OK button. It clears the low eleven bits of 0xFFFFFFFF, which leaves
    // 0xFFFFF800, and writes the per-option values.
    Click(page, 1026);
    EXPECT_EQ(0xFFFFF800u, StoredDword(kPrivacySettingsKey, L"Win_Settings").value_or(0));
    EXPECT_EQ(0u, StoredDword(kPrivacyWindowsKey, L"Windows_HotKeyRecycle").value_or(9));
    EXPECT_EQ(0u, StoredDword(kPrivacyWindowsKey, L"Windows_Swap").value_or(9));

    // Enter on a focused option toggles it; nothing is stored until OK.
    ::SetFocus(::GetDlgItem(page->m_hWnd, 1023));
    // The message is made by hand and given to PreTranslateMessage, since Enter has to be caught
    // before the dialog takes it for its default button. Control 1023 belongs to row 10, which the
    // clicks above cleared.
    MSG enter{::GetDlgItem(page->m_hWnd, 1023), WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(page->PreTranslateMessage(&enter));
    Pump();
    EXPECT_TRUE(page->IsSelected(10));
    MSG escape{page->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(page->PreTranslateMessage(&escape));
    // Row 10 is selected at this point but was not saved, so destroying the window must leave the
    // mask as it was.
    m_window->DestroyWindow();
    EXPECT_EQ(0xFFFFF800u, StoredDword(kPrivacySettingsKey, L"Win_Settings").value_or(0));
}

TEST_F(PrivacyWindowTest, StartAndMessengerPagesShowTheirStoredBits)
{
    m_values.push_back(StoreDword(kPrivacySettingsKey, L"Start_Menu_Settings", 0x40));
    m_values.push_back(StoreDword(kPrivacySettingsKey, L"Messenger_Settings", 2));
    Open();
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(row == 6, m_window->StartPage()->IsSelected(row)) << row;
    EXPECT_FALSE(m_window->MessangerPage()->IsSelected(0));
    EXPECT_TRUE(m_window->MessangerPage()->IsSelected(1));
    // Selects row 0 beside the stored row 1, and the OK click after it writes 1 + 2 = 3.
    Click(m_window->MessangerPage(), 1071);
    Click(m_window->MessangerPage(), 1026);
    EXPECT_EQ(3u, StoredDword(kPrivacySettingsKey, L"Messenger_Settings").value_or(0));
}

TEST_F(PrivacyWindowTest, BrowsersTabOpensOnNetscapeAndShowsOnePageAtATime)
{
    m_values.push_back(StoreDword(kPrivacySettingsKey, L"Chrome_Settings", std::nullopt));
    Open();
    CBrowserPage* browsers = m_window->BrowserPage();
    Click(m_window->TabDialog(), 1119);
    Pump();
    EXPECT_TRUE(browsers->IsChosen(CBrowserPage::kNetscape));
    EXPECT_TRUE(Visible(browsers->OptionPage(CBrowserPage::kNetscape)));
    // Chrome comes up twice with another page in between, so showing a page again after it was
    // hidden is covered too.
    for (CBrowserPage::Choice choice : {CBrowserPage::kChrome, CBrowserPage::kIEAOL, CBrowserPage::kChrome,
                                        CBrowserPage::kFirefox, CBrowserPage::kOpera}) {
        Click(browsers, CBrowserPage::kChoiceIds[choice]);
        for (int other = 0; other < CBrowserPage::kChoiceCount; ++other) {
            EXPECT_EQ(other == choice, browsers->IsChosen((CBrowserPage::Choice)other));
            EXPECT_EQ(other == choice, Visible(browsers->OptionPage((CBrowserPage::Choice)other)));
        }
    }
    // The Chrome page with nothing stored: its four visible options saved on store 0xCA.
    CBrowserOptionPage* chrome = browsers->OptionPage(CBrowserPage::kChrome);
    // With nothing stored the mask starts at 0, and these four options bring in bits 1, 3, 6 and
    // 7. The page's first option, bit 0, is not clicked and stays out.
    for (UINT id : {1241, 1242, 1243, 1244})
        Click(chrome, id);
    Click(chrome, IDOK);
    EXPECT_EQ(0xCAu, StoredDword(kPrivacySettingsKey, L"Chrome_Settings").value_or(0));
    // OK on a page inside the browsers tab must save without ending the page, as the user stays on
    // it.
    EXPECT_TRUE(::IsWindow(chrome->m_hWnd));
}

TEST_F(PrivacyWindowTest, SecureDeleteHandsTheTickedDrivesInOrderAndStarts)
{
    const wchar_t* const drives[] = {L"C:", L"D:", L"E:"};
    // The recorder's profile list serves as the drive list here, and must be in place before the
    // page fills its rows.
    m_recorder.profiles(drives, 3);
    Open();
    CSecureDeletePage* page = m_window->SecureDeletePage();
    ASSERT_NE(nullptr, page->Server());
    ASSERT_EQ(3, page->m_driveList.GetItemCount());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ToUtf8(drives[row]), ToUtf8(page->m_driveList.GetItemText(row, 0)));
    // Drops the calls made while the page was opened, so the empty list below shows that OK
    // without a ticked drive calls nothing.
    m_recorder.reset();
    page->OnBnClickedOk();   // nothing ticked: nothing is started
    EXPECT_TRUE(CallsOf(CleaningServerKind::DriveOps).empty());
    ListView_SetCheckState(page->m_driveList.m_hWnd, 1, TRUE);
    ListView_SetCheckState(page->m_driveList.m_hWnd, 2, TRUE);
    page->OnBnClickedOk();
    const auto calls = CallsOf(CleaningServerKind::DriveOps);
    // The order matters: the drives are handed over first, as one text with a semicolon after
    // each, and position 11 comes last. Rows 1 and 2 are ticked, so C: is missing from the text.
    ASSERT_EQ(3u, calls.size());
    EXPECT_EQ(25, calls[0].position);
    EXPECT_EQ("D:;E:;", ToUtf8(calls[0].text));
    EXPECT_EQ((std::pair<int, ULONG_PTR>{23, 1}), std::make_pair(calls[1].position, calls[1].argument));
    EXPECT_EQ(11, calls[2].position);
}

TEST_F(PrivacyWindowTest, SecureDeleteWithoutItsServerLogsAndReleasesNothing)
{
    m_recorder.unregister((int)CleaningServerKind::DriveOps);
    // Made before the window, because the failure is logged while the page is being created.
    ProgramLogWatch log;
    Open();
    EXPECT_EQ(nullptr, m_window->SecureDeletePage()->Server());
    EXPECT_EQ(0, m_window->SecureDeletePage()->m_driveList.GetItemCount());
    // OK must cope with having no server, and so must the destruction that follows; both happen
    // before the log is read.
    m_window->SecureDeletePage()->OnBnClickedOk();
    m_window->DestroyWindow();
    m_window.reset();
    EXPECT_NE(std::string::npos, log.Added().find(ToUtf8(CSecureDeletePage::kCreationFailedText)));
    m_recorder.registerServer();
}

// Types 0, 1 and 3 get a blank row ahead of them, a file name gets none, and the record of unknown
// type 7 gets no row at all. The five records therefore make four text rows and three blank ones.
// A detail is labelled SUBOPTION, like a type 1 record.
TEST_F(PrivacyWindowTest, DetailsListOneRowPerRecordWithBlankRowsBeforeHeadings)
{
    AddPrivacyRecord(L"Windows", kPrivacyOption);
    AddPrivacyRecord(L"Temp Files", kPrivacySubOption);
    AddPrivacyRecord(L"C:\\a.tmp", kPrivacyFileName);
    AddPrivacyRecord(L"It will delete", kPrivacyDetail);
    AddPrivacyRecord(L"unknown", 7);
    // The records are added before the window is created, since it fills its list at that point
    // from the global record list.
    CPrivacyDetails details;
    ASSERT_TRUE(details.Create(CPrivacyDetails::IDD));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {" ", ""}, {"Windows", "OPTION"}, {" ", ""}, {"Temp Files", "SUBOPTION"}, {"C:\\a.tmp", "FILENAME"},
        {" ", ""}, {"It will delete", "SUBOPTION"}};
    std::vector<std::pair<std::string, std::string>> rows;
    for (int row = 0; row < details.m_list.GetItemCount(); ++row)
        rows.push_back({ToUtf8(details.m_list.GetItemText(row, 0)), ToUtf8(details.m_list.GetItemText(row, 1))});
    EXPECT_EQ(expected, rows);
    // Headings in their colours and styles: an option bold and blue, a
    // sub-option or detail grey; file names and blank rows as the list draws.
    const struct {
        int row;
        COLORREF text;
        DWORD style;
    } styled[] = {{1, CPrivacyDetails::kOptionColor, 241}, {3, CPrivacyDetails::kSubOptionColor, 48},
                  {6, CPrivacyDetails::kSubOptionColor, 48}};
    for (const auto& row : styled) {
        LIST_STYLE_RECORD* record = details.m_list.GetRowRecord(row.row);
        ASSERT_TRUE(record && record->pRowStyle) << "row " << row.row;
        EXPECT_EQ(row.text, record->pRowStyle->crText) << "row " << row.row;
        // Just the expected style bits are compared, so further bits in the row's style do not
        // matter.
        EXPECT_EQ(row.style, record->pRowStyle->dwStyle & row.style) << "row " << row.row;
    }
    for (int plain : {0, 2, 4}) {
        LIST_STYLE_RECORD* record = details.m_list.GetRowRecord(plain);
        // A plain row may have no record at all or a record without a style; both leave the
        // drawing to the list.
        EXPECT_TRUE(!record || !record->pRowStyle) << "row " << plain;
    }
    details.DestroyWindow();
}
