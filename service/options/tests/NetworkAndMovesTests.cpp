// The network settings requests without their library, and the check of
// registrations for the next start that the restore relies on.
#include "service/options/tests/OptionsTestSupport.h"
#include "service/options/InternetOptimizer.h"
#include "foundation/backups/PendingMoves.h"
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const CString kLibrary = CProductInfo::GetInstallPath() + L"Netbriskx64.dll";

// The library's restore file beside the running program: the state of one
// setting ("YES", "NO"), empty while the file has no line for it.
CString IniState(const std::string& key)
{
    std::string text = ReadFileText(CProductInfo::GetInstallPath() + L"InternetOptimizer.ini");
    size_t at = text.find(key + "=");
    if (at == std::string::npos)
        return CString();
    at += key.size() + 1;
    return CString(text.substr(at, text.find_first_of("\r\n", at) - at).c_str());
}

} // namespace

// Through the service folder's Netbriskx64.dll: each request answers whether
// it changed something; the index files are scheduled once per process.
TEST(InternetOptimizer, OptimizeAndRollbackAnswerWhatTheLibraryDid)
{
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(kLibrary));
    CInternetOptimizer optimizer;
    const BYTE ttl[CInternetOptimizer::kFlagCount] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const BYTE indexDat[CInternetOptimizer::kFlagCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const BYTE nothing[CInternetOptimizer::kFlagCount] = {};
    struct Step {
        const char* what;
        bool optimize;
        const BYTE (&flags)[CInternetOptimizer::kFlagCount];
        BYTE result;
        const wchar_t* state;
    } steps[] = {
        {"tuning", true, ttl, 1, L"YES"},
        {"tuning again: nothing to change", true, ttl, 0, L"YES"},
        {"restoring", false, ttl, 1, L"NO"},
        {"restoring again: nothing to change", false, ttl, 0, L"NO"},
        {"nothing chosen", true, nothing, 0, L"NO"},
        {"nothing chosen, restore", false, nothing, 0, L"NO"},
        {"the index files", true, indexDat, 1, L"NO"},
        {"the index files a second time: done once per run", true, indexDat, 0, L"NO"},
    };
    for (const Step& step : steps) {
        BYTE result = step.optimize ? optimizer.Optimize(step.flags) : optimizer.Rollback(step.flags);
        EXPECT_EQ(step.result, result) << step.what;
        EXPECT_STREQ(step.state, IniState("SetDefaultTTL")) << step.what;
    }
}

TEST(InternetOptimizer, WithoutNetbriskx64EveryRequestAnswersZero)
{
    const CString aside = kLibrary + L".aside";
    ASSERT_TRUE(MoveFileW(kLibrary, aside));
    CInternetOptimizer optimizer;
    const BYTE all[CInternetOptimizer::kFlagCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    ServiceLogWatch log;
    EXPECT_EQ(0, optimizer.Optimize(all));
    EXPECT_TRUE(log.OneRefusal("options request (code 4, optimize network settings)", "Netbriskx64.dll or its export is missing"))
        << log.Added();
    EXPECT_EQ(0, optimizer.Rollback(all));
    EXPECT_TRUE(MoveFileW(aside, kLibrary));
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
