// The found-item base: its entry, the case-blind comparison, and what an item
// class answers from its category.
#include "engine/scan/Worm.h"
#include "engine/tests/EngineTestSupport.h"
#include "foundation/Constants.h"
#include <gtest/gtest.h>
#include <memory>

using enginetest::CTestFontWorm;

namespace {

// Builds items straight from a key, value, data and two flag bytes, then checks what they answer.
// The two classes here fix a category as a template argument and add only a Quarantine that
// returns 1 and touches nothing; with CTestFontWorm they give the tests three categories. Each
// test makes its own items, so the tests can run in any order.
class CTestClipboardWorm : public TCategoryWorm<CTestClipboardWorm, CATEGORY_CLIPBOARD> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return 1; }
};

class CTestSharedFolderWorm : public TCategoryWorm<CTestSharedFolderWorm, CATEGORY_SHARED_FOLDER> {
public:
    using TCategoryWorm::TCategoryWorm;
    BYTE Quarantine() override { return 1; }
};

} // namespace

TEST(Worm, KeepsTheEntryItWasMadeWith)
{
    CTestFontWorm item(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts", L"(Default)", L"C:\\x.ttf", 1, 0);
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Fonts", ToUtf8(item.GetKey()));
    EXPECT_EQ("(Default)", ToUtf8(item.GetValue()));
    EXPECT_EQ("C:\\x.ttf", ToUtf8(item.GetData()));
    EXPECT_EQ(1, item.GetChildFlag());
    EXPECT_EQ(0, item.GetAdminFlag());
    EXPECT_TRUE(item.GetBackupDBFile().IsEmpty());
}

TEST(Worm, IsEqualComparesKeyValueAndDataWithoutCaseAndIgnoresFlags)
{
    struct Case {
        LPCWSTR key, value, data;
        BYTE flag1, flag2;
        BYTE equal;
    };
    // The second row changes the case of all three strings and sets both flags, yet still expects
    // 1. Each later row differs from the base in one string only: a trailing space in the data
    // counts, and an empty value does not match "Run".
    const Case cases[] = {
        {L"HKEY_CURRENT_USER\\Software\\A", L"Run", L"c:\\a.exe", 0, 0, 1},
        {L"hkey_current_user\\SOFTWARE\\a", L"RUN", L"C:\\A.EXE", 1, 1, 1},
        {L"HKEY_CURRENT_USER\\Software\\B", L"Run", L"c:\\a.exe", 0, 0, 0},
        {L"HKEY_CURRENT_USER\\Software\\A", L"Run2", L"c:\\a.exe", 0, 0, 0},
        {L"HKEY_CURRENT_USER\\Software\\A", L"Run", L"c:\\a.exe ", 0, 0, 0},
        {L"HKEY_CURRENT_USER\\Software\\A", L"", L"c:\\a.exe", 0, 0, 0},
    };
    const CTestFontWorm base(L"HKEY_CURRENT_USER\\Software\\A", L"Run", L"c:\\a.exe", 0, 0);
    for (const Case& c : cases) {
        // Made of another class and category than the base, so the rows expecting 1 also show that
        // the class plays no part in equality.
        const CTestClipboardWorm other(c.key, c.value, c.data, c.flag1, c.flag2);
        EXPECT_EQ(c.equal, base.IsEqual(other)) << ToUtf8(c.key) << " | " << ToUtf8(c.value) << " | " << ToUtf8(c.data);
        // Asks the other way round, since the answer must not depend on which item is asked.
        EXPECT_EQ(c.equal, other.IsEqual(base)) << ToUtf8(c.key) << " (reversed)";
    }
}

TEST(Worm, CloneIsOfTheSameClassWithTheSameEntryAndNoBackupFile)
{
    CTestFontWorm item(L"K", L"V", L"D", 1, 1);
    // Set before cloning; otherwise the empty path expected of the clone at the end would prove
    // nothing.
    item.SetBackupDBFile(L"C:\\NewBackupDB\\run.db");
    std::unique_ptr<CWorm> clone(item.Clone());
    // The cast gives null for any other class, and ASSERT then leaves the test before the clone is
    // used; the unique_ptr still frees it.
    ASSERT_NE(nullptr, dynamic_cast<CTestFontWorm*>(clone.get()));
    EXPECT_EQ("K", ToUtf8(clone->GetKey()));
    EXPECT_EQ("V", ToUtf8(clone->GetValue()));
    EXPECT_EQ("D", ToUtf8(clone->GetData()));
    EXPECT_EQ(1, clone->GetChildFlag());
    EXPECT_EQ(1, clone->GetAdminFlag());
    EXPECT_TRUE(clone->GetBackupDBFile().IsEmpty());
}

TEST(Worm, ItemClassesAnswerTheirCategoryRow)
{
    struct Case {
        std::unique_ptr<CWorm> item;
        int id, kind, valueType;
        // Held as a pointer because the test compares addresses: an equal text in another CString
        // fails.
        const CString* name;
    };
    Case cases[] = {
        {std::make_unique<CTestFontWorm>(L"k", L"", L"", 0, 0), 3, 1, REG_SZ, &CSTR_CATEGORY_FONT},
        {std::make_unique<CTestClipboardWorm>(L"k", L"", L"", 0, 0), 18, 2, -1, &CSTR_CATEGORY_CLIPBOARD},
        {std::make_unique<CTestSharedFolderWorm>(L"k", L"", L"", 0, 0), 8, 0, REG_MULTI_SZ,
         &CSTR_CATEGORY_SHARED_FOLDER},
    };
    for (Case& c : cases) {
        EXPECT_EQ(c.id, c.item->GetTypeID());
        EXPECT_EQ(c.kind, c.item->GetKind()) << "id " << c.id;
        EXPECT_EQ(c.name, &c.item->GetName()) << "id " << c.id << ": not the shared constant";
        EXPECT_EQ(c.valueType, c.item->GetValueType()) << "id " << c.id;
    }
}

TEST(Worm, GetValueTypeKeepsItsAnswer)
{
    CTestFontWorm item(L"k", L"v", L"d", 0, 0);
    // Must be read before GetValueType, whose call changes the stored -1 to REG_SZ.
    EXPECT_EQ(-1, item.StoredValueType());
    EXPECT_EQ(REG_SZ, item.GetValueType());
    EXPECT_EQ(REG_SZ, item.StoredValueType());
}
