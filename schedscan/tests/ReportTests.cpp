// The HTML reports: the start template with the run's date, rows, the end
// template, in an install folder of the test's own.
#include "schedscan/ScanReports.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <string>

using namespace testsupport;
using schedscan::CScanReports;
using schedscan::ReportKind;

namespace {

struct InstallFolder {
    ScratchFolder folder;
    InstallFolder()
    {
        CreateDirectoryW(folder / L"template", nullptr);
        CreateDirectoryW(folder / L"reports", nullptr);
    }
    std::wstring Path() const { return std::wstring(folder.Path()); }
    void Template(const wchar_t* name, const std::string& text) const
    {
        WriteFileBytes(folder / (std::wstring(L"template\\") + name).c_str(), {text.begin(), text.end()});
    }
    std::string Report(const wchar_t* name) const
    {
        return ReadFileText(folder / (std::wstring(L"reports\\") + name).c_str());
    }
};

} // namespace

TEST(ScanReports, TheDateGoesAtTheFirstMarkerOfABlock)
{
    ASSERT_FALSE(schedscan::ReportDateText().empty());
    // Where the run's date stands in an expected report.
    const std::string date = "\x01";
    const std::string filler(2045, 'x');
    struct Case {
        const char* what;
        std::string start;
        std::string expected;
    } cases[] = {
        {"one marker", "<p>#DATE#</p>", "<p>" + date + "</p>"},
        {"two in one block: only the first", "#DATE# and #DATE#", date + " and #DATE#"},
        {"a NUL before the marker keeps it", std::string("a\0b #DATE#", 10), std::string("a\0b #DATE#", 10)},
        {"across the 2048-byte boundary: kept", filler + "#DATE#", filler + "#DATE#"},
        {"one in each block", std::string(2040, 'y') + "#DATE#" + "12" + "#DATE#",
         std::string(2040, 'y') + date + "12" + date},
    };
    const auto withDate = [&](std::string text, const std::string& stamp) {
        for (size_t at = text.find(date); at != std::string::npos; at = text.find(date, at + stamp.size()))
            text.replace(at, date.size(), stamp);
        return text;
    };
    for (const Case& c : cases) {
        InstallFolder install;
        install.Template(L"rc_log.htm", c.start);
        CScanReports reports(install.Path());
        // The clock may pass a second while the report is written: its date is one of the two.
        const std::string before = schedscan::ReportDateText();
        EXPECT_TRUE(reports.WriteHTMLPageStartPart(ReportKind::Registry)) << c.what;
        const std::string after = schedscan::ReportDateText();
        const std::string report = install.Report(L"rc_log.htm");
        EXPECT_TRUE(report == withDate(c.expected, before) || report == withDate(c.expected, after))
            << c.what << "\n" << report.substr(0, 200);
    }
}

TEST(ScanReports, RowsAndTheEndFollowTheStartAndASecondRunStartsAgain)
{
    InstallFolder install;
    install.Template(L"pg_log.htm", "<start>");
    install.Template(L"end_log.htm", "<end>");
    CScanReports reports(install.Path());
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(reports.WriteHTMLPageStartPart(ReportKind::Privacy));
        EXPECT_TRUE(reports.WriteHTMLPageRecord(ReportKind::Privacy, L"<tr>one</tr>"));
        EXPECT_FALSE(reports.WriteHTMLPageRecord(ReportKind::Privacy, L""));
        EXPECT_TRUE(reports.WriteHTMLPageEndPart(ReportKind::Privacy));
        EXPECT_EQ("<start><tr>one</tr><end>", install.Report(L"pg_log.htm")) << "run " << run;
    }
    // A job that found nothing: start and end alone.
    ASSERT_TRUE(reports.WriteHTMLPageStartPart(ReportKind::Privacy));
    ASSERT_TRUE(reports.WriteHTMLPageEndPart(ReportKind::Privacy));
    EXPECT_EQ("<start><end>", install.Report(L"pg_log.htm"));
}

TEST(ScanReports, AMissingTemplateOrFolderMakesNoReport)
{
    InstallFolder install;
    CScanReports reports(install.Path());
    // No start template: the report of an earlier run stays as it was.
    WriteFileBytes(install.folder / L"reports\\av_log.htm", {'o', 'l', 'd'});
    EXPECT_FALSE(reports.WriteHTMLPageStartPart(ReportKind::Antivirus));
    EXPECT_EQ("old", install.Report(L"av_log.htm"));
    // No report: rows and the end go nowhere, and none is made.
    install.Template(L"end_log.htm", "<end>");
    EXPECT_FALSE(reports.WriteHTMLPageRecord(ReportKind::Registry, L"<tr/>"));
    EXPECT_FALSE(reports.WriteHTMLPageEndPart(ReportKind::Registry));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(install.folder / L"reports\\rc_log.htm"));
    // No reports folder: the start fails after reading its template.
    install.Template(L"rc_log.htm", "<start>");
    RemoveTree(install.folder / L"reports");
    EXPECT_FALSE(reports.WriteHTMLPageStartPart(ReportKind::Registry));
}

TEST(ScanReports, OutsideTextIsEscapedAndStoredAsUtf8)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* escaped;
    } cases[] = {
        {L"<script>alert(1)</script>", L"&lt;script&gt;alert(1)&lt;/script&gt;"},
        {L"a & b", L"a &amp; b"},
        {L"\"quoted\" 'single'", L"&quot;quoted&quot; &#39;single&#39;"},
        {L"HKEY_LOCAL_MACHINE\\Software\\Run", L"HKEY_LOCAL_MACHINE\\Software\\Run"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.escaped), schedscan::HtmlEscaped(c.text)) << c.text;

    InstallFolder install;
    install.Template(L"rc_log.htm", "");
    CScanReports reports(install.Path());
    ASSERT_TRUE(reports.WriteHTMLPageStartPart(ReportKind::Registry));
    ASSERT_TRUE(reports.WriteHTMLPageRecord(ReportKind::Registry, L"M\u00FCller \u6587"));
    EXPECT_EQ("M\xC3\xBCller \xE6\x96\x87", install.Report(L"rc_log.htm"));
}

// The installed templates declare the charset the rows are stored in, and
// each start template carries the marker.
TEST(ScanReports, TheInstalledTemplatesSayUtf8)
{
    for (const wchar_t* name : {L"av_log.htm", L"rc_log.htm", L"pg_log.htm"}) {
        const std::string text = ReadFileText(ProgramFolder() + L"template\\" + name);
        EXPECT_NE(std::string::npos, text.find("charset=utf-8")) << ToUtf8(name);
        EXPECT_NE(std::string::npos, text.find("#DATE#")) << ToUtf8(name);
    }
    const std::string end = ReadFileText(ProgramFolder() + L"template\\end_log.htm");
    EXPECT_NE(std::string::npos, end.find("</html>"));
}
