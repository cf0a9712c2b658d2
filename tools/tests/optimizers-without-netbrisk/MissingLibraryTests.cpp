// The internet step in a program folder without Netbrisk.dll: a failure in
// its status text, and the last report left as it was.
#include "../optimizers/OptimizerTestSupport.h"
#include "foundation/files/LastScanReport.h"
#include "tools/InternetOptimizer.h"
#include <gtest/gtest.h>

using namespace optimizertests;

TEST(InternetStepWithoutNetbrisk, ReportsAFailureAndKeepsTheLastReport)
{
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(testsupport::ProgramFolder() + L"Netbrisk.dll"));
    OptimizerSettings settings;
    settings.Choose({1, 1, 1, 1, 1, 1, 1, 1, 1});
    ReportFile report;
    CLastScanReport(testsupport::ProgramFolder() + L"LastScanReport.db").Write(kLastScanSectionInternet, L"01/02/03", L"Earlier.");
    StatusText status;
    CInternetRun page(&status);
    EXPECT_EQ(OptimizerStepOutcome::Failed, page.ExecuteOptimization());
    EXPECT_EQ(CString(L"Internet optimization failed."), status.Text());
    EXPECT_EQ(CString(L"Earlier."), report.Details(kLastScanSectionInternet));
    EXPECT_EQ(CString(L"01/02/03"), report.Date(kLastScanSectionInternet));
}
