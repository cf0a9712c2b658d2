#include "foundation/files/LastScanReport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using testsupport::ScratchFolder;

TEST(LastScanReport, SectionsKeepTheirOwnTextsAndTheDateOfTheWrite)
{
    ScratchFolder folder;
    CLastScanReport report(folder / L"LastScanReport.db");
    ASSERT_TRUE(report.Write(kLastScanSectionRegistry, L"3 Invalid entries found"));
    ASSERT_TRUE(report.Write(kLastScanSectionMemory, L"7/4/26", L"Memory is Optimized!"));

    EXPECT_EQ(CString(L"3 Invalid entries found"), report.ReadDetails(L"RC"));
    EXPECT_EQ(CLastScanReport::Today(), report.ReadDate(L"RC"));
    EXPECT_EQ(CString(L"7/4/26"), report.ReadDate(L"RO"));
    EXPECT_EQ(CString(L"Memory is Optimized!"), report.ReadDetails(L"RO"));
    // DATE is written before DETAILS.
    const std::string text = testsupport::ReadFileText(report.Path());
    EXPECT_LT(text.find("DATE="), text.find("DETAILS="));
}

TEST(LastScanReport, MissingFileOrSectionReadsEmpty)
{
    ScratchFolder folder;
    CLastScanReport report(folder / L"LastScanReport.db");
    EXPECT_EQ(CString(), report.ReadDetails(L"PC"));
    ASSERT_TRUE(report.Write(kLastScanSectionPrivacy, L"0.00MB Space to recover"));
    EXPECT_EQ(CString(), report.ReadDate(L"IO"));
}

TEST(LastScanReport, TodayIsTheShortDateOfTheCLibrary)
{
    // The default locale's "%x": month/day/two-digit year.
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t expected[32];
    swprintf(expected, 32, L"%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
    EXPECT_EQ(CString(expected), CLastScanReport::Today());
}
