// The ignore lines of IgnoreKeys.ini and IgnorePath.ini.
#include "engine/IgnoreLines.h"
#include "classlib/tests/support/TestSupport.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

using testsupport::ProgramFolder;
using testsupport::ScratchFolder;

namespace {

void WriteText(const CString& path, const std::string& text)
{
    testsupport::WriteFileBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

std::string Joined(const CStringArray& lines)
{
    std::string text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += "[" + ToUtf8(lines[i]) + "]";
    return text;
}

} // namespace

TEST(IgnoreLines, ReadsBothFilesLowerCasedKeysFirst)
{
    struct Case {
        const char* what;
        std::optional<std::string> keys, paths;
        const char* expected;
    };
    const Case cases[] = {
        {"both files", "Software\\Veltrix\r\nMICROSOFT\r\n", "C:\\Program Files\\X\n",
         "[software\\veltrix][microsoft][c:\\program files\\x]"},
        {"no IgnoreKeys.ini", std::nullopt, "C:\\Keep\r\nD:\\Also", "[c:\\keep][d:\\also]"},
        {"no IgnorePath.ini", "Run\n", std::nullopt, "[run]"},
        {"neither file", std::nullopt, std::nullopt, ""},
        {"empty and blank lines", "\r\nA\r\n   \r\n\t\n\nB\n", "\n \nC\n", "[a][b][c]"},
        {"blanks inside a line stay", "  Mixed Case  \n", "", "[  mixed case  ]"},
        {"a last line without a line end", "x\r\ny", "z", "[x][y][z]"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        if (c.keys)
            WriteText(folder / L"IgnoreKeys.ini", *c.keys);
        if (c.paths)
            WriteText(folder / L"IgnorePath.ini", *c.paths);
        CStringArray lines;
        LoadIgnoreLines(folder.Path(), lines);
        EXPECT_EQ(c.expected, Joined(lines)) << c.what;
    }
}

TEST(IgnoreLines, AppendsToTheLinesAlreadyHeld)
{
    ScratchFolder folder;
    WriteText(folder / L"IgnoreKeys.ini", "New\n");
    CStringArray lines;
    lines.Add(L"kept");
    LoadIgnoreLines(folder.Path(), lines);
    EXPECT_EQ("[kept][new]", Joined(lines));
}

// Each byte is one character: bytes above 0x7F are not read as UTF-8.
TEST(IgnoreLines, ReadsEightBitText)
{
    ScratchFolder folder;
    WriteText(folder / L"IgnoreKeys.ini", "caf\xE9\n");
    CStringArray lines;
    LoadIgnoreLines(folder.Path(), lines);
    ASSERT_EQ(1, lines.GetSize());
    EXPECT_EQ(4, lines[0].GetLength());
    EXPECT_EQ(L'\x00E9', lines[0][3]) << ToUtf8(lines[0]);
}

TEST(IgnoreLines, TheScannerReadsThemFromTheProgramFolder)
{
    const CString keys = ProgramFolder() + L"IgnoreKeys.ini", paths = ProgramFolder() + L"IgnorePath.ini";
    WriteText(keys, "ProgramKey\n");
    WriteText(paths, "ProgramPath\n");
    CStringArray lines;
    LoadIgnoreLines(lines);
    DeleteFileW(keys);
    DeleteFileW(paths);
    EXPECT_EQ("[programkey][programpath]", Joined(lines));
}
