/*
 * Checks the updater's small decision functions on fixed inputs, without network or dialog. Most
 * tests walk a table of inputs and expected results, so a new rule usually needs just another row.
 * The index tests first write a file in a scratch folder and then read it back, since those
 * functions take a path. Together the tables cover what is decided from an index: whether it is
 * one, whether its version is newer and whether its package name can be used.
 */
#include "testsupport/TestSupport.h"
using namespace testsupport;
#include "updater/FreshlineCommand.h"
#include "updater/FreshlineLog.h"
#include "updater/UpdateIndex.h"
#include "updater/XListCtrl.h"
#include <gtest/gtest.h>
#include <string>

namespace {
// The bytes go out as they stand with no terminating null, so the \r\n in each literal is what
// ends a line of the index.
void WriteText(LPCWSTR path, const std::string& text) { WriteFileBytes(path, std::vector<BYTE>(text.begin(), text.end())); }
}  // namespace

using namespace freshline;

TEST(VersionComparison, FirstUnequalPartDecidesAsAWholeNumberAndMissingPartsAreZero)
{
    constexpr auto up = VersionVerdict::UpToDate, newer = VersionVerdict::Newer, bad = VersionVerdict::Malformed;
    struct Case { const wchar_t* installed; const wchar_t* server; VersionVerdict verdict; };
    const Case cases[] = {
        {L"1.0.0.5", L"1.0.0.6", newer},
        {L"1.0.0.6", L"1.0.0.6", up},
        {L"1.0.0.7", L"1.0.0.6", up},
        {L"2.1", L"2.1.0.1", newer},      // 2.1 reads 2.1.0.000
        {L"2.1", L"2.1", up},
        {L"10.0", L"10.0.1", newer},
        {L"1.2.3", L"1.2.3.1", newer},    // the installed side's missing part is 0, not "up to date"
        {L"1.2.3.1", L"1.2.3", up},
        {L"1.2.3", L"1.2.3.0", up},
        {L"1.9.9.9", L"1.10", newer},     // numbers, not texts
        {L"1.0.0.0", L"1..2", newer},     // 1..2 has the parts 1 and 2
        {L"", L"1", newer},               // no installed version: .0.000
        {L"", L"0", up},
        {L"1.0.0.1", L"0", up},           // the index's default
        // Whole versions: no text is cut before it is compared.
        {L"10.0.0.50", L"10.0.0.100", newer},
        {L"10.0.0.100", L"10.0.0.50", up},
        {L"1.0.0.1", L"1.0.0.999999999", newer},
        // Malformed or too long: nothing is updated on its word.
        {L"1.0.0.0", L"1.a", bad},
        {L"1.0.0.0", L"2.0-beta", bad},
        {L"1.0.0.0", L" 2.0 ", newer},    // blanks around it are no part of it
        {L"1.0.0.1 ", L"1.0.0.1", up},
        {L"1.0.0.0", L"2. 0", bad},
        {L"1.0.0.1", L"", bad},
        {L"1.0.0.1", L"...", bad},
        {L"1.0.0.0", L"1.0.0.1000000000", bad},            // a part of ten digits
        {L"1.0.0.0", L"1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.1", bad},  // 33 characters
        {L"1.0.0.0", L"1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.1", newer},   // 31
        {L"1.0.x", L"2.0", bad},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.verdict, CompareVersions(c.installed, c.server))
            << "installed \"" << ToUtf8(c.installed) << "\" against server \"" << ToUtf8(c.server) << "\"";
    }
}

// A size is read up to its first character that is no digit, so 123abc gives 123.
TEST(VersionComparison, IndexValuesAndTheirDefaults)
{
    ScratchFolder folder;
    const CString index = folder / L"ServerVersion.txt";
    WriteText(index, "[ProductDetails]\r\nVersionNo=1.0.0.9\r\nUpdateSize=123abc\r\nFilename=VeltrixSetup.exe\r\n");
    UpdateIndex read = ReadUpdateIndex(index);
    EXPECT_STREQ(L"1.0.0.9", read.version);
    EXPECT_EQ(123, read.updateSize);
    EXPECT_STREQ(L"VeltrixSetup.exe", read.fileName);

    // VersionNo=9 stands in another section and does not count, so all three values fall back to
    // their defaults: 0, 100 and an empty name.
    WriteText(index, "[Other]\r\nVersionNo=9\r\n");
    read = ReadUpdateIndex(index);
    EXPECT_STREQ(L"0", read.version);
    EXPECT_EQ(100, read.updateSize);
    EXPECT_STREQ(L"", read.fileName);

    // The key is present here, so the default of 100 does not apply: a value without leading
    // digits reads as 0.
    WriteText(index, "[ProductDetails]\r\nUpdateSize=letters\r\n");
    EXPECT_EQ(0, ReadUpdateIndex(index).updateSize);
    // A missing file reads like a missing key. The resulting version 0 is newer than no valid
    // installed version.
    EXPECT_EQ(0, ReadUpdateIndex(folder / L"missing.txt").version.Compare(L"0"));

    // A version longer than any real one is read whole, so that it can be refused.
    WriteText(index, "[ProductDetails]\r\nVersionNo=10.0.0.100.0.0.0.0.0.0.0.0.0.0.0.0.0.0\r\n");
    // Cut short, the text could pass CompareVersions as a valid version.
    EXPECT_STREQ(L"10.0.0.100.0.0.0.0.0.0.0.0.0.0.0.0.0.0", ReadUpdateIndex(index).version);
}

// ReadUpdateIndex fills gaps with defaults, so a web page would read as version 0 and seem up to
// date. This separate check tells such a file from a real index.
TEST(VersionComparison, AnIndexHoldsItsSectionAndAllThreeKeys)
{
    ScratchFolder folder;
    const CString index = folder / L"ServerVersion.txt";
    struct Case { const char* text; bool complete; };
    const Case cases[] = {
        {"[ProductDetails]\r\nVersionNo=1.0\r\nUpdateSize=10\r\nFilename=VeltrixSetup.exe\r\n", true},
        {"[ProductDetails]\r\nVersionNo=1.0\r\nUpdateSize=10\r\nFilename=\r\n", true},  // an empty name is a failed download later
        {"[ProductDetails]\r\nVersionNo=1.0\r\nUpdateSize=10\r\n", false},
        {"[ProductDetails]\r\nUpdateSize=10\r\nFilename=VeltrixSetup.exe\r\n", false},
        {"[Other]\r\nVersionNo=1.0\r\nUpdateSize=10\r\nFilename=VeltrixSetup.exe\r\n", false},
        {"<html><body>Down for maintenance, back soon.</body></html>", false},
        {"", false},
    };
    for (const Case& c : cases) {
        WriteText(index, c.text);
        EXPECT_EQ(c.complete, IsCompleteIndex(index)) << c.text;
    }
    EXPECT_FALSE(IsCompleteIndex(folder / L"missing.txt"));
}

// The name comes from the index and is joined to the work folder's path, so a separator, drive or
// device name could lead elsewhere. Device names count as whole words before the extension:
// NUL.exe is refused, nullsoft.exe passes.
TEST(PackageName, OnlyAPlainFileNameNamesAFileInTheWorkFolder)
{
    struct Case { const wchar_t* name; bool plain; };
    const Case cases[] = {
        {L"VeltrixSetup.exe", true}, {L"setup 1.2.exe", true},
        {L"", false}, {L".", false}, {L"..", false},
        {L"..\\Veltrix.exe", false}, {L"../x.exe", false}, {L"C:x.exe", false},
        {L"C:\\Windows\\x.exe", false}, {L"sub\\x.exe", false}, {L"x.exe\n", false},
        // Device names, with or without an extension, in any case.
        {L"CON", false}, {L"nul", false}, {L"NUL.exe", false}, {L"COM1", false}, {L"com9.exe", false},
        {L"LPT1", false}, {L"PRN.txt", false}, {L"AUX", false}, {L"CON .exe", false}, {L"CONOUT$", false},
        {L"COM10.exe", true}, {L"CONSOLE.exe", true}, {L"COM0.exe", false}, {L"COM\u00B9.exe", false}, {L"nullsoft.exe", true},
        // Names the file system would store under another name, and wildcards.
        {L"setup.exe.", false}, {L"setup.exe ", false}, {L"setup.", false}, {L"*.exe", false},
        {L"set?up.exe", false}, {L"a<b.exe", false}, {L"a|b.exe", false}, {L"a\"b.exe", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << ToUtf8(c.name);
}

// The input is the whole command line, program path included, so the path must be skipped by its
// quotes or, unquoted, up to the first blank.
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
    // The message holds %s%d but no values go with it; used as a format, it would read arguments
    // that do not exist.
    EXPECT_EQ("[03/07/26 09:05:01] Server version :1.0%s%d\r\n", LogLine(time, L"Server version :1.0%s%d"));
    EXPECT_EQ("[03/07/26 09:05:01] a\r\nb\r\n", LogLine(time, L"a\nb"));
}

// Only %d and %% are replaced: with 7, "%d%%" becomes 7 and then a percent sign. A lone % at the
// end has no character after it and must stay.
TEST(ProgressLabel, TheTextIsNeverAFormat)
{
    struct Case { const wchar_t* text; int percent; const wchar_t* label; };
    const Case cases[] = {
        {L"", 45, L"45%"},
        {L"%d of 100", 45, L"45 of 100"},
        {L"%d%%", 7, L"7%"},
        {L"%s%s%s%n", 45, L"%s%s%s%n"},
        {L"%x %p %ls %.500f", 45, L"%x %p %ls %.500f"},
        {L"100%", 45, L"100%"},
        {L"%", 45, L"%"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.label, ProgressLabel(c.text, c.percent)) << ToUtf8(c.text);
}
