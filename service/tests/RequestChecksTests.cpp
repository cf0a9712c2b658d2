// The checks of the service's requests: texts whole inside their fields,
// paths inside the service's folders, launch arguments naming no program.
#include "service/RequestChecks.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Narrow(const CString& text) { return std::string(text.str().begin(), text.str().end()); }

} // namespace

TEST(RequestChecks, ATextCountsOnlyWithItsTerminatorInsideTheField)
{
    // Three characters and the terminator fill all four cells, so the d written later over the
    // last cell leaves no terminator inside the array.
    wchar_t field[4] = {L'a', L'b', L'c', L'\0'};
    CString text;
    EXPECT_TRUE(TerminatedText(field, text));
    EXPECT_EQ("abc", Narrow(text));
    field[3] = L'd';
    EXPECT_FALSE(TerminatedText(field, text));
    // The text still held "abc" from the first call, so this shows that a refusal empties it and
    // leaves no old content behind.
    EXPECT_TRUE(text.IsEmpty());
}

TEST(RequestChecks, PathsInsideTheServicesFolders)
{
    const CString folder = L"C:\\Program Files\\Kel Veltrix\\NewBackupDB\\";
    // The two answers differ for the folder itself, for a file one level deeper and for a name
    // with a colon: each is inside, but none is a file directly inside. NewBackupDBx shares the
    // folder's text without its closing backslash and is neither.
    struct Case {
        LPCWSTR path;
        bool directlyInside;
        bool inside;
    } cases[] = {
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB\\01_02_2013 10-00-00", true, true},
        {L"c:\\program files\\kel veltrix\\newbackupdb\\index", true, true},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB\\sub\\index", false, true},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB\\..\\RecoverDB.db", false, false},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB\\.. \\x", false, false},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB/../x", false, false},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDBx\\index", false, false},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB", false, true},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB\\", false, true},
        {L"C:\\Program Files\\Kel Veltrix\\NewBackupDB\\C:x", false, true},
        {L"C:\\windows\\index", false, false},
        {L"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.directlyInside, IsFileDirectlyInside(c.path, folder)) << Narrow(c.path);
        EXPECT_EQ(c.inside, IsInsideFolder(c.path, folder)) << Narrow(c.path);
    }
}

// A step counts as a parent step when it is made of two or more dots, so "..." does too. A single
// dot does not, nor do dots within or after a name, as in "a..b" and "c..".
TEST(RequestChecks, ParentStepsAndFilePaths)
{
    EXPECT_TRUE(HasParentStep(L".."));
    EXPECT_TRUE(HasParentStep(L"HKEY_CURRENT_USER\\SOFTWARE\\Veltrix\\..\\Microsoft"));
    EXPECT_TRUE(HasParentStep(L"C:\\a\\...\\d"));
    EXPECT_FALSE(HasParentStep(L"C:\\a..b\\c..\\.\\d"));
    EXPECT_TRUE(LooksLikeFilePath(L"C:\\x"));
    EXPECT_TRUE(LooksLikeFilePath(L"\\\\server\\share\\x"));
    EXPECT_FALSE(LooksLikeFilePath(L"HKEY_LOCAL_MACHINE\\SOFTWARE"));
}

// The ending decides, in any letter case and inside quotes. "evil.bat." counts because Windows
// drops a trailing dot from a file name, so it would open evil.bat; a shortcut counts as well,
// while switches and a .txt name do not.
TEST(RequestChecks, LaunchArgumentsThatNameAProgram)
{
    struct Case {
        LPCWSTR arguments;
        bool names;
    } cases[] = {
        {L"", false},
        {L"-AUTO", false},
        {L"/scan /silent", false},
        {L"C:\\windows\\system32\\notepad.exe", true},
        {L"-x \"C:\\Program Files\\other.EXE\"", true},
        {L"evil.cmd", true},
        {L"evil.bat.", true},
        {L"C:\\users\\Public\\Desktop\\x.lnk", true},
        {L"report.txt", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.names, NamesAProgram(c.arguments)) << Narrow(c.arguments);
}
