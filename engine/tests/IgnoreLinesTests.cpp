// The ignore lines of IgnoreKeys.ini and IgnorePath.ini.
#include "engine/ignore/IgnoreLines.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <optional>
#include <string>

using testsupport::ProgramFolder;
using testsupport::ScratchFolder;

namespace {

// Copies the text byte for byte from begin to end, so carriage returns, line feeds and NULs inside
// it reach the file unchanged. The encoding cases depend on that.
void WriteText(const CString& path, const std::string& text)
{
    testsupport::WriteFileBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

// Puts each line in its own brackets, so that the boundaries between lines and the blanks at their
// ends show in the comparison. An empty array gives an empty string.
std::string Joined(const CStringArray& lines)
{
    std::string text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += "[" + ToUtf8(lines[i]) + "]";
    return text;
}

// Writes each UTF-16 unit as two bytes and adds no byte order mark; a case that wants one puts it
// in front. For 0x4E2D the little-endian bytes are 2D 4E, the big-endian ones 4E 2D.
std::string Utf16(const std::wstring& text, bool bigEndian)
{
    std::string bytes;
    for (wchar_t ch : text) {
        char low = static_cast<char>(ch & 0xFF), high = static_cast<char>(ch >> 8);
        // The braces matter: they build a string of these two characters, whereas parentheses
        // would ask for a count and a fill character.
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

std::string InCodePage(UINT codePage, const std::wstring& text)
{
    // Four bytes per UTF-16 unit leave room to spare: in UTF-8 one unit needs at most three.
    std::string bytes(text.size() * 4, '\0');
    int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr);
    // WideCharToMultiByte returns 0 when it fails, which gives an empty string here and so a
    // failing comparison in the caller.
    bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return bytes;
}

// The lines of IgnoreKeys.ini holding the bytes, joined.
std::string LinesOf(const std::string& bytes)
{
    ScratchFolder folder;
    WriteText(folder / L"IgnoreKeys.ini", bytes);
    CStringArray lines;
    LoadIgnoreLines(folder.Path(), lines);
    return Joined(lines);
}

} // namespace

TEST(IgnoreLines, ReadsBothFilesLowerCasedKeysFirst)
{
    // A nullopt means the file is not written, while an empty string writes a file without
    // content.
    struct Case {
        const char* what;
        std::optional<std::string> keys, paths;
        const char* expected;
    };
    // In "Aaa\rBbb\r\rCcc\r" the two returns in a row enclose an empty line, which is dropped, and
    // the return at the end starts no further line. Blanks around "Mixed Case" stay, although a
    // line of nothing but blanks goes.
    const Case cases[] = {
        {"both files", "Software\\Veltrix\r\nMICROSOFT\r\n", "C:\\Program Files\\X\n",
         "[software\\veltrix][microsoft][c:\\program files\\x]"},
        {"no IgnoreKeys.ini", std::nullopt, "C:\\Keep\r\nD:\\Also", "[c:\\keep][d:\\also]"},
        {"no IgnorePath.ini", "Run\n", std::nullopt, "[run]"},
        {"neither file", std::nullopt, std::nullopt, ""},
        {"empty and blank lines", "\r\nAaa\r\n   \r\n\t\n\nBbb\n", "\n \nCcc\n", "[aaa][bbb][ccc]"},
        {"blanks inside a line stay", "  Mixed Case  \n", "", "[  mixed case  ]"},
        {"a last line without a line end", "xxx\r\nyyy", "zzz", "[xxx][yyy][zzz]"},
        {"a lone carriage return ends a line too", "Aaa\rBbb\r\rCcc\r", "Ddd\r\n\rEee", "[aaa][bbb][ccc][ddd][eee]"},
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
    // A line put in beforehand shows that loading adds behind what the array holds instead of
    // clearing it.
    lines.Add(L"kept");
    LoadIgnoreLines(folder.Path(), lines);
    EXPECT_EQ("[kept][new]", Joined(lines));
}


TEST(IgnoreLines, ReadsTheEncodingsAnEditorWrites)
{
    // The accented and the Chinese characters have no upper case, so lower-casing changes the
    // plain letters alone, and expected can spell out their UTF-8 bytes.
    const std::wstring text = L"Software\\Caf\x00e9\r\nC:\\Tools\\\x00fc\x4e2d\r\n";
    const std::string expected = "[software\\caf\xC3\xA9][c:\\tools\\\xC3\xBC\xE4\xB8\xAD]";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-16 LE with its mark", "\xFF\xFE" + Utf16(text, false)},
        {"UTF-16 BE with its mark", "\xFE\xFF" + Utf16(text, true)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + InCodePage(CP_UTF8, text)},
        {"UTF-8 without a mark", InCodePage(CP_UTF8, text)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expected, LinesOf(c.bytes)) << c.what;

    // Bytes that are no UTF-8 are text of the ANSI code page, whichever this machine has.
    std::string ansi;
    // The run starts with 0xA0, a UTF-8 continuation byte with no lead byte before it, so the text
    // cannot pass as UTF-8.
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        ansi += static_cast<char>(byte);
    ansi = "C:\\" + ansi + "\r\n";
    std::wstring decoded(ansi.size(), L'\0');
    // Decodes with the machine's own code page, so that the expected text follows from the bytes
    // and no particular code page is written into the test.
    decoded.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), decoded.data(),
                                       static_cast<int>(decoded.size())));
    decoded.resize(decoded.size() - 2);   // the line end
    EXPECT_EQ("[" + ToUtf8(CString(decoded.c_str()).MakeLower()) + "]", LinesOf(ansi)) << "ANSI";
}

// A NUL ends its line, and a line shorter than "C:\" ignores nothing: a file
// of another encoding read byte for byte gives no one-character fragments.
TEST(IgnoreLines, ALineEndsAtItsFirstNulAndShortLinesAreLeftOut)
{
    using namespace std::string_literals;
    // The s literals keep the NULs; a plain literal would end at the first one. UTF-16 LE without
    // its mark reads as "C", NUL, ":", NUL and so on: the first line ends after one character, and
    // the later ones begin with a NUL, so nothing is left. Length is measured without the outer
    // blanks: "  ab  " counts as two characters and goes, while "C:\" has three and stays.
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"a NUL inside a line", "C:\\Keep\0tail\r\nNext\n"s, "[c:\\keep][next]"},
        {"a NUL first", "\0C:\\After\r\nkept\r\n"s, "[kept]"},
        {"a NUL in UTF-16 text", "\xFF\xFE"s + Utf16(L"C:\\a"s + L'\0' + L"b\r\nzz\r\n", false), "[c:\\a]"},
        {"UTF-16 LE without its mark", Utf16(L"C:\\Tools\r\nSoftware\\X\r\n", false), ""},
        {"short lines", "a\nab\n \\ \n\t:\\\t\nC:\\\n"s, "[c:\\]"},
        {"short once trimmed", "  ab  \n\t\tx\t\n"s, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, LinesOf(c.bytes)) << c.what;
}

TEST(IgnoreLines, TheScannerReadsThemFromTheProgramFolder)
{
    const CString keys = ProgramFolder() + L"IgnoreKeys.ini", paths = ProgramFolder() + L"IgnorePath.ini";
    WriteText(keys, "ProgramKey\n");
    WriteText(paths, "ProgramPath\n");
    CStringArray lines;
    LoadIgnoreLines(lines);
    // Both files go before the expectation is checked, since left in the program folder they would
    // be read by whatever loads the ignore lines from there next.
    DeleteFileW(keys);
    DeleteFileW(paths);
    EXPECT_EQ("[programkey][programpath]", Joined(lines));
}
