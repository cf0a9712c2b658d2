// CStdioFile: the C run time's text mode as the bytes on disk show it.
#include "classlib/Afx.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using testsupport::CauseOf;
using testsupport::ReadFileText;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

// Puts the bytes on disk as given, zeros and line ends included, so the reading tests do not
// depend on CStdioFile's own writing.
void WriteText(LPCWSTR path, const std::string& bytes) { WriteFileBytes(path, std::vector<BYTE>(bytes.begin(), bytes.end())); }

// Bytes as C escapes, for messages.
std::string Escaped(const std::string& bytes)
{
    std::string text;
    // An escape such as \xE9 takes four characters and the closing zero.
    char escape[8];
    // Unsigned, because a negative char would be widened by the format and print as FFFFFFE9.
    for (unsigned char ch : bytes) {
        if (ch >= 0x20 && ch < 0x7F) {
            text += static_cast<char>(ch);
        } else {
            snprintf(escape, sizeof(escape), "\\x%02X", ch);
            text += escape;
        }
    }
    return text;
}

// Brackets round each line keep an empty line, [], apart from no line at all.
std::string Lines(const std::vector<CString>& lines)
{
    std::string text;
    for (const CString& line : lines)
        text += "[" + Escaped(ToUtf8(line)) + "]";
    return text;
}

} // namespace

TEST(CStdioFileWrite, TextModeBytesOnDisk)
{
    struct Case {
        LPCWSTR text;
        UINT type;
        std::string bytes;
    };
    // Text mode puts a CR before each LF without looking at what precedes it, so CR LF becomes CR
    // CR LF. The binary row gives its length, 6, because the literal contains zeros that would
    // otherwise end it.
    const Case cases[] = {
        {L"one\ntwo\n\nlast", CFile::typeText, "one\r\ntwo\r\n\r\nlast"},
        {L"cr lf\r\n", CFile::typeText, "cr lf\r\r\n"},
        {L"caf\x00e9 \x00ff\n", CFile::typeText, "caf\xE9 \xFF\r\n"},    // one byte per character up to U+00FF
        {L"", CFile::typeText, ""},
        {L"a\nb", CFile::typeBinary, std::string("a\0\n\0b\0", 6)},        // binary: the UTF-16 code units
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        CStdioFile file;
        ASSERT_TRUE(file.Open(folder / L"w.txt", CFile::modeCreate | CFile::modeWrite | c.type));
        file.WriteString(c.text);
        // Closing flushes the stream; the bytes are read from disk right after.
        file.Close();
        EXPECT_EQ(Escaped(c.bytes), Escaped(ReadFileText(folder / L"w.txt"))) << ToUtf8(c.text);
    }
}

// In the "C" locale the run time has no byte for a character above U+00FF:
// it writes the text before it and fails.
TEST(CStdioFileWrite, CharacterBeyondLatin1StopsTheWrite)
{
    ScratchFolder folder;
    CStdioFile file(folder / L"euro.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    // The failure surfaces as diskFull, the cause given for a write that falls short. The y and
    // the line feed after the character are not written.
    EXPECT_EQ(CFileException::diskFull, CauseOf<CFileException>([&] { file.WriteString(L"x\x20ACy\n"); }));
    file.Close();
    EXPECT_EQ("x", ReadFileText(folder / L"euro.txt"));
}

TEST(CStdioFileRead, ReadStringSplitsLines)
{
    struct Case {
        std::string bytes;
        std::vector<CString> lines;
    };
    // Lines of 300 and 128 characters must come back whole and unsplit, whatever piece size the
    // reading uses.
    const CString longLine(L'L', 300), bufferLine(L'B', 128);
    // One CR directly before the LF is dropped and others stay. A final LF ends its line and does
    // not start an empty one. The Ctrl+Z literal is split in two because \x1Ab would be read as a
    // single escape.
    const Case cases[] = {
        {"one\r\ntwo\nthree", {L"one", L"two", L"three"}},
        {"a\n\nb\n", {L"a", L"", L"b"}},
        {"", {}},
        {"\n", {L""}},
        {"a\rb\r\r\n", {L"a\rb\r"}},
        {std::string(300, 'L') + "\r\ny", {longLine, L"y"}},
        {std::string(128, 'B') + "\nz", {bufferLine, L"z"}},
        {"caf\xE9\x80\xFF\n", {L"caf\x00e9\x0080\x00ff"}},   // bytes widen to the same value
        {"a\n\x1A" "b\n", {L"a"}},                           // Ctrl+Z ends the text
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        WriteText(folder / L"r.txt", c.bytes);
        CStdioFile file;
        ASSERT_TRUE(file.Open(folder / L"r.txt", CFile::modeRead | CFile::typeText));
        std::vector<CString> lines;
        // Some text to begin with, so the check after the loop proves that a ReadString at the end
        // clears its argument.
        CString line = L"stale";
        // The result decides, not the text: a blank line is also empty but returns true.
        while (file.ReadString(line))
            lines.push_back(line);
        EXPECT_EQ(Lines(c.lines), Lines(lines)) << Escaped(c.bytes);
        EXPECT_TRUE(line.IsEmpty()) << "at the end: " << ToUtf8(line);
    }
}

TEST(CStdioFileRead, ReadStringIntoABufferKeepsTheLineFeed)
{
    ScratchFolder folder;
    WriteText(folder / L"b.txt", "abcdef\r\ng");
    CStdioFile file(folder / L"b.txt", CFile::modeRead);
    // Room for four characters and the closing zero. A longer line comes in pieces, "abcd" and
    // then "ef" with its line feed, which shows where the line ended. CR LF counts as one
    // character.
    wchar_t buffer[5];
    EXPECT_STREQ(L"abcd", file.ReadString(buffer, 5));
    EXPECT_STREQ(L"ef\n", file.ReadString(buffer, 5));
    EXPECT_STREQ(L"g", file.ReadString(buffer, 5));
    EXPECT_EQ(nullptr, file.ReadString(buffer, 5));
}

TEST(CStdioFileRead, BinaryModeReadsUtf16CodeUnits)
{
    ScratchFolder folder;
    // Ten bytes, five UTF-16 units, low byte first: 2D 4E is U+4E2D. The length is given because
    // of the zeros.
    WriteText(folder / L"u.bin", std::string("\x2D\x4E\n\0b\0\r\0\n\0", 10));
    CStdioFile file(folder / L"u.bin", CFile::modeRead | CFile::typeBinary);
    CString line;
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_EQ(L"\x4E2D", line);
    EXPECT_TRUE(file.ReadString(line));
    // The LF still ends the line, but the CR is kept as an ordinary character.
    EXPECT_EQ(L"b\r", line) << "no CR LF translation";
    EXPECT_FALSE(file.ReadString(line));
}

TEST(CStdioFileOpen, ModesByFlags)
{
    struct Case {
        const char* what;
        UINT flags;
        const char* before;   // null: missing
        int cause;            // -1: opens
        const char* after;    // after WriteString(L"y\n"); null: missing
    };
    // In the last row "y", CR and LF overwrite "abc" and the rest of the file stays, giving
    // "y\r\ndef".
    const Case cases[] = {
        {"create empties a file", CFile::modeCreate | CFile::modeWrite, "x\r\n", -1, "y\r\n"},
        {"no-truncate appends", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, "x\r\n", -1, "x\r\ny\r\n"},
        {"write alone appends", CFile::modeWrite, "x\r\n", -1, "x\r\ny\r\n"},
        {"write alone makes a missing file", CFile::modeWrite, nullptr, -1, "y\r\n"},
        {"read needs the file", CFile::modeRead, nullptr, CFileException::fileNotFound, nullptr},
        {"read-write writes at the start", CFile::modeReadWrite, "abcdef", -1, "y\r\ndef"},
    };
    ScratchFolder folder;
    CString path = folder / L"m.txt";
    for (const Case& c : cases) {
        // Clears away the previous case's file. The result is ignored, since the file may be
        // missing already.
        DeleteFileW(path);
        if (c.before)
            WriteText(path, c.before);
        CStdioFile file;
        CFileException error;
        BOOL opened = file.Open(path, c.flags, &error);
        // Rows that expect a failure carry a cause of zero or more and end with continue: the file
        // is not open and after is null, so nothing below may run for them.
        if (c.cause >= 0) {
            EXPECT_FALSE(opened) << c.what;
            EXPECT_EQ(c.cause, error.m_cause) << c.what;
            EXPECT_EQ(ERROR_FILE_NOT_FOUND, error.m_lOsError) << c.what;
            EXPECT_EQ(path, error.m_strFileName) << c.what;
            continue;
        }
        ASSERT_TRUE(opened) << c.what << ": error " << error.m_lOsError;
        EXPECT_EQ(path, file.GetFilePath()) << c.what;
        file.WriteString(L"y\n");
        file.Close();
        EXPECT_EQ(Escaped(c.after), Escaped(ReadFileText(path))) << c.what;
    }
}

TEST(CStdioFileOpen, ShareFlagsApplyToTheStream)
{
    ScratchFolder folder;
    CString path = folder / L"s.txt";
    WriteText(path, "s");
    // Lets others read but not write while it is open.
    CStdioFile reader(path, CFile::modeRead | CFile::shareDenyWrite);
    CFile other;
    CFileException error;
    EXPECT_TRUE(other.Open(path, CFile::modeRead | CFile::shareDenyNone));
    other.Close();
    // Here the reader's share mode refuses the write, although this call itself denies nothing.
    EXPECT_FALSE(other.Open(path, CFile::modeWrite | CFile::shareDenyNone, &error));
    EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
    // Must be closed first, or the exclusive open below would meet a file already in use.
    reader.Close();

    CStdioFile exclusive(path, CFile::modeRead | CFile::shareCompat);
    // Even reading, which the earlier share mode allowed, is now refused.
    EXPECT_FALSE(other.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) << "compatibility mode shares nothing";
}
