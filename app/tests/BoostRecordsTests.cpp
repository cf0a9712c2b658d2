// What the boost run's clean records and says: the closing message by the
// modules cleaned and what failed, the result texts written only after a
// step that succeeded, the clean's module choice in Home_Settings.
#include "app/mainwin/BoostRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// {selected, succeeded, failures, blocked by} per module, RC PC IO RO.
struct CleanCase {
    BoostCleanResult results[kModuleCount];
    LPCWSTR message;
};

const CleanCase kCleanCases[] = {
    {{{true, true, 0}, {}, {}, {}}, L"\n\n\n\n Scanned entires have been deleted."},
    {{{}, {true, true, 0}, {}, {}}, L"\n\n\n\n Junk files have been deleted."},
    {{{}, {}, {true, true, 0}, {}}, L"\n\n\n\n Internet connection optimized ."},
    {{{}, {}, {}, {true, true, 0}}, L"\n\n\n\n Memory is optimized."},
    {{{true, true, 0}, {true, true, 0}, {}, {}}, L"\n\n\n Scanned entries have been deleted."},
    {{{true, true, 0}, {true, true, 0}, {true, true, 0}, {true, true, 0}}, L"\n\n\n Scanned entries have been deleted."},
    {{{}, {}, {}, {}}, L"\n\n\n\n Please select atleast one option for Clean."},
    // Whatever did not succeed is named, and the success lines go.
    {{{true, false, 2}, {}, {}, {}}, L"\n\n Cleaning is not complete:\n 2 registry entries could not be removed."},
    {{{true, false, 1}, {true, true, 0}, {true, false, 0}, {true, true, 0}},
     L"\n\n Cleaning is not complete:\n 1 registry entries could not be removed.\n The internet settings were not optimized."},
    // An internet step with no option chosen says so, not that it failed.
    {{{}, {}, {true, false, 0, RemovalBlock::None, true}, {}},
     L"\n\n Cleaning is not complete:\n No internet setting was chosen in the Internet Optimizer, so none was changed."},
    {{{}, {true, false, 0}, {}, {true, false, 0}},
     L"\n\n Cleaning is not complete:\n Privacy traces could not be deleted.\n The memory was not optimized."},
    // What kept the registry entries is said with them.
    {{{true, false, 23, RemovalBlock::NoBackup}, {}, {}, {}},
     L"\n\n Cleaning is not complete:\n 23 registry entries could not be removed.\n No backup of the entries could be "
     L"written, so they were kept."},
    {{{true, false, 4, RemovalBlock::NoService}, {true, true, 0}, {}, {}},
     L"\n\n Cleaning is not complete:\n 4 registry entries could not be removed.\n The Veltrix service is not running "
     L"or did not answer, so they were kept."},
    // A module not selected counts for nothing, whatever its result says.
    {{{false, false, 5}, {}, {true, true, 0}, {}}, L"\n\n\n\n Internet connection optimized ."},
};

} // namespace

TEST(BoostClean, ClosingMessageFollowsTheModulesAndTheirResults)
{
    for (size_t i = 0; i < std::size(kCleanCases); ++i)
        EXPECT_EQ(CString(kCleanCases[i].message), CleanSummaryMessage(kCleanCases[i].results)) << "case " << i;
}

TEST(BoostClean, SuccessTextsOnlyAfterASucceededStep)
{
    const struct {
        BoostModule module;
        bool succeeded;
        LPCWSTR clean;   // null: nothing written
        LPCWSTR failedScan;
    } cases[] = {
        {kModuleRC, true, nullptr, nullptr},
        {kModulePC, true, L"Recover All Space", nullptr},
        {kModulePC, false, L"Privacy cleaning failed.", nullptr},
        {kModuleIO, true, L"Optimized successfully.", L"Internet optimization failed."},
        {kModuleIO, false, nullptr, L"Internet optimization failed."},
        {kModuleRO, true, L"Memory is Optimized", L"Memory Optimization failed."},
        {kModuleRO, false, nullptr, L"Memory Optimization failed."},
    };
    for (const auto& c : cases) {
        const LPCWSTR clean = CleanDetails(c.module, c.succeeded);
        EXPECT_EQ(CString(c.clean ? c.clean : L"<none>"), CString(clean ? clean : L"<none>"))
            << c.module << " " << c.succeeded;
        const LPCWSTR failed = FailedStepDetails(c.module);
        EXPECT_EQ(CString(c.failedScan ? c.failedScan : L"<none>"), CString(failed ? failed : L"<none>")) << c.module;
    }
}

TEST(BoostClean, ChoiceWrittenFromTheMarksAndOnlyOneSelects)
{
    ScratchRegKey product(HKEY_LOCAL_MACHINE);
    const BYTE marks[kModuleCount] = {1, 0, 1, 0};
    ASSERT_TRUE(WriteCleanChoice(product.Path(), marks));
    const LPCWSTR names[] = {L"RC", L"PC", L"IO", L"RO"};
    for (int m = 0; m < kModuleCount; ++m) {
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(product.Read(L"Home_Settings", names[m], type, data)) << m;
        EXPECT_EQ(DWORD(REG_DWORD), type);
        EXPECT_EQ(DWORD(marks[m]), *reinterpret_cast<DWORD*>(data.data())) << m;
    }
    bool selected[kModuleCount] = {};
    ReadCleanChoice(product.Path(), selected);
    EXPECT_EQ((std::vector<bool>{true, false, true, false}), std::vector<bool>(selected, selected + kModuleCount));

    // 2, a string and a missing value select nothing.
    product.SetDword(L"Home_Settings", L"RC", 2);
    product.SetString(L"Home_Settings", L"IO", L"1");
    ScratchRegKey empty(HKEY_LOCAL_MACHINE);
    ReadCleanChoice(product.Path(), selected);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), std::vector<bool>(selected, selected + kModuleCount));
    ReadCleanChoice(empty.Path(), selected);
    EXPECT_EQ((std::vector<bool>{false, false, false, false}), std::vector<bool>(selected, selected + kModuleCount));
}
