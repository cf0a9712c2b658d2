// The Recover tab over index files planted in BackupDB\ and NewBackupDB\ of
// the program folder: the rows and their labels, oldest first by the names'
// own date fields, the header sort, Open handing the ticked names to the scan
// driver, and Delete (a file that could not be deleted keeps its row and is
// reported).
#include "cleaner/BackupListPage.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "cleaner/tests/pages/PageTestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "testsupport/TestSupport.h"
#include <algorithm>

using namespace cleanerpages;
using namespace testsupport;

namespace {

CString Folder(LPCWSTR name)
{
    return CCPUInfo().GetInstallPath() + name + L"\\";
}

void Plant(LPCWSTR folder, LPCWSTR name)
{
    ::CreateDirectoryW(Folder(folder), nullptr);
    WriteFileBytes(Folder(folder) + name, {'x'});
}

std::vector<std::string> Names(const CStringArray& names)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        out.push_back(ToUtf8(names[i]));
    std::sort(out.begin(), out.end());
    return out;
}

class BackupListPage : public CleanerWindowTest {
protected:
    void SetUp() override
    {
        CleanerWindowTest::SetUp();
        RemoveTree(Folder(L"BackupDB"));
        RemoveTree(Folder(L"NewBackupDB"));
        // Three of the older form, two new ones, and a settings file.
        Plant(L"BackupDB", L"31_12_2025 23-59-59");
        Plant(L"BackupDB", L"02_01_2026 08-00-00");
        Plant(L"BackupDB", L"15_03_2024 10-30-00");
        Plant(L"NewBackupDB", L"01_01_2026 00-00-00");
        Plant(L"NewBackupDB", L"10_11_2026 09-05-01");
        Plant(L"NewBackupDB", L"settings.ini");
    }
    void TearDown() override
    {
        CleanerWindowTest::TearDown();
        RemoveTree(Folder(L"BackupDB"));
        RemoveTree(Folder(L"NewBackupDB"));
    }
    CBackUp* Page() { return static_cast<CBackUp*>(m_window->Page(CRegistryCleanerDlg::kRecoverTab)); }
    // "label|date" of every row, top down.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CListCtrl& list = Page()->List();
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(ToUtf8(list.GetItemText(row, 0)) + "|" + ToUtf8(list.GetItemText(row, 1)));
        return rows;
    }
    int RowOf(const char* date)
    {
        const std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].substr(rows[i].find('|') + 1) == date)
                return (int)i;
        return -1;
    }
};

} // namespace

TEST_F(BackupListPage, ListsTheIndexFilesOldestFirstAndSortsByEitherColumn)
{
    Open();
    const std::vector<std::string> ascending = {
        "Automatic Backup[3]|15/03/2024 10:30:00",
        "Automatic Backup[1]|31/12/2025 23:59:59",
        "Automatic Backup New[1]|01/01/2026 00:00:00",
        "Automatic Backup[2]|02/01/2026 08:00:00",
        "Automatic Backup New[2]|10/11/2026 09:05:01",
    };
    // The walk's order numbers the labels; which file is first depends on the
    // folder walk, so only the dates and the label kinds are compared here.
    auto withoutNumbers = [](std::vector<std::string> rows) {
        for (std::string& row : rows)
            row.erase(row.find('['), row.find(']') - row.find('[') + 1);
        return rows;
    };
    EXPECT_EQ(withoutNumbers(ascending), withoutNumbers(Rows()));
    Page()->SortByColumn(CBackUp::kDateColumn);
    EXPECT_EQ(withoutNumbers(ascending), withoutNumbers(Rows()));
    Page()->SortByColumn(CBackUp::kDateColumn);
    std::vector<std::string> descending = withoutNumbers(ascending);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, withoutNumbers(Rows()));
    Page()->SortByColumn(CBackUp::kLabelColumn);
    const std::vector<std::string> byLabel = Rows();
    EXPECT_TRUE(std::is_sorted(byLabel.begin(), byLabel.end())) << byLabel.front();
}

TEST_F(BackupListPage, OpenHandsTheTickedFilesToTheScanDriver)
{
    Open();
    CVantorelScannerWrapper& scanner = *m_window->m_pScanner;
    int shown = 0;
    CBackUp::s_showRecoverPopUp = [&](CVantorelScannerWrapper& driver, CWnd*) {
        ++shown;
        EXPECT_EQ((std::vector<std::string>{"31_12_2025 23-59-59"}), Names(driver.m_arrOldBackupDBNames));
        EXPECT_EQ((std::vector<std::string>{"01_01_2026 00-00-00"}), Names(driver.m_arrNewBackupDBNames));
    };
    Click(Page(), 1048);
    EXPECT_EQ("\n\n\nPlease select file to open", TakeLastMessage());
    EXPECT_EQ(0, shown);
    EXPECT_EQ(0, scanner.m_arrOldBackupDBNames.GetSize() + scanner.m_arrNewBackupDBNames.GetSize());
    Page()->List().SetCheck(RowOf("31/12/2025 23:59:59"), TRUE);
    Page()->List().SetCheck(RowOf("01/01/2026 00:00:00"), TRUE);
    Click(Page(), 1048);
    CBackUp::s_showRecoverPopUp = nullptr;
    EXPECT_EQ(1, shown);
    EXPECT_EQ(5u, Rows().size());
}

TEST_F(BackupListPage, DeleteRemovesTheTickedFilesAndReportsOneThatStays)
{
    Open();
    // Two neighbours (the loop looks at the same row again after a removal).
    Page()->List().SetCheck(RowOf("31/12/2025 23:59:59"), TRUE);
    Page()->List().SetCheck(RowOf("01/01/2026 00:00:00"), TRUE);
    Click(Page(), 1052);
    EXPECT_EQ("\n\n\nDeleted Successfully", TakeLastMessage());
    EXPECT_EQ(3u, Rows().size());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(Folder(L"BackupDB") + L"31_12_2025 23-59-59"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(Folder(L"NewBackupDB") + L"01_01_2026 00-00-00"));

    {
        BlockedFile held(Folder(L"NewBackupDB") + L"10_11_2026 09-05-01", BlockedFile::HeldOpen);
        ASSERT_TRUE(held.Blocked());
        Page()->List().SetCheck(RowOf("10/11/2026 09:05:01"), TRUE);
        Page()->List().SetCheck(RowOf("15/03/2024 10:30:00"), TRUE);
        Click(Page(), 1052);
        EXPECT_EQ("\n\n\n1 of 2 files could not be deleted.", TakeLastMessage());
    }
    EXPECT_EQ(2u, Rows().size());
    const int kept = RowOf("10/11/2026 09:05:01");
    ASSERT_NE(-1, kept);
    EXPECT_TRUE(Page()->List().GetCheck(kept));
    EXPECT_EQ(-1, RowOf("15/03/2024 10:30:00"));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Page()->m_hWnd, 1052)));

    // Let go, the kept file goes on the next try.
    Click(Page(), 1052);
    EXPECT_EQ("\n\n\nDeleted Successfully", TakeLastMessage());
    EXPECT_EQ(1u, Rows().size());
    Click(Page(), 1052);
    EXPECT_EQ("\n\n\nPlease select file to delete.", TakeLastMessage());
}

TEST(BackupListNames, DateTextsAndSortKeysComeFromTheNamesFields)
{
    EXPECT_EQ("31/12/2025 23:59:59", ToUtf8(CBackUp::DateTextOf(L"31_12_2025 23-59-59")));
    EXPECT_EQ("31_12_2025 23-59-59", ToUtf8(CBackUp::FileNameOf(L"31/12/2025 23:59:59")));
    EXPECT_LT(CString(CBackUp::SortKeyOf(L"31_12_2025 23-59-59")), CString(CBackUp::SortKeyOf(L"01_01_2026 00-00-00")));
    EXPECT_LT(CString(CBackUp::SortKeyOf(L"09_05_2026 10-00-00")), CString(CBackUp::SortKeyOf(L"10_05_2026 09-00-00")));
    // A name of another form sorts before every dated one.
    EXPECT_LT(CString(CBackUp::SortKeyOf(L"copy of backup")), CString(CBackUp::SortKeyOf(L"01_01_2000 00-00-00")));
}
