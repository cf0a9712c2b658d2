// The internet optimizer with the real Netbrisk.dll beside it, in a prefix of
// its own: the boost run's step tunes the nine settings and then finds nothing
// to do, the page shows them tuned and Rollback restores them, once.
#include "../optimizers/OptimizerTestSupport.h"
#include "testsupport/windows/WindowDriving.h"
#include "foundation/files/LastScanReport.h"
#include "resources/OptimizerIds.h"
#include "tools/InternetOptimizer.h"
#include "tools/InternetOptimizerDetails.h"
#include "tools/InternetOptimizerStatus.h"
#include "tools/InternetStatusPictures.h"
#include <gtest/gtest.h>

using namespace optimizertests;
using namespace windowdriving;

TEST(RealNetbrisk, TunesFindsNothingMoreAndRestoresOnce)
{
    PrepareWindows();
    // A network interface for the MTU setting (a new prefix has none).
    testsupport::ScratchRegKey networkInterface(HKEY_LOCAL_MACHINE,
                                                L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces");
    OptimizerSettings settings;
    settings.Choose({1, 1, 1, 1, 1, 1, 1, 1, 1});
    StatusFile file;
    ReportFile report;
    StatusText status;
    CInternetRun run(&status);
    CInternetOptimizer page(&run);

    run.ExecuteOptimization();
    EXPECT_EQ(CString(L"Internet Optimized. Will take effect on System Reboot"), status.Text());
    EXPECT_EQ(CString(L"Analyse successfully."), report.Details(kLastScanSectionInternet));
    for (int i = 0; i < kInternetSettingCount; ++i)
        EXPECT_EQ(CString(L"YES"), file.Read(i)) << i;

    run.ExecuteOptimization();
    EXPECT_EQ(CString(L"Selected option(s) already optimized."), status.Text());
    EXPECT_EQ(CString(L"Already Optimized."), report.Details(kLastScanSectionInternet));

    RunShown(page, kPageTitle, [&](HWND window) {
        EXPECT_EQ(std::vector<int>(9, kPictureOptimized), RowPictures(window));
        EXPECT_EQ(OptimizerText(IDS_IO_ROLLBACK_DONE), PressForMessage(window, IDC_IO_ROLLBACK));
        EXPECT_TRUE(WaitForPictures(window, std::vector<int>(9, kPictureNotOptimized)));
        EXPECT_EQ(OptimizerText(IDS_IO_ALREADY_ROLLBACKED), PressForMessage(window, IDC_IO_ROLLBACK));
    });
    for (int i = 0; i < kInternetSettingCount; ++i)
        EXPECT_EQ(CString(L"NO"), file.Read(i)) << i;

    CInternetOptimizerDetails details;
    RunShown(details, kDetailsTitle, [&](HWND window) {
        EXPECT_EQ(std::vector<int>(9, kPictureNotOptimized), RowPictures(window));
        EXPECT_EQ(0, ::SendDlgItemMessageW(window, IDC_IOD_BAR, PBM_GETPOS, 0, 0));
    });
}
