// The path expander: which texts name something that exists.
#include "engine/pathexpander/PathExpander.h"
#include "testsupport/TestSupport.h"
#include "foundation/sysinfo/ProductKeys.h"
#include <gtest/gtest.h>
#include <shlobj.h>
#include <optional>
#include <stdlib.h>
#include <string>

using testsupport::ScratchFolder;
using testsupport::TemporaryValue;

namespace {

// Works on its own copy, so the caller's text keeps its case.
CString Lower(CString text)
{
    return text.MakeLower();
}

// The buffer starts zeroed, so a folder the shell does not know comes back as an empty string. The
// result is lower-cased because the tests compare it exactly with the folders the expander gives,
// and those are in lower case.
CString SpecialFolder(int csidl)
{
    wchar_t path[MAX_PATH + 1] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return Lower(path);
}

void WriteText(const CString& path, const std::string& text)
{
    testsupport::WriteFileBytes(path, std::vector<BYTE>(text.begin(), text.end()));
}

// A single byte will do: the expander is asked whether the file exists, not what it holds. The
// folder above it must already be there.
void Plant(const CString& path)
{
    WriteText(path, "x");
}

// Every "{s}" of pattern replaced by folder.
CString Filled(LPCWSTR pattern, const CString& folder)
{
    CString text(pattern);
    text.Replace(L"{s}", folder);
    return text;
}

// A drive letter with no drive behind it.
CString UnusedDrive()
{
    const DWORD mask = GetLogicalDrives();
    // Bit 0 of the mask stands for A, so letter 25 is Z and 3 is D. The search runs downwards and
    // leaves out A, B and C. With all the others taken the result is empty, which the caller has
    // to check.
    for (int letter = 25; letter >= 3; --letter)
        if (!(mask & (1u << letter)))
            return CString(wchar_t(L'a' + letter)) + L":\\";
    return CString();
}

// A folder of its own under parent, removed with its contents afterwards.
class FolderUnder {
public:
    // The parent comes without a trailing backslash, as SpecialFolder gives it. The unique name
    // keeps the folder apart from whatever already lies in a real system folder.
    explicit FolderUnder(const CString& parent) : m_path(parent + L"\\" + testsupport::UniqueName(L"vtrpex"))
    {
        CreateDirectoryW(m_path, nullptr);
    }
    ~FolderUnder() { testsupport::RemoveTree(m_path); }
    // Not copyable, since the destructor of each copy would remove the same tree.
    FolderUnder(const FolderUnder&) = delete;
    FolderUnder& operator=(const FolderUnder&) = delete;
    const CString& Path() const { return m_path; }

private:
    CString m_path;
};

// An install folder of the test's own, given to the expander (the suite's
// AppFolder is shared by the programs of the run and stays as it is).
using InstallFolder = ScratchFolder;

// A folder put in front of PATH, for the run-time library and for Windows.
class FolderOnPath {
public:
    // The old value is copied into m_old before the variable is changed, because the pointer from
    // _wgetenv does not outlast a change of the environment. A missing PATH is kept as an empty
    // string.
    explicit FolderOnPath(const CString& folder) : m_old(_wgetenv(L"PATH") ? _wgetenv(L"PATH") : L"")
    {
        // The new folder goes in front, so its files are found ahead of any of the same name
        // further along.
        _wputenv(CString(L"PATH=") + folder + L";" + m_old);
    }
    // If there was no PATH before, this becomes "PATH=", which removes the variable again.
    ~FolderOnPath() { _wputenv(CString(L"PATH=") + m_old); }
    FolderOnPath(const FolderOnPath&) = delete;
    FolderOnPath& operator=(const FolderOnPath&) = delete;

private:
    CString m_old;
};

// Files planted for the rule cases: {s} stands for the folder, with its
// trailing backslash.
class PlantedFolder {
public:
    // The cases rely on these names: lib and tool are also asked for without their extension, "my
    // app" has a blank in it, and sub stays empty for the test that locks it. No file called
    // missing may be added here.
    PlantedFolder()
    {
        Plant(m_folder / L"app.exe");
        Plant(m_folder / L"lib.dll");
        Plant(m_folder / L"tool.exe");
        CreateDirectoryW(m_folder / L"sub", nullptr);
        CreateDirectoryW(m_folder / L"my app", nullptr);
        Plant(m_folder / L"my app\\run.exe");
    }
    // Lower-cased, with the trailing backslash kept, so that "{s}app.exe" becomes a complete path.
    CString Path() const { return Lower(m_folder.Path()); }

private:
    ScratchFolder m_folder;
};

// The two answers are separate. An existing path that is the whole text gives 1, 0; one picked out
// of a command line gives 1, 1; a full path that is missing gives 0, 1; and a bare name without a
// dot that is found nowhere gives 0, 0.
struct Case {
    LPCWSTR text;
    BYTE present;
    BYTE recognised;
};

// One expander serves all the cases in turn, so a flag carried over from one text to the next
// would show up as a wrong answer.
void ExpectCases(CPathExpander& expander, const CString& folder, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        const CString text = Filled(c.text, folder);
        EXPECT_EQ(c.present, expander.CheckPath(text)) << "present: " << ToUtf8(text);
        // Must come after CheckPath, because the flag belongs to the text checked last.
        EXPECT_EQ(c.recognised, expander.WasPathRecognised()) << "recognised: " << ToUtf8(text);
    }
}

// The rule cases, with the planted folder for {s}.
void ExpectRuleCases(CPathExpander& expander, const CString& folder)
{
    // Many rules appear twice, once with a planted file and once with missing.exe, to show that
    // the answer comes from the disk and not from the shape of the text. Compare "{s}missing.exe"
    // followed by {s}app.exe outside the quotes, which is 0 because the second path is an
    // argument, with both in one pair of quotes joined by a semicolon, which is 1 because they
    // form a list.
    ExpectCases(expander, folder, {
        {L"{s}app.exe", 1, 0},
        {L"{s}APP.EXE", 1, 0},
        {L"  {s}app.exe  ", 1, 0},
        {L"{s}app.exe /s", 1, 1},                                  // switch
        {L"\"{s}app.exe\" -install", 1, 1},                        // quoted path
        {L"\"{s}my app\\run.exe\" /x", 1, 1},                      // quoted path with a blank
        {L"{s}my app\\run.exe --go", 1, 1},                        // dot then blank
        {L"{s}lib.dll,-21", 1, 1},                                 // dot before comma
        {L"@{s}lib.dll,-100", 1, 1},                               // resource reference
        {L"@\"{s}lib.dll\",-100", 1, 1},
        {L"@{s}missing.exe,-200", 0, 1},                           // the number is no path
        {L"@\"{s}missing.exe\",-200", 0, 1},
        {L"{s}app.exe\\extra", 1, 1},                              // dot before last backslash
        {L"{s}lib.dll[1]", 1, 1},                                  // bracket
        {L"\"{s}tool\" -k", 1, 1},                                 // quoted command
        {L"{s}tool /x", 1, 1},                                     // switch without extension
        {L"rundll32.exe {s}lib,entrypoint", 1, 1},                 // ".dll" added
        {L"rundll32 {s}lib.dll,entrypoint other", 1, 1},
        {L"rundll32.exe \"{s}lib.dll\",Entry", 1, 1},           // the library in quotes
        {L"rundll32.exe {s}missing.dll,Entry", 0, 1},             // rundll32 itself is no finding
        {L"rundll32.exe \"{s}missing.dll\",Entry", 0, 1},
        {L"rundll32 \"{s}missing.dll\",Entry", 0, 1},
        {L"regsvr32 /u /s {s}lib.dll", 1, 1},
        {L"{s}app.exe rundll32 x", 1, 0},                          // up to the first ".exe"
        {L"res://{s}lib.dll/#2/101", 1, 1},
        {L"\\??\\{s}app.exe", 1, 0},                                 // Windows reads it as it is
        {L"{s}missing.exe", 0, 1},
        {L"{s}missing.exe /s", 0, 1},
        {L"\"{s}missing.exe\" -x", 0, 1},
        {L"\"{s}missing.exe\" /quiet", 0, 1},                     // the arguments are no path
        {L"\"{s}missing.exe\" /p \"%1\"", 0, 1},
        {L"\"{s}missing.exe\" {s}app.exe", 0, 1},                 // nor a path given as one
        {L"\"{s}app.exe\" /quiet", 1, 1},
        {L"\"{s}missing.exe;{s}app.exe\" /x", 1, 1},              // a list inside the quotes
        {L"{s}app.exe.FriendlyAppName", 1, 0},                     // the shell's cache names
        {L"{s}app.exe.ApplicationCompany", 1, 0},
        {L"{s}missing.exe.FriendlyAppName", 0, 1},
        {L"rundll32.exe %windir%\\vtr-nosuch,entry", 0, 1},
        {L"{s}nofolder\\app.exe", 0, 1},
    });
}

} // namespace

TEST(PathExpander, FindsThePathInsideCommandLinesAndReferences)
{
    PlantedFolder planted;
    CPathExpander expander;
    ExpectRuleCases(expander, planted.Path());
}

// Within an answer scope the answers and recognised flags are those of the
// disk's first look, given again from memory, even for a file removed in
// between; the scope's end forgets them.
TEST(PathExpander, AnAnswerScopeGivesTheAnswersOfTheFirstLook)
{
    PlantedFolder planted;
    CPathExpander expander;
    // Answers are remembered from here until CloseAnswerScope. The second pass over the cases
    // repeats the same texts, so the recognised flag has to be remembered along with each answer.
    expander.OpenAnswerScope();
    ExpectRuleCases(expander, planted.Path());
    ExpectRuleCases(expander, planted.Path());
    const CString tool = planted.Path() + L"tool.exe";
    // Both passes looked at this file for texts that name it without its extension. Deleting it
    // sets disk and memory apart: inside the scope the answer stays 1, after it the disk is asked
    // again. The look was made through CheckPath, yet CheckFilePath gets the same answer.
    ASSERT_TRUE(DeleteFileW(tool));
    EXPECT_EQ(1, expander.CheckFilePath(tool)) << "the look of \"{s}tool /x\" is remembered";
    expander.CloseAnswerScope();
    EXPECT_EQ(0, expander.CheckFilePath(tool)) << "forgotten";
}

TEST(PathExpander, ADriveMarkedWithAQuestionMarkIsADrive)
{
    PlantedFolder planted;
    CString text = planted.Path() + L"app.exe";
    // Position 1 holds the colon of the drive, so "c:\..." becomes "c?\...". The file is found all
    // the same, and the flag is set because the text had to be read differently from how it
    // stands.
    text.SetAt(1, L'?');
    CPathExpander expander;
    EXPECT_EQ(1, expander.CheckPath(text)) << ToUtf8(text);
    EXPECT_EQ(1, expander.WasPathRecognised());
}

// Present here means that there is nothing to report as missing. Registry keys, device names,
// URLs, network paths, wildcards and placeholders cannot be settled by a look at the disk, so they
// count as present although several of them end in a missing.exe. The folder is empty because no
// case uses {s}.
TEST(PathExpander, TextsThatAreNoPathsArePresent)
{
    CPathExpander expander;
    ExpectCases(expander, CString(), {
        {L"%1", 1, 0},
        {L"\"%12\"", 1, 0},
        {L"%", 1, 0},
        {L"hkey_local_machine\\software\\missing", 1, 0},
        {L"HKEY_CURRENT_USER\\Software", 1, 0},
        {L"\\device\\harddiskvolume9\\missing.exe", 1, 0},
        {L"http://example.invalid/missing.exe", 1, 0},
        {L"file://c:\\missing\\missing.exe", 1, 0},
        {L"c:\\missing\\..\\missing.exe", 1, 0},
        {L"usbstor\\disk&ven_x", 1, 0},
        {L"<none>", 1, 0},
        {L"\\\\server\\share\\missing.exe", 1, 0},
        {L"c:\\missing\\*.missing", 1, 0},
        {L"c:\\missing\\line\\r\\n", 1, 0},
    });
}

TEST(PathExpander, BareNamesAndDrives)
{
    const CString unused = UnusedDrive();
    // Without a free letter the drive case below would have nothing to ask about.
    ASSERT_FALSE(unused.IsEmpty());
    PlantedFolder planted;
    CPathExpander expander;
    ExpectCases(expander, planted.Path(), {
        {L"nosuchname.vtrtest", 1, 0},      // a bare name with an extension is taken as present
        {L"nosuchname_vtrtest", 0, 0},      // without a dot it must be found
        {L"nosuch\\name.vtrtest", 1, 0},    // a relative name
        {L"c:\\nosuchfolder\\nosuch.exe", 0, 1},
        {L"c:\\nosuchfolder\\no*.exe", 1, 0},    // a wildcard is not looked at
    });
    // The same missing file as in the case on c: above, but on a letter with no drive: there it is
    // 0, here 1. Absence counts only where the drive can be looked at.
    const CString elsewhere = unused + L"nosuchfolder\\nosuch.exe";
    EXPECT_EQ(1, expander.CheckPath(elsewhere)) << "not a fixed drive: " << ToUtf8(elsewhere);
}

// In the lists of two paths the missing one stands first, so a check that stopped at the first
// part would answer 0. The colon is both a separator and part of "c:\"; cutting at each colon
// would tear the drive letters off.
TEST(PathExpander, ListsArePresentWhenAnyPartIs)
{
    PlantedFolder planted;
    CPathExpander expander;
    ExpectCases(expander, planted.Path(), {
        {L"{s}missing.exe;{s}app.exe", 1, 1},
        {L"{s}missing.exe|{s}lib.dll", 1, 1},
        {L"{s}missing.exe^{s}lib.dll", 1, 1},
        {L"name={s}lib.dll", 1, 0},
        {L"{s}missing.exe:{s}app.exe", 1, 1},   // drive letters kept
    });
}

TEST(PathExpander, ExpandsTheFirstTokenFound)
{
    CPathExpander expander;
    // The expected folders come from the shell and not from the environment variables that share
    // the tokens' names.
    const CString windows = SpecialFolder(CSIDL_WINDOWS), programFiles = SpecialFolder(CSIDL_PROGRAM_FILES);
    const CString commonStartMenu = SpecialFolder(CSIDL_COMMON_STARTMENU);
    struct Token {
        LPCWSTR text;
        CString expected;
    };
    // One token is expanded, but wherever it occurs: "%windir%\%windir%" is replaced twice, while
    // the %temp% behind %windir% stays. Upper case %WINDIR% is left as it is at this level, and
    // outer blanks are trimmed. %allusersprofile% is expected as the parent of the common start
    // menu, and %systemdrive% as the first two characters of the program folder, such as "c:".
    const Token tokens[] = {
        {L"%windir%\\vtr-none", windows + L"\\vtr-none"},
        {L"%systemroot%\\vtr-none", windows + L"\\vtr-none"},
        {L"%syswow64%\\vtr-none", windows + L"\\syswow64\\vtr-none"},
        {L"%resourcedir%\\vtr-none", windows + L"\\resources\\vtr-none"},
        {L"%webdir%\\vtr-none", windows + L"\\web\\vtr-none"},
        {L"%programfiles%\\vtr-none", programFiles + L"\\vtr-none"},
        {L"%programw6432%\\vtr-none", programFiles + L"\\vtr-none"},
        {L"%programfiles(x86)%\\vtr-none", programFiles + L" (x86)\\vtr-none"},
        {L"%commonprogramfiles%\\vtr-none", SpecialFolder(CSIDL_PROGRAM_FILES_COMMON) + L"\\vtr-none"},
        {L"%commonprogramfiles(x86)%\\vtr-none", programFiles + L" (x86)\\common files\\vtr-none"},
        {L"%systemdrive%\\vtr-none", programFiles.Left(2) + L"\\vtr-none"},
        {L"%userprofile%\\vtr-none", SpecialFolder(CSIDL_PROFILE) + L"\\vtr-none"},
        {L"%userappdata%\\vtr-none", SpecialFolder(CSIDL_APPDATA) + L"\\vtr-none"},
        {L"%localappdata%\\vtr-none", SpecialFolder(CSIDL_LOCAL_APPDATA) + L"\\vtr-none"},
        {L"%allusersprofile%\\vtr-none", commonStartMenu.Left(commonStartMenu.ReverseFind(L'\\')) + L"\\vtr-none"},
        {L"%windir%\\%windir%", windows + L"\\" + windows},
        {L"%windir%\\%temp%", windows + L"\\%temp%"},
        {L"  %windir%\\vtr-none  ", windows + L"\\vtr-none"},
        {L"%WINDIR%\\vtr-none", L"%WINDIR%\\vtr-none"},
        {L"c:\\vtr-none", L"c:\\vtr-none"},
    };
    for (const Token& t : tokens) {
        expander.CheckPath(L"%1");  // leaves the recognised flag clear
        const CString expanded = expander._ExpandPath(t.text);
        EXPECT_EQ(ToUtf8(t.expected), ToUtf8(expanded)) << ToUtf8(t.text);
        // The flag should be set exactly when the expansion changed the text. The vtr-none paths
        // do not exist, so it does not depend on anything being found.
        EXPECT_EQ(t.expected != t.text, expander.WasPathRecognised() != 0) << "recognised: " << ToUtf8(t.text);
    }
}

// These run through CheckPath, where %SystemRoot% is accepted in mixed case. In the last case
// vtr-nosuch becomes a bare library name with an extension, and such a name counts as present; the
// same name below %windir% is a full path, and among the rule cases it is 0.
TEST(PathExpander, TokensAndServiceCommandLines)
{
    CPathExpander expander;
    ExpectCases(expander, CString(), {
        {L"%systemroot%\\system32\\svchost -k netsvcs", 1, 1},
        {L"%SystemRoot%\\System32\\shell32.dll,-21", 1, 1},
        {L"@%systemroot%\\system32\\shell32.dll,-22019", 1, 1},
        {L"rundll32.exe shell32.dll,Control_RunDLL", 1, 1},
        {L"%windir%\\vtr-nosuch\\vtr.exe", 0, 1},
        {L"%systemroot%\\system32\\vtr-nosuch -k netsvcs", 0, 1},
        {L"rundll32.exe vtr-nosuch,Entry", 1, 1},                // a bare name with an extension
    });
}

// rundll32 named by its place in the system folder, quoted or not, the
// folder written out or as a token: the library decides, rundll32 itself
// (which is there) does not.
TEST(PathExpander, ARundllCommandByItsFullPathIsJudgedByItsLibrary)
{
    PlantedFolder planted;
    CPathExpander expander;
    // The windows folder comes without a trailing backslash, so one is added here.
    const CString rundll = Lower(expander.GetWindowsFolder()) + L"\\system32\\rundll32.exe";
    const CString folder = planted.Path();
    struct Command {
        CString text;
        BYTE present;
    };
    // Nearly every spelling comes once with lib.dll and once with missing.dll. As rundll32.exe
    // itself exists, a 0 can come from nothing but the library. The last command leaves the
    // extension off both names.
    const Command commands[] = {
        {rundll + L" " + folder + L"lib.dll,Entry", 1},
        {L"\"" + rundll + L"\" \"" + folder + L"lib.dll\",Entry", 1},
        {rundll + L" " + folder + L"missing.dll,Entry", 0},
        {rundll + L" \"" + folder + L"missing.dll\",Entry", 0},
        {L"\"" + rundll + L"\" \"" + folder + L"missing.dll\",Entry", 0},
        // The form Windows writes: the folder as a token, in any case.
        {L"%SystemRoot%\\System32\\rundll32.exe \"" + folder + L"lib.dll\",Entry", 1},
        {L"%SystemRoot%\\System32\\rundll32.exe \"" + folder + L"missing.dll\",Entry", 0},
        {L"%windir%\\system32\\rundll32.exe " + folder + L"missing.dll,Entry", 0},
        {L"\"%SystemRoot%\\System32\\rundll32.exe\" \"" + folder + L"missing.dll\",Entry", 0},
        {L"%SystemRoot%\\System32\\RUNDLL32 " + folder + L"missing,Entry", 0},
    };
    for (const Command& command : commands) {
        EXPECT_EQ(command.present, expander.CheckFilePath(command.text)) << ToUtf8(command.text);
        // The flag is expected for a missing library too: the command was understood, whatever the
        // answer.
        EXPECT_EQ(1, expander.WasPathRecognised()) << ToUtf8(command.text);
    }
}

TEST(PathExpander, LooksUpNamesOnTheSearchPath)
{
    ScratchFolder folder;
    Plant(folder / L"vtronpath.txt");
    Plant(folder / L"vtronpathlib.dll");
    // Declared after the scratch folder and therefore destroyed before it: PATH is restored while
    // the folder still exists.
    FolderOnPath onPath(folder.Path());
    CPathExpander expander;
    const CString found = expander._ExpandPath(L"vtronpath.txt");
    // Compared without regard to case, since the case of the path that the search returns is not
    // part of what is tested.
    EXPECT_EQ(0, found.CompareNoCase(folder / L"vtronpath.txt")) << ToUtf8(found);
    EXPECT_EQ(1, expander.WasPathRecognised());
    // A name without an extension is found as a library on PATH.
    EXPECT_EQ(1, expander.CheckPath(L"vtronpathlib"));
    // The counterpart to the line above: the same kind of name, but not planted, so the 1 there is
    // owed to the file on PATH.
    EXPECT_EQ(0, expander.CheckPath(L"vtrnotonpathlib"));
}

TEST(PathExpander, Tries32BitAndNativeFoldersForEachOther)
{
    const CString programFiles = SpecialFolder(CSIDL_PROGRAM_FILES), system = SpecialFolder(CSIDL_SYSTEM);
    const CString x86 = programFiles + L" (x86)", wow64 = SpecialFolder(CSIDL_WINDOWS) + L"\\syswow64";
    // Where these folders exist already, the calls fail and change nothing; the results are not
    // needed.
    CreateDirectoryW(x86, nullptr);
    CreateDirectoryW(wow64, nullptr);
    struct Pair {
        CString plantedUnder, askedUnder;
    };
    // Each pair is tried in both directions, since a file may lie in either folder while the text
    // names the other.
    const Pair pairs[] = {{x86, programFiles}, {programFiles, x86}, {system, wow64}, {wow64, system}};
    CPathExpander expander;
    for (const Pair& p : pairs) {
        FolderUnder planted(p.plantedUnder);
        Plant(planted.Path() + L"\\file.dll");
        CString asked = planted.Path() + L"\\file.dll";
        // Turns, for example, "c:\program files (x86)\<name>\file.dll" into "c:\program
        // files\<name>\file.dll". Nothing was planted at the new path, so a 1 means that the
        // counterpart folder was tried.
        asked.Replace(p.plantedUnder, p.askedUnder);
        EXPECT_EQ(1, expander.CheckFilePath(asked)) << ToUtf8(asked);
        // This file lies in neither folder, so the answer must be 0: the swap of folders does not
        // make everything present.
        asked.Replace(L"file.dll", L"other.dll");
        EXPECT_EQ(0, expander.CheckFilePath(asked)) << ToUtf8(asked);
    }
}

TEST(PathExpander, SkipsTheLinesOfIgnorePathIni)
{
    // ignoredPresent is the answer for a path below the ignored folder, otherPresent for one
    // outside it. Both files are missing, so a 1 can come from an ignore line alone. A blank line
    // taken as an empty prefix would match every path and turn the zeros into ones.
    struct IgnoreCase {
        const char* what;
        std::optional<std::string> file;
        BYTE ignoredPresent, otherPresent;
    };
    const IgnoreCase cases[] = {
        {"a line", "C:\\VtrIgnored\\\r\n", 1, 0},
        {"empty and blank lines are passed over", "\r\n   \r\n\t\nC:\\VtrIgnored\\\n", 1, 0},
        {"only blank lines", "\r\n \r\n", 0, 0},
        {"no file", std::nullopt, 0, 0},
    };
    for (const IgnoreCase& c : cases) {
        InstallFolder install;
        // Written before the expander is built, so it does not matter at which moment the expander
        // reads the lines. The line is in mixed case and the path asked in lower case.
        if (c.file)
            WriteText(install / L"IgnorePath.ini", *c.file);
        CPathExpander expander(install.Path());
        EXPECT_EQ(c.ignoredPresent, expander.CheckPath(L"c:\\vtrignored\\missing.exe")) << c.what;
        EXPECT_EQ(c.otherPresent, expander.CheckPath(L"c:\\vtrother\\missing.exe")) << c.what;
    }
}

TEST(PathExpander, NoInstallFolderMeansNoIgnorePaths)
{
    // With an empty folder there is no file to read lines from, and a missing path is still
    // reported as missing.
    CPathExpander expander(L"");
    EXPECT_EQ(0, expander.CheckPath(L"c:\\vtrother\\missing.exe"));
}

TEST(PathExpander, FontModeLooksInTheFontsFolderOnly)
{
    const CString fonts = SpecialFolder(CSIDL_WINDOWS) + L"\\fonts\\";
    const CString name = testsupport::UniqueName(L"vtrfont") + L".ttf";
    // Goes into the real fonts folder, so the test needs the right to write there. The unique name
    // keeps it clear of installed fonts.
    Plant(fonts + name);
    CPathExpander expander;
    expander.m_bFontMode = 1;
    EXPECT_EQ(1, expander.CheckFilePath(name)) << ToUtf8(name);
    EXPECT_EQ(0, expander.CheckFilePath(L"vtrnosuchfont.ttf"));
    expander.m_bFontMode = 0;
    // The same name as before, now outside font mode: a bare name with an extension counts as
    // present. The 0 above therefore comes from the mode and not from the name.
    EXPECT_EQ(1, expander.CheckFilePath(L"vtrnosuchfont.ttf"));
    // Reached even when an expectation above has failed, as EXPECT does not leave the test, so the
    // file does not stay among the fonts.
    DeleteFileW(fonts + name);
}

TEST(PathExpander, AStoppedExpanderFindsEverything)
{
    CPathExpander expander;
    // While the flag is set the answer is 1 without regard to the disk, so a run that is broken
    // off reports nothing as missing. Both names would otherwise give 0, which the last check
    // shows for the first of them once the flag is cleared.
    expander.m_bStopFlag = 1;
    EXPECT_EQ(1, expander.CheckPath(L"c:\\vtrnosuch\\missing.exe"));
    EXPECT_EQ(1, expander.CheckFilePath(L"vtrnosuchname"));
    expander.m_bStopFlag = 0;
    EXPECT_EQ(0, expander.CheckPath(L"c:\\vtrnosuch\\missing.exe"));
}

// Compared exactly, so the expander has to give its folders in lower case and without a trailing
// backslash. Code that builds paths from them adds its own.
TEST(PathExpander, GivesItsFolders)
{
    CPathExpander expander;
    EXPECT_EQ(ToUtf8(SpecialFolder(CSIDL_WINDOWS)), ToUtf8(expander.GetWindowsFolder()));
    EXPECT_EQ(ToUtf8(SpecialFolder(CSIDL_STARTMENU)), ToUtf8(expander.GetStartMenuFolder()));
    EXPECT_EQ(ToUtf8(SpecialFolder(CSIDL_COMMON_STARTMENU)), ToUtf8(expander.GetCommonStartMenuFolder()));
}

TEST(PathExpander, ReplacesTheApplicationDataMark)
{
    const CString name = testsupport::UniqueName(L"vtrappdata") + L".dll";
    const CString planted = SpecialFolder(CSIDL_APPDATA) + L"\\" + name;
    Plant(planted);
    CPathExpander expander;
    // The mark begins like the placeholder "%1", which counts as present without a look. The 0
    // after the file is deleted shows that this text is really looked up on the disk.
    EXPECT_EQ(1, expander.CheckFilePath(L"%1a%\\" + name)) << ToUtf8(name);
    EXPECT_EQ(1, expander.WasPathRecognised());
    DeleteFileW(planted);
    EXPECT_EQ(0, expander.CheckFilePath(L"%1a%\\" + name)) << ToUtf8(name);
}

// A folder that another handle holds without sharing cannot be looked into:
// what lies below it counts as present.
TEST(PathExpander, AFolderThatCannotBeOpenedIsPresent)
{
    PlantedFolder planted;
    const CString text = planted.Path() + L"sub\\missing\\missing.exe";
    CPathExpander expander;
    // The answer before the lock: the folder sub can be read, and nothing called missing is in it.
    EXPECT_EQ(0, expander.CheckFilePath(text)) << ToUtf8(text);
    // Share mode 0 refuses other handles that want to list the folder. FILE_LIST_DIRECTORY is an
    // access right that sharing applies to, and CreateFileW opens a folder only with
    // FILE_FLAG_BACKUP_SEMANTICS.
    const HANDLE locked = CreateFileW(planted.Path() + L"sub", FILE_LIST_DIRECTORY, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked) << GetLastError();
    EXPECT_EQ(1, expander.CheckFilePath(text)) << ToUtf8(text);
    // Closed before the planted folder goes out of scope, because its removal would fail on the
    // locked subfolder.
    CloseHandle(locked);
}
