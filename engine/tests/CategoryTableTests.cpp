// The scanner's category table: every row as the product documents it, and
// the exact, case-sensitive lookup by display name.
#include "engine/scan/CategoryTable.h"
#include "classlib/Afx.h"
#include <gtest/gtest.h>

namespace {

// Holds plain literals, so the expectations stay independent of CategoryInfo, whose name is
// reached through a pointer. An empty ignoreFile stands for a category without an ignore file.
struct Row {
    int id;
    LPCWSTR name;
    LPCWSTR ignoreFile;
    int kind;
    int valueType;
};

// The number in the file name cannot be computed from the id: they agree up to 14, but id 15
// expects RC17, id 20 RC15 and id 21 RC16.
const Row kExpected[] = {
    {0, L"Startup Program", L"IgnoreData\\RC0.DB", 0, 1},
    {1, L"Start Menu Item", L"IgnoreData\\RC1.DB", 1, -1},
    {2, L"Shared DLL", L"IgnoreData\\RC2.DB", 0, 4},
    {3, L"Font", L"IgnoreData\\RC3.DB", 1, 1},
    {4, L"Application Info", L"IgnoreData\\RC4.DB", 1, 1},
    {5, L"Sound & App Events", L"IgnoreData\\RC5.DB", 1, -1},
    {6, L"Logged On User", L"IgnoreData\\RC6.DB", 2, 1},
    {7, L"File Extension", L"IgnoreData\\RC7.DB", 0, 1},
    {8, L"Shared Folder", L"IgnoreData\\RC8.DB", 0, 7},
    {9, L"Help File", L"IgnoreData\\RC9.DB", 1, 1},
    {10, L"MRU Entries", L"IgnoreData\\RC10.DB", 2, 1},
    {11, L"Empty Registry Key", L"IgnoreData\\RC11.DB", 1, -1},
    {12, L"COM/ActiveX", L"IgnoreData\\RC12.DB", 0, 1},
    {13, L"Deep Scan", L"IgnoreData\\RC13.DB", 0, 1},
    {14, L"Windows/MSDOS Shortcut", L"IgnoreData\\RC14.DB", 2, -1},
    {15, L"Cookie", L"IgnoreData\\RC17.DB", 2, -1},
    {16, L"URL History", L"IgnoreData\\RC18.DB", 2, -1},
    {17, L"Recycle Bin File", L"", 2, -1},
    {18, L"Clipboard", L"", 2, -1},
    {19, L"Windows Application Log", L"", 2, -1},
    {20, L"Temporary File", L"IgnoreData\\RC15.DB", 1, -1},
    {21, L"Temporary Internet File", L"IgnoreData\\RC16.DB", 1, -1},
};

} // namespace

TEST(CategoryTable, EveryCategoryHasItsNameFileKindAndValueType)
{
    const CCategoryTable& table = ScanCategories();
    // The loop below visits only the expected rows, so this count is what catches an extra row in
    // the table.
    ASSERT_EQ(22, table.GetCount());
    for (const Row& expected : kExpected) {
        const CategoryInfo* row = table.Find(expected.id);
        // Fatal, because the next lines dereference row.
        ASSERT_NE(nullptr, row) << "id " << expected.id;
        EXPECT_EQ(expected.id, row->id);
        EXPECT_EQ(ToUtf8(expected.name), ToUtf8(*row->name)) << "id " << expected.id;
        EXPECT_EQ(ToUtf8(expected.ignoreFile), ToUtf8(table.GetIgnoreFile(expected.id))) << "id " << expected.id;
        EXPECT_EQ(expected.kind, row->kind) << "id " << expected.id;
        EXPECT_EQ(expected.valueType, row->valueType) << "id " << expected.id;
        // The way back from name to id. Two rows sharing a name would fail here, since a lookup
        // can give only one of their ids.
        EXPECT_EQ(expected.id, table.GetCategoryId(expected.name)) << ToUtf8(expected.name);
    }
}

TEST(CategoryTable, OnlyTheExactDisplayNameIsKnown)
{
    // Near misses of real names: other case, a space at either end, a plural, a prefix. Empty and
    // null names must also give -1.
    const LPCWSTR unknown[] = {L"font", L"FONT", L"Font ", L" Font", L"Cookies", L"", nullptr, L"Startup"};
    for (LPCWSTR name : unknown)
        EXPECT_EQ(-1, ScanCategories().GetCategoryId(name)) << (name ? ToUtf8(name) : "null");
}

TEST(CategoryTable, IdsOutsideTheTableHaveNoRowAndNoFile)
{
    // -1 and 22 lie just outside the valid ids 0 to 21.
    for (int id : {-1, 22, 100, INT_MIN}) {
        EXPECT_EQ(nullptr, ScanCategories().Find(id)) << "id " << id;
        EXPECT_TRUE(ScanCategories().GetIgnoreFile(id).IsEmpty()) << "id " << id;
    }
}

// A build with other ids keeps its own rows and finds names and files in them.
TEST(CategoryTable, AnotherTableAnswersFromItsOwnRows)
{
    // Declared before rows, which stores the addresses of these strings.
    static const CString cookie = L"Cookie", file = L"IgnoreData\\RC17.DB", recycle = L"Recycle Bin File";
    // Ids 14 and 16 sit at positions 0 and 1, so a lookup that used the id as an index would fail.
    static const CategoryInfo rows[] = {{14, &cookie, &file, 2, -1}, {16, &recycle, nullptr, 2, -1}};
    const CCategoryTable table(rows);
    EXPECT_EQ(2, table.GetCount());
    EXPECT_EQ(14, table.GetCategoryId(L"Cookie"));
    EXPECT_EQ(16, table.GetCategoryId(L"Recycle Bin File"));
    EXPECT_EQ(-1, table.GetCategoryId(L"Font"));
    EXPECT_EQ("IgnoreData\\RC17.DB", ToUtf8(table.GetIgnoreFile(14)));
    EXPECT_TRUE(table.GetIgnoreFile(16).IsEmpty());
    // 15 falls between the two ids present, so a range check alone would not reject it.
    EXPECT_EQ(nullptr, table.Find(15));
}
