// The ignore list page in a test host over the test program's own ignore
// files: what it lists, what Recover takes off the lists, and the rows of
// entries that could not be taken off, which stay.
#include "cleaner/FoundEntries.h"
#include "cleaner/RecoverIgnoreList.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "testsupport/windows/WindowTestSupport.h"
#include "controls/KelFont.h"
#include "testsupport/windows/DialogAnswers.h"
#include "resources/IgnoreListPageIds.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <set>

using namespace testsupport;
using namespace dialoganswers;

namespace {

const wchar_t kRunKey[] = L"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kCategory[] = L"Startup Program";

// The values of the entries the engine's ignore lists hold now.
class IgnoreListReader : public CSystemScanner {
public:
    std::set<std::string> values;
    void OnFoundEntry(const CString&, const CString&, const CString&, BYTE, int, int, const CString&, BYTE,
                      int) override {}
    void OnIgnoreEntry(const CString&, const CString& value, const CString&, BYTE, int, int, const CString&, BYTE,
                       int) override
    {
        values.insert(ToUtf8(value));
    }
    void OnRecoverEntry(const CString&, const CString&, const CString&, int, int, const CString&) override {}
    void OnScanProgress(int) override {}
};

std::set<std::string> IgnoredValues()
{
    IgnoreListReader reader;
    reader.LoadIgnoreList();
    return reader.values;
}

class IgnoreListPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        CKelFont::Initialize(0);
        folder = ProgramFolder() + L"IgnoreData";
        RemoveTree(folder);
        CreateDirectoryW(folder, nullptr);
        ASSERT_TRUE(windowtests::CreateHost(host, CRect(0, 0, 700, 460), L"Ignore list host"));
    }
    void TearDown() override
    {
        if (page && page->m_hWnd)
            page->DestroyWindow();
        page.reset();
        host.DestroyWindow();
        SetFileAttributesW(folder + L"\\RC0.DB", FILE_ATTRIBUTE_NORMAL);
        RemoveTree(folder);
        RemoveDirectoryW(folder);
    }
    void Ignore(LPCWSTR value)
    {
        ASSERT_EQ(1, scanner.AddEntryInIgnoreDB(kRunKey, value, L"C:\\x.exe", 0, kCategory, 0));
    }
    // The page, filled by its timer.
    void OpenPage()
    {
        page = std::make_unique<CRecoverIgnoreList>(&scanner, &host);
        ASSERT_TRUE(page->Create(IDD_IGNORE_LIST_PAGE, &host));
        page->SetWindowPos(nullptr, 0, 0, 680, 420, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        windowtests::PumpUntil([&] { return page->Tree().GetItemCount() > 0; }, 3000);
    }
    HTREEITEM RowOf(LPCWSTR value)
    {
        CLoomwatchTreeCtrl& tree = page->Tree();
        for (HTREEITEM parent = tree.GetRootItem(); parent; parent = tree.GetNextItem(parent, TVGN_NEXT))
            for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextItem(child, TVGN_NEXT))
                if (tree.GetItemText(child, CRecoverIgnoreList::kColumnValue) == value)
                    return child;
        return nullptr;
    }
    std::vector<std::wstring> ClickRecover()
    {
        DialogAnswers answers({MessageBoxOk()});
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IGNORE_LIST_RECOVER, BN_CLICKED),
                          (LPARAM)page->m_recoverButton.m_hWnd);
        return answers.Messages();
    }

    CString folder;
    CWnd host;
    CVantorelScannerWrapper scanner;
    std::unique_ptr<CRecoverIgnoreList> page;
};

} // namespace

TEST_F(IgnoreListPageTest, AnEmptyListHasNothingToRecover)
{
    OpenPage();
    EXPECT_EQ(0, page->Tree().GetItemCount());
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nThere are no entries to Recover"}, ClickRecover());
}

// The rows arrive checked: Recover takes the checked entries off the list and
// their rows off the page; the unchecked one stays in both. While the ignore
// file cannot be written, no entry leaves it, every checked row stays and the
// message counts them as not taken off.
TEST_F(IgnoreListPageTest, RecoverTakesTheCheckedEntriesOffAndKeepsRowsItCouldNotTakeOff)
{
    Ignore(L"first");
    Ignore(L"kept");
    Ignore(L"second");
    OpenPage();
    ASSERT_TRUE(RowOf(L"first") && RowOf(L"kept") && RowOf(L"second"));
    EXPECT_EQ(ToUtf8(CString(kCategory)),
              ToUtf8(page->Tree().GetItemText(RowOf(L"kept"), CRecoverIgnoreList::kColumnName)));
    page->Tree().SetCheckAll(FALSE, RowOf(L"kept"));

    ASSERT_TRUE(SetFileAttributesW(folder + L"\\RC0.DB", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nEntries taken off the ignore list: 0\n"
                                        L"Entries not taken off (still listed): 2"},
              ClickRecover());
    EXPECT_TRUE(RowOf(L"first") && RowOf(L"second")) << "rows of entries still on the list";
    EXPECT_TRUE(page->Tree().GetCheck(RowOf(L"first")));
    EXPECT_EQ((std::set<std::string>{"first", "kept", "second"}), IgnoredValues());

    ASSERT_TRUE(SetFileAttributesW(folder + L"\\RC0.DB", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nRecoverd Successfully\nEntries taken off the ignore list: 2"},
              ClickRecover());
    EXPECT_FALSE(RowOf(L"first"));
    EXPECT_FALSE(RowOf(L"second"));
    EXPECT_TRUE(RowOf(L"kept"));
    EXPECT_EQ(std::set<std::string>{"kept"}, IgnoredValues());
    EXPECT_EQ(2, page->RemovedCount());
    EXPECT_EQ(2, page->NotRemovedCount());

    // Nothing checked: the list stays as it is.
    EXPECT_EQ(std::vector<std::wstring>{L"\n\n\nPlease select entry to recover."}, ClickRecover());
    EXPECT_EQ(std::set<std::string>{"kept"}, IgnoredValues());

    // The last entry of a category takes its category's row with it.
    page->Tree().SetCheckAll(TRUE);
    ClickRecover();
    EXPECT_EQ(0, page->Tree().GetItemCount());
    EXPECT_TRUE(IgnoredValues().empty());
}

// The select-all box starts empty over checked rows; each choice sets every
// row to the box's new state.
TEST_F(IgnoreListPageTest, EachSelectAllChoiceSetsEveryRow)
{
    Ignore(L"one");
    Ignore(L"two");
    OpenPage();
    ASSERT_TRUE(RowOf(L"one") && RowOf(L"two"));
    const auto allChecked = [&](BOOL state) {
        return page->Tree().GetCheck(RowOf(L"one")) == state && page->Tree().GetCheck(RowOf(L"two")) == state;
    };
    EXPECT_TRUE(allChecked(TRUE)) << "the rows arrive checked";
    for (BOOL state : {TRUE, FALSE, TRUE}) {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IGNORE_LIST_SELECT_ALL, BN_CLICKED),
                          (LPARAM)page->m_selectAll.m_hWnd);
        EXPECT_TRUE(allChecked(state)) << "after a choice to " << state;
    }
}
