// The scan wrapper's tree-list rows: the found list's rows under their
// categories, and recover rows with the user's own root in place of the
// HKEY_USERS path the service recorded (this program has no Calderin.dll
// beside it: a standard user).
#include "cleaner/FoundEntries.h"
#include "cleaner/VantorelScannerWrapper.h"
#include "testsupport/windows/TreeListTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;
using treelisttests::TreeListHost;

namespace {

using Row = std::vector<std::string>;

// Columns 0 to 6 of every row, top down.
std::vector<Row> Rows(CLoomwatchTreeCtrl& tree)
{
    std::vector<Row> rows;
    // Category rows and entry rows are read alike, each giving seven texts, so expected rows need
    // seven items with empty ones for blank cells.
    for (int i = 0; i < tree.GetItemCount(); ++i) {
        Row row;
        for (int column = 0; column <= 6; ++column)
            row.push_back(ToUtf8(tree.GetItemTextAt(i, column)));
        rows.push_back(row);
    }
    return rows;
}

void Found(LPCWSTR key, LPCWSTR value, int child, int id, int kind, LPCWSTR name)
{
    // The initializer is positional and its order differs from the parameters: name comes before
    // child, and a fixed 0 stands between child and id.
    AppendFoundEntry({key, value, L"C:\\gone.exe", name, child, 0, id, kind});
}

} // namespace

TEST(ScannerRows, FoundEntriesGoUnderTheirCategoriesInTheirOrder)
{
    Found(L"HKEY_CURRENT_USER\\Run", L"a", 0, 0, 0, L"Startup Program");
    Found(L"HKEY_LOCAL_MACHINE\\Fonts", L"f", 0, 3, 1, L"Font");
    // This entry is added after the font but has kind 0 and child 1, so it must appear as the
    // second row under "Startup Program", ahead of the "Font" category.
    Found(L"HKEY_CURRENT_USER\\Run", L"b", 1, 0, 0, L"Startup Program");
    Found(L"HKEY_LOCAL_MACHINE\\Other", L"o", 0, 21, 2, L"Temporary Internet File");
    TreeListHost host;
    CVantorelScannerWrapper scanner;
    scanner.FillResultTree(&host.treeList);
    // The list is shared by the whole program, so it is emptied before another test can add to it.
    // The rows are read only afterwards, which also shows that the tree does not need the entries
    // once filled.
    FreeFoundEntries();

    // Three categories and four entries make seven rows. Column 6 shows the child number, 0 and 1
    // for the two startup entries. The entry with id 21 gets a blank category in its parent row
    // and in column 1, while column 5 still carries its own name.
    std::vector<Row> expected = {
        {"Startup Program", "", "", "", "", "", ""},
        {"", "Startup Program", "HKEY_CURRENT_USER\\Run", "a", "C:\\gone.exe", "Startup Program", "0"},
        {"", "Startup Program", "HKEY_CURRENT_USER\\Run", "b", "C:\\gone.exe", "Startup Program", "1"},
        {"Font", "", "", "", "", "", ""},
        {"", "Font", "HKEY_LOCAL_MACHINE\\Fonts", "f", "C:\\gone.exe", "Font", "0"},
        {"", "", "", "", "", "", ""},
        {"", "", "HKEY_LOCAL_MACHINE\\Other", "o", "C:\\gone.exe", "Temporary Internet File", "0"},
    };
    EXPECT_EQ(expected, Rows(host.treeList));
}

TEST(ScannerRows, RecoverRowsShowTheServicesRecordsUnderTheUsersRoot)
{
    const CString userRoot = L"HKEY_USERS\\" + ProcessUserSid();
    const CString database = ProgramFolder() + L"NewRecoverDB.db";
    // Records left by an earlier run would add rows and break the count of three.
    DeleteFileW(database);
    TreeListHost host;
    {
        CVantorelScannerWrapper scanner;
        // The first record lies under the user's own SID and the second under the machine root, so
        // one load covers a key that is renamed and one that is not.
        scanner.UpdateRemoveDB(userRoot + L"\\Software\\Run", L"a", L"C:\\gone.exe", L"Startup Program", L"-");
        scanner.UpdateRemoveDB(L"HKEY_LOCAL_MACHINE\\Software\\Run", L"b", L"C:\\gone.exe", L"Startup Program", L"-");
        scanner.LoadRecoverRows(&host.treeList);
    }
    DeleteFileW(database);

    std::vector<Row> rows = Rows(host.treeList);
    // This has to stop the test on a wrong count, because the checks below index rows 0 to 2
    // directly.
    ASSERT_EQ(3u, rows.size()) << "one category row, two entries";
    EXPECT_EQ("Startup Program", rows[0][0]);
    // Columns 0 to 5 are compared; column 6 is left out of the expectation.
    EXPECT_EQ((Row{"", "Startup Program", "HKEY_CURRENT_USER\\Software\\Run", "a", "C:\\gone.exe", "-"}),
              Row(rows[1].begin(), rows[1].begin() + 6));
    // Only the user's root is replaced, so the machine key must appear exactly as recorded.
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\Software\\Run", rows[2][2]);
}
