/*
 * Checks how log lines are formed and stored, how guarded code logs the exceptions it catches, and
 * what a crash leaves behind. The log tests write to the real Log folder beside the test program
 * and clear up after themselves. The crash tests prepare a folder with CrashFolder, let a separate
 * probe process fault in it with RunCrashProbe, and then read the log and the dumps it left, since
 * a fault in the test process would end the tests.
 */
#include "suite/foundation/CrashDump.h"
#include "suite/foundation/SuiteGuard.h"
#include "suite/foundation/SuiteLog.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::ProgramFolder;

namespace {

TEST(SuiteLog, EachKindHasItsFileAndTheLineItsForm)
{
    // The folder and the file name are joined as they are, so the folder must end in a backslash.
    // Kinds 0, 1, 5 and -1 fall back to Log.txt.
    const std::wstring folder = L"C:\\P\\";
    const struct {
        int kind;
        const wchar_t* file;
    } kinds[] = {{2, L"Log//RCScanner.txt"}, {3, L"Log//Optimizer.txt"}, {4, L"Log//PrivGard.txt"},
                 {0, L"Log//Log.txt"},       {1, L"Log//Log.txt"},       {5, L"Log//Log.txt"},
                 {-1, L"Log//Log.txt"}};
    for (const auto& k : kinds)
        EXPECT_EQ(folder + k.file, suite::LogFilePath(folder, k.kind)) << k.kind;

    // The last argument chooses the time stamp: 1 adds it, while 0 and 2 leave the line without
    // one. The text itself has no line break.
    const std::wstring stamped = suite::LogLineText(L"Error in loading: %s.File Renamed", L"C:\\a.db", nullptr, 1);
    EXPECT_TRUE(std::regex_match(stamped, std::wregex(LR"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] \(KelTQUI\) Error in loading: C:\\a\.db\.File Renamed)")))
        << std::string(stamped.begin(), stamped.end());
    EXPECT_EQ(L"(KelTQUI) 100%d done", suite::LogLineText(L"100%d done", nullptr, nullptr, 2));
    // A null first text is passed over, so the second one fills the only %s.
    EXPECT_EQ(L"(KelTQUI) b then a", suite::LogLineText(L"%s then a", nullptr, L"b", 0));
    EXPECT_EQ(L"(KelTQUI) x-y", suite::LogLineText(L"%s-%s", L"x", L"y", 0));
    EXPECT_EQ(L"(KelTQUI) ", suite::LogLineText(nullptr, nullptr, nullptr, 0));
}

TEST(SuiteLog, ProductFolderOfAModule)
{
    EXPECT_EQ(L"C:\\A\\Ardentis\\", suite::ProductFolderOfModule(L"C:\\A\\Ardentis\\Tools\\lib.dll"));
    EXPECT_EQ(L"C:\\A\\Ardentis\\", suite::ProductFolderOfModule(L"C:\\A\\Ardentis\\lib.dll"));
    // A name without a folder comes back whole, with a backslash added.
    EXPECT_EQ(L"lib.dll\\", suite::ProductFolderOfModule(L"lib.dll"));
}

TEST(SuiteLog, AppendsToTheLogFolderAndWritesNothingWithoutIt)
{
    const std::wstring log = std::wstring(ProgramFolder()) + L"Log";
    // Remembers whether this test made the folder, because a folder that was there before must
    // stay.
    const bool made = CreateDirectoryW(log.c_str(), nullptr) != FALSE;
    const std::wstring file = log + L"\\Optimizer.txt";
    // Entries are appended, so lines of an earlier run would break the match of the whole file
    // below.
    DeleteFileW(file.c_str());
    suite::AddLogEntry(L"first %s", L"line", nullptr, 3, 1);
    suite::AddLogEntry(L"second", nullptr, nullptr, 3, 0);
    const std::string text = testsupport::ReadFileText(file.c_str());
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] \(KelTQUI\) first line\r\n\(KelTQUI\) second\r\n)")))
        << text;
    DeleteFileW(file.c_str());
    if (made) {
        RemoveDirectoryW(log.c_str());
        // With the folder gone, the entry is expected to be dropped without the folder being
        // created again.
        suite::AddLogEntry(L"lost", nullptr, nullptr, 3, 1);
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(log.c_str()));
    }
}

// The guard of the suite's helpers and controls: an exception ends the body
// with the neutral result and one stamped line naming the class and method
// in the main suite log; a body that ends normally writes nothing.
TEST(SuiteLog, GuardLogsTheCaughtExceptionToTheMainLog)
{
    const std::wstring log = std::wstring(ProgramFolder()) + L"Log";
    const bool made = CreateDirectoryW(log.c_str(), nullptr) != FALSE;
    const std::wstring file = log + L"\\Log.txt";
    DeleteFileW(file.c_str());
    // A thrown int is caught too: the call gives the fallback 5, and the two name parts are joined
    // in the log line.
    EXPECT_EQ(5, suite::SuiteGuarded({L"CColorStatic::", L"CtlColor"}, 5, []() -> int { throw 1; }));
    EXPECT_EQ(3, suite::SuiteGuarded({L"CColorStatic::SetTextColor"}, 5, [] { return 3; }));
    // The form without a fallback is for bodies that return nothing. The exception's own text,
    // paint, does not go into the log.
    suite::SuiteGuarded({L"CTGroupBox::OnPaint"}, [] { throw std::runtime_error("paint"); });
    const std::string text = testsupport::ReadFileText(file.c_str());
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d\d/\d\d/\d\d \d\d:\d\d:\d\d\] \(KelTQUI\) Exception caught in CColorStatic::CtlColor\r\n)"
                                                  R"(\[[^\]]*\] \(KelTQUI\) Exception caught in CTGroupBox::OnPaint\r\n)")))
        << text;
    DeleteFileW(file.c_str());
    if (made)
        RemoveDirectoryW(log.c_str());
}

TEST(CrashDump, ExceptionCodesAreNamed)
{
    EXPECT_STREQ(L" == >EXCEPTION_ACCESS_VIOLATION:%s", suite::ExceptionLogText(0xC0000005));
    EXPECT_STREQ(L" == >EXCEPTION_STACK_OVERFLOW:%s", suite::ExceptionLogText(0xC00000FD));
    // A code without a text of its own gets the default one. The %s takes the context, such as
    // unhandled in the probe's log.
    EXPECT_STREQ(L" == >Default Exception:%s", suite::ExceptionLogText(0xE06D7363));
}

// The faulting probe's folder with empty Log and setting folders, and
// DUMP_TYPE when it is not 0.
std::wstring CrashFolder(int dumpType)
{
    const std::wstring folder = std::wstring(ProgramFolder()) + L"crash\\";
    // Logs and dumps of an earlier run would be counted as this one's, so both folders start
    // empty.
    testsupport::RemoveTree((folder + L"Log").c_str());
    testsupport::RemoveTree((folder + L"setting").c_str());
    CreateDirectoryW((folder + L"Log").c_str(), nullptr);
    CreateDirectoryW((folder + L"setting").c_str(), nullptr);
    // For 0 no settings file is written, so the probe runs with DUMP_TYPE missing.
    if (dumpType)
        WritePrivateProfileStringW(L"Settings", L"DUMP_TYPE", std::to_wstring(dumpType).c_str(),
                                   (folder + L"setting\\CurrentSettings.ini").c_str());
    return folder;
}

int RunCrashProbe(const std::wstring& folder, const wchar_t* mode)
{
    return testsupport::RunProgram(CString((L"\"" + folder + L"CrashProbe.exe\" " + mode).c_str()), nullptr, 60000);
}

std::vector<std::wstring> DumpsIn(const std::wstring& folder)
{
    std::vector<std::wstring> dumps;
    for (const CString& name : testsupport::FileNames((folder + L"Log").c_str()))
        if (name.Right(4) == L".dmp")
            dumps.emplace_back(static_cast<LPCWSTR>(name));
    return dumps;
}

// The faulting probe in a folder of its own, with or without DUMP_TYPE.
TEST(CrashDump, AnAccessViolationIsLoggedAndDumpedByTheFilter)
{
    for (int dumpType : {0, 1, 2}) {
        const std::wstring folder = CrashFolder(dumpType);
        // The probe ends with the exception code as its exit code; the cast is needed since
        // 0xC0000005 is too large for a positive int.
        EXPECT_EQ(static_cast<int>(0xC0000005), RunCrashProbe(folder, L"")) << "dump type " << dumpType;
        const std::string log = testsupport::ReadFileText((folder + L"Log\\Log.txt").c_str());
        EXPECT_NE(std::string::npos, log.find("(KelTQUI)  == >UNHANDLED EXCEPTON FILTER: NOWHERE TO GO: Terminating!!!"))
            << log;
        EXPECT_NE(std::string::npos, log.find(" == >EXCEPTION_ACCESS_VIOLATION:unhandled")) << log;
        const std::vector<std::wstring> dumps = DumpsIn(folder);
        if (dumpType == 0) {
            EXPECT_TRUE(dumps.empty());
            continue;
        }
        ASSERT_EQ(1u, dumps.size()) << "dump type " << dumpType;
        const std::wstring& name = dumps[0];
        // Type 1 uses one fixed name, type 2 a name with groups of digits, the first two 8 and 6
        // long.
        if (dumpType == 1)
            EXPECT_EQ(L"CrashProbe.exe.dmp", name);
        else
            EXPECT_TRUE(std::regex_match(name, std::wregex(LR"(CrashProbe\.exe-\d{8}-\d{6}-\d+-\d+\.dmp)")))
                << std::string(name.begin(), name.end());
        EXPECT_GT(testsupport::ReadFileBytes((folder + L"Log\\" + name).c_str()).size(), 32u);
        EXPECT_NE(std::string::npos, log.find("Sucessfully created Dump:")) << log;
    }
}

// A fault inside a guarded pipe operation is logged with the operation's
// context text, and dumped unless the operation asks for no dump.
TEST(CrashDump, AFaultInAGuardedPipeOperationIsLoggedWithItsContext)
{
    const struct {
        const wchar_t* mode;
        const char* line;
        bool dumped;
    } cases[] = {{L"callback", "(KelTQUI)  == >EXCEPTION_ACCESS_VIOLATION:Exception from CallBack Function", true},
                 {L"undumped", "(KelTQUI)  == >EXCEPTION_ACCESS_VIOLATION:Communicator Close Mode", false}};
    for (const auto& c : cases) {
        // Dump type 1 is set for both cases, so a missing dump comes from the operation and not
        // from the settings.
        const std::wstring folder = CrashFolder(1);
        EXPECT_EQ(static_cast<int>(0xC0000005), RunCrashProbe(folder, c.mode)) << c.line;
        const std::string log = testsupport::ReadFileText((folder + L"Log\\Log.txt").c_str());
        EXPECT_NE(std::string::npos, log.find(c.line)) << log;
        // The filter's line would contain :unhandled; its absence shows that the guard logged the
        // fault instead.
        EXPECT_EQ(std::string::npos, log.find(":unhandled")) << log;
        const std::vector<std::wstring> dumps = DumpsIn(folder);
        EXPECT_EQ(c.dumped ? 1u : 0u, dumps.size()) << c.line;
        // The size is tested again because the EXPECT above does not stop the test when the dump
        // is missing.
        if (c.dumped && dumps.size() == 1) {
            EXPECT_EQ(L"CrashProbe.exe.dmp", dumps[0]);
            EXPECT_GT(testsupport::ReadFileBytes((folder + L"Log\\" + dumps[0]).c_str()).size(), 32u);
            EXPECT_NE(std::string::npos, log.find("Sucessfully created Dump:")) << log;
        }
    }
}

} // namespace
