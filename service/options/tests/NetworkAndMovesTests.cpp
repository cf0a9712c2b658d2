// The network settings requests without their library, and the check of
// registrations for the next start that the restore relies on.
#include "service/options/tests/OptionsTestSupport.h"
#include "service/options/InternetOptimizer.h"
#include "foundation/PendingMoves.h"
#include <gtest/gtest.h>

using namespace testsupport;

TEST(InternetOptimizer, WithoutNetbriskx64EveryRequestAnswersZero)
{
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(CProductInfo::GetInstallPath() + L"Netbriskx64.dll"));
    CInternetOptimizer optimizer;
    const BYTE all[CInternetOptimizer::kFlagCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ServiceLogWatch log;
    EXPECT_EQ(0, optimizer.Optimize(all));
    EXPECT_TRUE(log.OneRefusal("options 4 (optimize network settings)", "Netbriskx64.dll or its export is missing"))
        << log.Added();
    EXPECT_EQ(0, optimizer.Rollback(all));
}

TEST(PendingMoves, RegisteredOnlyWhenWindowsHoldsEveryMove)
{
    ScratchFolder folder;
    CString a = folder / L"a.txt", b = folder / L"b.txt", c = folder / L"c.txt";
    for (const CString& file : {a, b, c})
        WriteFileBytes(file, {1});
    ASSERT_TRUE(MoveFileExW(a, b, MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT));
    ASSERT_TRUE(MoveFileExW(c, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_TRUE(PendingMovesRegistered({{a, b}}));
    EXPECT_FALSE(PendingMovesRegistered({{a, b}, {b, a}})) << "one move missing";
    EXPECT_FALSE(PendingMovesRegistered({{b, a}}));
    EXPECT_FALSE(PendingMovesRegistered({{c, a}})) << "a deletion is no move";
    ASSERT_TRUE(WithdrawPendingMoves({{a, b}}));
    EXPECT_FALSE(PendingMovesRegistered({{a, b}}));
    // The deletion of c stays in this prefix's list, which goes with the prefix.
}
