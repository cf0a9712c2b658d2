// CHijackLog in the test program's own process: the suite is installed (the
// signature library lies in the install folder) and the test runs from
// C:\tests\tools_tests\. The Run, Uninstall, Winlogon and AppInit keys are the
// machine's own: each test plants uniquely named values or subkeys there and
// removes them afterwards.
#include "testsupport/TestSupport.h"
#include "foundation/sysinfo/CPUInfo.h"
#include "tools/HijackLog.h"
#include "tools/HijackLogTexts.h"
#include "tools/SignatureLibrary.h"
#include "tools/tests/ReportTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using namespace testsupport;
using namespace reporttests;

namespace {

// The path names no root key, because the tests plant values under it in both HKEY_CURRENT_USER
// and HKEY_LOCAL_MACHINE.
const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t kNotifyKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify";
const wchar_t kWindowsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

// The last part of a scratch key's path: the subkey name the log lists.
CString KeyName(const ScratchRegKey& key) { return key.Path().Mid(key.Path().ReverseFind(L'\\') + 1); }

CString SystemFile(LPCWSTR name) { return WindowsFolder() + L"\\system32\\" + name; }

// A file whose bytes no other file of the test has, so its signature names it.
CString UniqueFile(const ScratchFolder& folder, LPCWSTR name)
{
    // The name is written into the contents as well. Two files that share a last name but lie in
    // different folders still get different signatures, which the Run key test relies on.
    CString path = folder / name;
    WriteTextFile(path, ToUtf8(UniqueName(L"contents of ") + name));
    return path;
}

// The log appended to a new file of its own.
std::string FreshLog(const ScratchFolder& folder) { return HijackLogOf(folder / UniqueName(L"log-") + L".txt"); }

} // namespace

TEST(HijackLogSignature, IsTheLibrarysDigestOfTheFileOrEmpty)
{
    ScratchFolder folder;
    WriteTextFile(folder / L"abc.txt", "abc");
    WriteTextFile(folder / L"empty.txt", "");
    CHijackLog log;
    const CString rundll32 = log.GetSignature(SystemFile(L"rundll32.exe"));
    // This must hold before the table is used: if the signature were empty, the two placeholder
    // cases would compare empty with empty and pass without proving anything.
    ASSERT_EQ(64, rundll32.GetLength()) << ToUtf8(rundll32);
    CString upperCase = folder / L"ABC.TXT";
    // The whole path is put in capitals, folders included. Windows ignores case in file names, so
    // it still leads to abc.txt and the digest must be the same.
    upperCase.MakeUpper();
    struct Case {
        const char* what;
        CString path, expected;
    } cases[] = {
        {"three bytes", folder / L"abc.txt", L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"no bytes", folder / L"empty.txt", L"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"path in capitals", upperCase, L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"%SystemRoot% in any case", L"%SYSTEMROOT%\\System32\\rundll32.exe", rundll32},
        {"%windir%", L"%windir%\\system32\\RUNDLL32.EXE", rundll32},
        {"missing file", folder / L"missing.txt", L""},
        {"empty path", L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, log.GetSignature(c.path)) << c.what << ": " << ToUtf8(c.path);
}

TEST(HijackLogSignature, TheLibraryWritesPlainTextsIntoTheCallersRoom)
{
    ScratchFolder folder;
    WriteTextFile(folder / L"abc.txt", "abc");
    // The exported function is called directly here, without CHijackLog in between, to check what
    // it returns and how it treats the buffer it is given.
    HMODULE library = LoadLibraryW(CCPUInfo().GetRCInstallPath() + hijack_log::kSignatureLibrary);
    ASSERT_NE(nullptr, library) << GetLastError();
    auto createSignature = reinterpret_cast<CREATE_SIGNATURE>(
        reinterpret_cast<void*>(GetProcAddress(library, hijack_log::kSignatureExport)));
    ASSERT_NE(nullptr, createSignature);
    const CString abc = folder / L"abc.txt", missing = folder / L"missing.txt";
    // The path members are bare pointers into abc and missing, so both strings have to stay alive
    // and unchanged while the table is in use. The capacity counts characters including the NUL:
    // 64 digits need 65, and with 64 the call must return FALSE and leave an empty string.
    const struct {
        const char* what;
        LPCWSTR path;
        DWORD capacity;
        BOOL signedIt;
        LPCWSTR expected;
    } cases[] = {
        {"room enough", abc, kSignatureCapacity, TRUE,
         L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"room for the digits and the NUL", abc, 65, TRUE,
         L"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"no room for the NUL", abc, 64, FALSE, L""},
        {"missing file", missing, kSignatureCapacity, FALSE, L""},
        {"no path", nullptr, kSignatureCapacity, FALSE, L""},
    };
    for (const auto& c : cases) {
        // One character more than the largest capacity, so that signature[c.capacity] below is
        // still inside the array when a case passes kSignatureCapacity.
        wchar_t signature[kSignatureCapacity + 1];
        // The filling makes each write visible. An empty result can only come from a NUL the
        // library put at the start, and the character just behind the stated room must still be x
        // after the call.
        wmemset(signature, L'x', kSignatureCapacity + 1);
        EXPECT_EQ(c.signedIt, createSignature(c.path, signature, c.capacity, 0)) << c.what;
        EXPECT_STREQ(c.expected, signature) << c.what;
        EXPECT_EQ(L'x', signature[c.capacity]) << c.what << ": written past its room";
    }
}

TEST(HijackLog, AppendsAfterWhatTheFileHeldAndNeverTruncates)
{
    ScratchFolder folder;
    const CString path = folder / L"RegistryInfo.txt";
    const std::string earlier = "header written before\r\n";
    WriteTextFile(path, earlier);

    // Each call appends one log and returns the whole file, so the first result must be the exact
    // beginning of the second.
    const std::string once = HijackLogOf(path);
    const std::string twice = HijackLogOf(path);
    EXPECT_EQ(earlier, once.substr(0, earlier.size()));
    EXPECT_EQ(once, twice.substr(0, once.size()));
    // The smaller of the two sizes keeps the subtraction from wrapping below zero. The end block
    // has 179 bytes; for a text of 10 bytes the start becomes 0 and the comparison simply fails,
    // whereas 10 - 179 would make substr throw.
    for (const std::string* text : {&once, &twice})
        EXPECT_EQ(EndBlock(), text->substr(text->size() - std::min(text->size(), EndBlock().size())));
    EXPECT_EQ(2, CountOf(twice, "End Registry Info Log"));
}

TEST(HijackLog, WritesNothingWhenTheFileCannotBeOpened)
{
    ScratchFolder folder;
    const CString path = folder / L"no such folder\\RegistryInfo.txt";
    // The returned text does not matter here; what counts is that afterwards the path does not
    // exist, so neither the file nor its missing folder was created.
    HijackLogOf(path);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path));
}

TEST(HijackLog, SectionsComeInTheirOrderEachEndedByAnEmptyLine)
{
    ScratchFolder folder;
    // What the machine holds in these keys is unknown, so one entry is planted for each of the
    // three registry sections demanded below. The process section needs none, as this program is
    // running itself.
    TemporaryValue userRun(HKEY_CURRENT_USER, kRunKey, UniqueName(L"VeltrixReportTest-"), UniqueFile(folder, L"user.exe"));
    TemporaryValue machineRun(HKEY_LOCAL_MACHINE, kRunKey, UniqueName(L"VeltrixReportTest-"), UniqueFile(folder, L"machine.exe"));
    ScratchRegKey program(HKEY_LOCAL_MACHINE, kUninstallKey);
    program.SetString(L"", L"DisplayName", L"Report Test Program");

    const std::string text = FreshLog(folder);
    // ASSERT and not EXPECT, because the subtractions below work on unsigned sizes and need a text
    // longer than the end block.
    ASSERT_GT(text.size(), EndBlock().size());
    ASSERT_EQ(EndBlock(), text.substr(text.size() - EndBlock().size())) << text;
    std::string problem;
    // The end block is cut off first, since SectionTags takes every line that is not empty for an
    // entry and would report the dashes as a problem.
    std::vector<std::string> tags = SectionTags(text.substr(0, text.size() - EndBlock().size()), problem);
    EXPECT_EQ("", problem) << text;
    // Only the sections that are sure to have an entry are demanded. The others may be absent, and
    // SectionTags has already checked the order of those that are present.
    for (const char* tag : {" | TQ4 | HKCU-Run :", " | TQ4 | HKLM-Run :", " | TQ24 | Uninstall :", " | TQ25 | Process :"})
        EXPECT_NE(tags.end(), std::find(tags.begin(), tags.end(), tag)) << tag << " missing in\n" << text;
}

TEST(HijackLogRunKeys, ListEachCommandWithTheSignatureOfItsProgram)
{
    ScratchFolder folder;
    // This folder has to exist before UniqueFile writes space dir\lib.dll into it.
    CreateDirectoryW(folder / L"space dir", nullptr);
    const CString tool = UniqueFile(folder, L"tool.exe"), plain = UniqueFile(folder, L"plain.dll"),
                  spaced = UniqueFile(folder, L"space dir\\lib.dll"), relative = UniqueFile(folder, L"lib.dll");
    // Makes the bare name lib.dll lead to the file in the scratch folder. It is declared after
    // folder and so undone first, which matters because Windows does not remove a folder that is a
    // process's current one.
    CurrentFolder current(folder.Path());
    CHijackLog signer;
    const CString rundll32 = signer.GetSignature(SystemFile(L"rundll32.exe"));
    // The signature shows which file the log took the command to mean. For "nosuch lib.dll,Start"
    // no such library exists, so the text after the blank, lib.dll, is tried and found in the
    // current folder. "nosuch " followed by the path of tool.exe must stay unsigned although
    // tool.exe exists, since there is no library entry point and the command is not cut at the
    // blank. The two files named lib.dll differ in content, so a mix-up between them shows.
    struct Case {
        const char* what;
        CString command;
        CString signature;   // of the file the command starts
    } cases[] = {
        {"program with arguments", tool + L" -min", signer.GetSignature(tool)},
        {"library with its entry point", plain + L",Entry", signer.GetSignature(plain)},
        {"library in a folder with a blank", spaced + L",Start", signer.GetSignature(spaced)},
        {"missing library: the text after the first blank", L"nosuch lib.dll,Start", signer.GetSignature(relative)},
        {"program found on the system Path", L"rundll32.exe shell32.dll,Control_RunDLL", rundll32},
        {"%SystemRoot% placeholder", L"%SystemRoot%\\system32\\rundll32.exe", rundll32},
        {"missing program: not cut at the blank", L"nosuch " + tool, L""},
    };
    std::vector<CString> names;
    // The values must stay in the registry until the log has been written, so their owners are
    // kept beyond the loop that plants them.
    std::vector<std::unique_ptr<TemporaryValue>> planted;
    for (const Case& c : cases) {
        names.push_back(UniqueName(L"VeltrixReportTest-"));
        planted.push_back(std::make_unique<TemporaryValue>(HKEY_CURRENT_USER, kRunKey, names.back(), c.command));
    }
    const CString numberName = UniqueName(L"VeltrixReportTest-");
    // A number is logged as signed decimal: 0xFFFFFFFF becomes -1. It names no file, so the
    // signature field behind the last mark stays empty.
    TemporaryValue number(HKEY_CURRENT_USER, kRunKey, numberName, DWORD(0xFFFFFFFF));

    const std::string text = FreshLog(folder);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The command is expected exactly as planted, so %SystemRoot% stays unexpanded in the log
        // even though the signature is that of the expanded path.
        std::string entry = EntryLine(L" | TQ4 | HKCU-Run :", names[i], cases[i].command + L" #@# " + cases[i].signature);
        EXPECT_EQ(1, CountOf(text, entry)) << cases[i].what << ": " << entry << "in\n" << text;
    }
    std::string numberEntry = EntryLine(L" | TQ4 | HKCU-Run :", numberName, L"-1 #@# ");
    EXPECT_EQ(1, CountOf(text, numberEntry)) << numberEntry << "in\n" << text;
}

TEST(HijackLogUninstall, ListsProgramsWithADisplayNameAndSignsTheirUninstaller)
{
    ScratchFolder folder;
    // The blanks and the length keep this name from being a valid 8.3 name, so its short form has
    // to differ from it.
    const CString uninstaller = UniqueFile(folder, L"uninstall report tool.exe");
    ScratchRegKey full(HKEY_LOCAL_MACHINE, kUninstallKey), nameOnly(HKEY_LOCAL_MACHINE, kUninstallKey),
        msi(HKEY_LOCAL_MACHINE, kUninstallKey), nameless(HKEY_LOCAL_MACHINE, kUninstallKey);
    full.SetString(L"", L"DisplayName", L"Report Tool");
    const CString shortPath = ShortPathOf(uninstaller);
    // ShortPathOf hands back the path itself when there is no short one. The test would then not
    // show that the log turns a short path into the long one, so it stops here.
    ASSERT_NE(0, shortPath.CompareNoCase(uninstaller)) << "no short name for " << ToUtf8(uninstaller);
    full.SetString(L"", L"UninstallString", shortPath);
    nameOnly.SetString(L"", L"DisplayName", L"Report Tool Without Uninstaller");
    msi.SetString(L"", L"DisplayName", L"Report Package");
    msi.SetString(L"", L"UninstallString", L"MsiExec.exe /X{00000000-0000-0000-0000-000000000001}");
    // It has an uninstaller that exists but no DisplayName, and that alone must keep it out of the
    // log.
    nameless.SetString(L"", L"UninstallString", uninstaller);

    const std::string text = FreshLog(folder);
    CHijackLog signer;
    // The entry is named after the subkey, and the display name is the first part of the value.
    // Path and signature follow only if there is an UninstallString: a command that is no file is
    // kept as it stands with an empty signature, while a missing one adds no further marks.
    struct Case {
        const char* what;
        CString name, value;
    } cases[] = {
        {"uninstaller by its short path", KeyName(full),
         L"Report Tool #@# " + uninstaller + L" #@# " + signer.GetSignature(uninstaller)},
        {"no uninstaller", KeyName(nameOnly), L"Report Tool Without Uninstaller"},
        {"uninstall command that is no file", KeyName(msi),
         L"Report Package #@# MsiExec.exe /X{00000000-0000-0000-0000-000000000001} #@# "},
    };
    for (const Case& c : cases) {
        std::string entry = EntryLine(L" | TQ24 | Uninstall :", c.name, c.value);
        EXPECT_EQ(1, CountOf(text, entry)) << c.what << ": " << entry << "in\n" << text;
    }
    EXPECT_EQ(0, CountOf(text, ToUtf8(KeyName(nameless)))) << text;
}

TEST(HijackLogWinlogon, ListsNotificationKeysWithTheirLibrary)
{
    ScratchFolder folder;
    // Unlike an uninstall key without a display name, a notification key without DllName is still
    // listed, with nothing after the last mark.
    ScratchRegKey withLibrary(HKEY_LOCAL_MACHINE, kNotifyKey), withoutLibrary(HKEY_LOCAL_MACHINE, kNotifyKey);
    withLibrary.SetString(L"", L"DllName", L"reportnotify.dll");

    const std::string text = FreshLog(folder);
    for (const std::string& entry : {EntryLine(L" | TQ20 | Winlogon :", KeyName(withLibrary), L"reportnotify.dll"),
                                     EntryLine(L" | TQ20 | Winlogon :", KeyName(withoutLibrary), L"")})
        EXPECT_EQ(1, CountOf(text, entry)) << entry << "in\n" << text;
}

TEST(HijackLogAppInit, ListsTheLibrariesByTheirLongPaths)
{
    ScratchFolder folder;
    const CString library = UniqueFile(folder, L"report appinit library.dll");
    const CString shortPath = ShortPathOf(library);
    ASSERT_NE(0, shortPath.CompareNoCase(library)) << "no short name for " << ToUtf8(library);
    // Commas and blanks both separate, and empty parts are dropped: "<short path>, nosuch.dll
    // ,,second.dll" gives three names joined by single blanks. The existing file appears by its
    // long path, while the two missing ones keep their text. The short path is needed in the value
    // because the long one contains blanks and would be split.
    struct Case {
        const char* what;
        CString value, list;   // no entry for an empty list
    } cases[] = {
        {"blanks and commas", shortPath + L", nosuch.dll  ,,second.dll", library + L" nosuch.dll second.dll"},
        {"empty value", L"", L""},
    };
    for (const Case& c : cases) {
        // This value has a fixed name, so the test works on the machine's own setting. Declaring
        // it inside the loop ends one case's value before the next is planted.
        TemporaryValue appInit(HKEY_LOCAL_MACHINE, kWindowsKey, L"AppInit_DLLs", c.value);
        const std::string text = FreshLog(folder);
        if (c.list.IsEmpty())
            EXPECT_EQ(0, CountOf(text, " | TQ20 | AppInit_DLLs :")) << c.what << " in\n" << text;
        else
            EXPECT_EQ(1, CountOf(text, EntryLine(L" | TQ20 | AppInit_DLLs :", c.list, c.list))) << c.what << " in\n" << text;
    }
}

TEST(HijackLogProcesses, ListThisProgramWithItsSignature)
{
    ScratchFolder folder;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string text = FreshLog(folder);
    // A process entry has the program's path as its name and the signature alone as its value. The
    // count of one below needs this program to be running only once from this path.
    std::string entry = EntryLine(L" | TQ25 | Process :", self, CHijackLog().GetSignature(self));
    EXPECT_EQ(1, CountOf(text, entry)) << entry << "in\n" << text;
}
