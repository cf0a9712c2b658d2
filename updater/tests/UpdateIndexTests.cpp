#include "testsupport/TestSupport.h"
using namespace testsupport;
#include "updater/FreshlineCommand.h"
#include "updater/FreshlineLog.h"
#include "updater/UpdateIndex.h"
#include <gtest/gtest.h>
#include <string>

namespace {
void WriteText(LPCWSTR path, const std::string& text) { WriteFileBytes(path, std::vector<BYTE>(text.begin(), text.end())); }
}  // namespace

using namespace freshline;

TEST(VersionComparison, FirstUnequalPartDecidesAndMissingPartsAreZero)
{
    struct Case { const wchar_t* installed; const wchar_t* server; bool upToDate; };
    const Case cases[] = {
        {L"1.0.0.5", L"1.0.0.6", false},
        {L"1.0.0.6", L"1.0.0.6", true},
        {L"1.0.0.7", L"1.0.0.6", true},
        {L"2.1", L"2.1.0.1", false},      // 2.1 reads 2.1.0.000
        {L"2.1", L"2.1", true},
        {L"10.0", L"10.0.1", false},
        {L"1.2.3", L"1.2.3.1", false},    // the installed side's missing part is 0, not "up to date"
        {L"1.2.3.1", L"1.2.3", true},
        {L"1.2.3", L"1.2.3.0", true},
        {L"1.9.9.9", L"1.10", false},     // numbers, not texts
        {L"1.0.0.0", L"1..2", false},     // 1..2 has the parts 1 and 2
        {L"1.0.0.0", L"1.a", true},       // letters read as 0
        {L"", L"1", false},               // no installed version: .0.000
        {L"", L"0", true},
        {L"1.0.0.1", L"0", true},         // the index's default
        {L"1.0.0.1", L"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.upToDate, IsUpToDate(c.installed, c.server))
            << "installed \"" << ToUtf8(c.installed) << "\" against server \"" << ToUtf8(c.server) << "\"";
    }
}

TEST(VersionComparison, IndexValuesAndTheirDefaults)
{
    ScratchFolder folder;
    const CString index = folder / L"ServerVersion.txt";
    WriteText(index, "[ProductDetails]\r\nVersionNo=1.0.0.9\r\nUpdateSize=123abc\r\nFilename=VeltrixSetup.exe\r\n");
    UpdateIndex read = ReadUpdateIndex(index);
    EXPECT_STREQ(L"1.0.0.9", read.version);
    EXPECT_EQ(123, read.updateSize);
    EXPECT_STREQ(L"VeltrixSetup.exe", read.fileName);

    WriteText(index, "[Other]\r\nVersionNo=9\r\n");
    read = ReadUpdateIndex(index);
    EXPECT_STREQ(L"0", read.version);
    EXPECT_EQ(100, read.updateSize);
    EXPECT_STREQ(L"", read.fileName);

    WriteText(index, "[ProductDetails]\r\nUpdateSize=letters\r\n");
    EXPECT_EQ(0, ReadUpdateIndex(index).updateSize);
    EXPECT_EQ(0, ReadUpdateIndex(folder / L"missing.txt").version.Compare(L"0"));
}

TEST(PackageName, OnlyAPlainFileNameNamesAFileInTheWorkFolder)
{
    struct Case { const wchar_t* name; bool plain; };
    const Case cases[] = {
        {L"VeltrixSetup.exe", true}, {L"setup 1.2.exe", true},
        {L"", false}, {L".", false}, {L"..", false},
        {L"..\\Veltrix.exe", false}, {L"../x.exe", false}, {L"C:x.exe", false},
        {L"C:\\Windows\\x.exe", false}, {L"sub\\x.exe", false}, {L"x.exe\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << ToUtf8(c.name);
}

TEST(AutomaticRun, OnlyTheWholeArgumentInAnyCase)
{
    struct Case { const wchar_t* line; bool automatic; };
    const Case cases[] = {
        {L"\"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe\" -AUTO", true},
        {L"\"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe\" -auto", true},
        {L"\"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe\" -AUTO ", true},
        {L"\"C:\\Program Files\\Kel-Veltrix\\VTRUpdate.exe\" -AUTO", true},  // a dash in the folder
        {L"C:\\Kel-Veltrix\\VTRUpdate.exe -AUTO", true},
        {L"\"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe\" -AUTOMATIC", false},
        {L"\"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe\" AUTO", false},
        {L"\"C:\\Program Files\\Kel Veltrix\\VTRUpdate.exe\"", false},
        {L"\"C:\\Kel -AUTO\\VTRUpdate.exe\"", false},  // the program's own path is no argument
    };
    for (const Case& c : cases) EXPECT_EQ(c.automatic, IsAutomaticRun(c.line)) << ToUtf8(c.line);
}

TEST(FreshlineLogs, LineFormatKeepsPercentSignsAndEndsInCrLf)
{
    SYSTEMTIME time{};
    time.wYear = 2026; time.wMonth = 3; time.wDay = 7; time.wHour = 9; time.wMinute = 5; time.wSecond = 1;
    EXPECT_EQ("[03/07/26 09:05:01] Server version :1.0%s%d\r\n", LogLine(time, L"Server version :1.0%s%d"));
    EXPECT_EQ("[03/07/26 09:05:01] a\r\nb\r\n", LogLine(time, L"a\nb"));
}
