// The Recycle Bin through EmptyRecycleBin: a file the shell deleted into it
// is reported (by its path in the user's bin folder, or as the shell's count
// when its bin lies elsewhere, as Wine's desktop trash may) with its space,
// and the bin is empty after the erase in delete mode.
#include "privacy/servers/tests/ServerTestSupport.h"
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

using namespace servertests;

namespace {

std::vector<std::wstring> EmptyTheBin(CConnectedCoordinator& coordinator, BYTE deleteMode)
{
    coordinator.Sink().Clear();
    coordinator->SetDeleteMode(deleteMode);
    coordinator->InitializeLog();
    ITWWindows* windows = Create<ITWWindows>(kProgIdTWWindows, IID_ITWWindows);
    EXPECT_NE(nullptr, windows);
    if (windows) {
        windows->EmptyRecycleBin();
        windows->Release();
    }
    return coordinator.Sink().Messages();
}

TEST(RecycleBin, AShellDeletedFileIsReportedThenErased)
{
    const std::wstring file = ShellFolder(CSIDL_PROFILE) + L"\\vtr-shell-binned.txt";
    Plant(file, 200000);
    ASSERT_TRUE(RecycleFile(file));
    SHQUERYRBINFO bin = {sizeof(bin)};
    ASSERT_EQ(S_OK, SHQueryRecycleBinW(nullptr, &bin));
    ASSERT_GE(bin.i64NumItems, 1);

    CConnectedCoordinator coordinator;
    const auto scan = EmptyTheBin(coordinator, 0);
    bool reported = false;
    for (const std::wstring& line : LinesStarting(scan, L"FILENAME "))
        reported = reported || line.find(L"vtr-shell-binned.txt") != std::wstring::npos ||
                   line.rfind(L"FILENAME Recycle Bin, items: ", 0) == 0;
    EXPECT_TRUE(reported);
    EXPECT_GE(RecoveredMegabytes(scan) + 0.005, 200000 / 1048576.0);
    SHQueryRecycleBinW(nullptr, &bin);
    EXPECT_GE(bin.i64NumItems, 1) << "a scan leaves the bin as it is";

    EmptyTheBin(coordinator, 1);
    SHQueryRecycleBinW(nullptr, &bin);
    EXPECT_EQ(0, bin.i64NumItems);
}

} // namespace
