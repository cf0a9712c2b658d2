// CUserContext in the test prefix, where every process runs as one user and
// Windows gives the console session's token. The owner-of-Explorer fallback
// with that token refused, and the real Explorer, are tried in a prefix of
// their own (SessionTests.sh).
#include "foundation/processes/EnumProcess.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/processes/UserContext.h"
#include "foundation/tests/ProcessProbeFixtures.h"
#include "foundation/tests/support/PlainFacts.h"
#include "foundation/tests/support/VersionRecord.h"
#include <gtest/gtest.h>
#include <array>
#include <sstream>
#include <vector>

using namespace testsupport;
using namespace proctest;
using versiontest::VersionRecord;

namespace {

// The six authority bytes of a SID have the most significant first, so the 5 in the last place is
// the number 5, as in S-1-5.
typedef std::array<BYTE, 6> Authority;
const Authority kNtAuthority = {0, 0, 0, 0, 0, 5};

// A SID laid out byte by byte: revision, count, authority, sub-authorities.
std::vector<BYTE> MakeSid(const Authority& authority, const std::vector<DWORD>& subAuthorities,
                          BYTE revision = SID_REVISION, int count = -1)
{
    // Eight bytes of header and four for each sub-authority: a SID with five of them takes 28
    // bytes.
    std::vector<BYTE> sid(8 + 4 * subAuthorities.size());
    sid[0] = revision;
    // A negative count stands for the real number of sub-authorities; any other value is stored as
    // given, whether or not it fits the data.
    sid[1] = static_cast<BYTE>(count < 0 ? subAuthorities.size() : count);
    std::copy(authority.begin(), authority.end(), sid.begin() + 2);
    // Without sub-authorities the vector ends at byte 8, so &sid[8] would index past its end.
    if (!subAuthorities.empty())
        memcpy(&sid[8], subAuthorities.data(), 4 * subAuthorities.size());
    return sid;
}

// The numbers of a blank-separated list.
std::vector<DWORD> Ids(const std::string& text)
{
    // Reading stops at the first thing that is not a number, and an empty text gives an empty
    // list.
    std::vector<DWORD> ids;
    std::istringstream in(text);
    for (DWORD id; in >> id;)
        ids.push_back(id);
    return ids;
}

} // namespace

TEST(SidToText, WritesTheStandardFormWhenTheLengthAllowsIt)
{
    const std::vector<DWORD> five = {21, 1, 2, 3, 1000};
    const std::vector<DWORD> fifteen(15, 4294967295u);
    CString fifteenText = L"S-1-5";
    for (int i = 0; i < 15; ++i)
        fifteenText += L"-4294967295";
    // The room asked for is 56 plus 24 for each sub-authority, whatever the digits come to: five
    // need 56 + 120 = 176, fifteen need 416. A refused call sets the length to that need, while a
    // successful one leaves it as passed, so 256 stays 256. The authority is written in decimal
    // while its two top bytes are zero, and otherwise as 0x with twelve hex digits.
    struct Case {
        Authority authority;
        std::vector<DWORD> subAuthorities;
        DWORD length;
        LPCWSTR text; // null: refused for want of room
        DWORD lengthAfter;
    } cases[] = {
        {kNtAuthority, five, 256, L"S-1-5-21-1-2-3-1000", 256},
        {kNtAuthority, five, 176, L"S-1-5-21-1-2-3-1000", 176},
        {kNtAuthority, five, 175, nullptr, 176},
        {kNtAuthority, five, 100, nullptr, 176},
        {kNtAuthority, {}, 56, L"S-1-5", 56},
        {kNtAuthority, {}, 55, nullptr, 56},
        {kNtAuthority, fifteen, 416, fifteenText, 416},
        {{0, 0, 0, 0, 0, 1}, {0}, 80, L"S-1-1-0", 80},
        {{0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {4294967295u}, 80, L"S-1-4294967295-4294967295", 80},
        {{0, 1, 0, 0, 0, 0}, {7}, 80, L"S-1-0x000100000000-7", 80},
        {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {1, 2}, 104, L"S-1-0x123456789abc-1-2", 104},
    };
    CUserContext user;
    for (const Case& c : cases) {
        std::vector<BYTE> sid = MakeSid(c.authority, c.subAuthorities);
        // The filler shows whether a refused call touched the buffer.
        std::vector<wchar_t> text(512, L'#');
        DWORD length = c.length;
        // Cleared so that the error checked below must come from this call and not from an earlier
        // one.
        SetLastError(0);
        bool written = user.SidToText(sid.data(), text.data(), &length);
        std::string what = "authority byte 5 " + std::to_string(c.authority[5]) + ", " +
                           std::to_string(c.subAuthorities.size()) + " sub-authorities, length " +
                           std::to_string(c.length);
        EXPECT_EQ(c.text != nullptr, written) << what;
        EXPECT_EQ(c.lengthAfter, length) << what;
        if (c.text)
            EXPECT_STREQ(c.text, text.data()) << what;
        else {
            EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError()) << what;
            EXPECT_EQ(L'#', text[0]) << what << ": nothing written";
        }
    }
}

// A SID may have at most 15 sub-authorities, and its revision must be 1. Unlike a buffer that is
// too small, an invalid SID leaves the length alone, so a caller cannot take the failure for a
// request for more room.
TEST(SidToText, RefusesAnInvalidSid)
{
    struct Case {
        const char* what;
        std::vector<BYTE> sid;
    } cases[] = {
        {"revision 2", MakeSid(kNtAuthority, {21}, 2)},
        {"16 sub-authorities", MakeSid(kNtAuthority, std::vector<DWORD>(16, 1))},
    };
    CUserContext user;
    for (Case& c : cases) {
        wchar_t text[512] = L"#";
        DWORD length = 512;
        EXPECT_FALSE(user.SidToText(c.sid.data(), text, &length)) << c.what;
        EXPECT_EQ(512u, length) << c.what;
        EXPECT_STREQ(L"#", text) << c.what;
    }
    DWORD length = 512;
    wchar_t text[512] = L"#";
    EXPECT_FALSE(user.SidToText(nullptr, text, &length)) << "no SID";
}

TEST(UserContext, AProcessOwnerIsTheUserOfItsToken)
{
    CUserContext user;
    EXPECT_EQ(ProcessUserSid().str(), user.GetProcessOwnerSid(GetCurrentProcess()).str());
    // An event is a valid handle of the wrong kind. Like a null handle, it must give an empty
    // string.
    KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_EQ(L"", user.GetProcessOwnerSid(event.Get()).str()) << "no process";
    EXPECT_EQ(L"", user.GetProcessOwnerSid(nullptr).str());
}

TEST(UserContext, OpensTheFirstProcessOfTheNameForQueryingOnly)
{
    // Two processes of one name are needed to tell which of them is opened.
    ProbeCopy probe;
    RunningProgram first(probe.Command(L"sleep 30000")), second(probe.Command(L"sleep 30000"));
    std::vector<DWORD> listed = plain::IdsNamed(probe.Name());
    ASSERT_EQ(2u, listed.size());

    // MakeUpper changes the string in place, so the search uses a name that differs in case from
    // the real one, and the failure message shows that same spelling.
    CString shouted = probe.Name();
    KernelHandle process(CUserContext().OpenProcessByName(shouted.MakeUpper()));
    ASSERT_TRUE(process) << ToUtf8(shouted);
    EXPECT_EQ(listed.front(), GetProcessId(process.Get())) << "the first of the snapshot";
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(process.Get(), &flags));
    EXPECT_EQ(0u, flags & HANDLE_FLAG_INHERIT) << "not inheritable";
    // Trying to end the process is the proof of the handle's rights: without PROCESS_TERMINATE the
    // call is denied, and the first program is then still running.
    EXPECT_FALSE(TerminateProcess(process.Get(), 9)) << "opened to query, not to end";
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
    EXPECT_EQ(first.WaitForExit(0), DWORD(STILL_ACTIVE));

    EXPECT_FALSE(KernelHandle(CUserContext().OpenProcessByName(L"no-such-program.exe")));
}

TEST(UserContext, ExplorersOwnerIsTheUserRunningIt)
{
    // A process of the shell's name, whichever program it is.
    ProbeCopy shell(L"explorer.exe");
    RunningProgram running(shell.Command(L"sleep 30000"));
    CUserContext user;
    // The case differs from the copy's file name on purpose, since the lookup has to ignore it.
    KernelHandle explorer(user.OpenProcessByName(L"Explorer.EXE"));
    ASSERT_TRUE(explorer);
    EXPECT_EQ(ProcessUserSid().str(), user.GetProcessOwnerSid(explorer.Get()).str());
}

TEST(UserContext, TheLoggedOnUserIsTheConsoleSessionsUser)
{
    CUserContext user;
    EXPECT_EQ(ProcessUserSid().str(), user.GetExplorerUserSid().str());
    // The returned handle is the caller's to close, which KernelHandle does here.
    KernelHandle token(user.OpenConsoleUserToken());
    ASSERT_TRUE(token) << "Wine gives the console session's token to every process";
    EXPECT_EQ(ProcessUserSid().str(), user.GetTokenUserSid(token.Get()).str());
}

TEST(UserContext, OnWindows2000TheLastExplorerIsOpenedWhateverTheName)
{
    ProbeCopy probe;
    ProbeCopy shellA(L"explorer.exe"), shellB(L"explorer.exe");
    RunningProgram a(shellA.Command(L"sleep 30000")), b(shellB.Command(L"sleep 30000"));
    // First and Last refer to the order of the explorer ids reported by the probe; None means that
    // no process was opened.
    enum Expect { First, Last, None };
    struct Case {
        LPCWSTR version;
        LPCWSTR name;
        Expect expect;
    } cases[] = {
        {L"win2k", L"no-such-program.exe", Last},
        {L"win2k", L"explorer.exe", Last},
        {L"", L"explorer.exe", First},
        {L"", L"no-such-program.exe", None},
        {L"winxp64", L"explorer.exe", First},
    };
    for (const Case& c : cases) {
        // The version is set for the probe's program name, so the lookup has to run inside the
        // probe and not in this process.
        ProgramWindowsVersion version(probe.Name(), c.version);
        ProbeAnswer answer = RunProbe(probe.Path(), CString(L"openbyname ") + c.name);
        std::vector<DWORD> explorers = Ids(answer["EXPLORERS"]);
        // With a single explorer the first and the last would be the same, and the rows could not
        // be told apart. More than two are allowed because others may be running.
        ASSERT_GE(explorers.size(), 2u) << answer["EXPLORERS"];
        // Where nothing should be opened the expected id is 0, which the probe has to report as
        // PID.
        DWORD expected = c.expect == First ? explorers.front() : c.expect == Last ? explorers.back() : 0;
        EXPECT_EQ(std::to_string(expected), answer["PID"])
            << "version [" << ToUtf8(c.version) << "] name " << ToUtf8(c.name) << ", explorers "
            << answer["EXPLORERS"];
    }
}

TEST(OsProductName, NamesTheVersionsUpToVistaOnly)
{
    const DWORD NT = VER_PLATFORM_WIN32_NT, W9X = VER_PLATFORM_WIN32_WINDOWS;
    struct Case {
        OSVERSIONINFOEXW version;
        LPCWSTR name;
    } cases[] = {
        {VersionRecord(NT, VER_NT_WORKSTATION, 6, 0), L"Windows Vista"},
        {VersionRecord(NT, VER_NT_WORKSTATION, 6, 1), L""},
        {VersionRecord(NT, VER_NT_WORKSTATION, 6, 2), L""},
        {VersionRecord(NT, VER_NT_WORKSTATION, 5, 2), L"Windows XP 64 bit"},
        {VersionRecord(NT, VER_NT_WORKSTATION, 5, 1, VER_SUITE_PERSONAL), L"Windows XP Home Edition"},
        {VersionRecord(NT, VER_NT_WORKSTATION, 5, 1), L"Windows XP Professional Edition"},
        {VersionRecord(NT, VER_NT_WORKSTATION, 5, 0), L"Windows 2000"},
        {VersionRecord(NT, VER_NT_WORKSTATION, 4, 0), L"Windows NT 4.0"},
        {VersionRecord(NT, VER_NT_SERVER, 4, 0), L"Windows NT 4.0 Server"},
        {VersionRecord(NT, VER_NT_SERVER, 5, 2, VER_SUITE_DATACENTER), L"Windows .Net DataCenter Server"},
        {VersionRecord(NT, VER_NT_SERVER, 5, 0, VER_SUITE_ENTERPRISE), L"Windows 2000 Enterprise Server"},
        {VersionRecord(NT, VER_NT_SERVER, 6, 1, VER_SUITE_BLADE), L"Windows 2000 Web Server"},
        {VersionRecord(W9X, 0, 4, 10), L"Windows 98"},
        {VersionRecord(W9X, 0, 4, 90), L"Windows ME"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, OsProductName(c.version))
            << "platform " << c.version.dwPlatformId << " type " << int(c.version.wProductType) << " version "
            << c.version.dwMajorVersion << "." << c.version.dwMinorVersion << " suite " << c.version.wSuiteMask;
}

// Launches of the probe: it writes what it got and whom it runs as to a report.
class LaunchTest : public testing::Test {
protected:
    // Reads the file anew at each call, so it is of use only once the program has written its
    // report.
    ProbeAnswer Report() const { return probetest::ParseProbeAnswer(ReadFileText(m_report)); }
    // "probe report <file> <code>", padded to length with a last argument.
    CString ReportCommand(int code, int length = 0) const
    {
        CString line;
        line.Format(L"probe report %s %d", Quoted(m_report).GetString(), code);
        // A blank and at least one x have to fit, otherwise the line stays as it is. A line of 60
        // characters padded to 259 gets one blank and 198 x's.
        if (length > line.GetLength() + 1)
            line += L" " + CString(L'x', length - line.GetLength() - 1);
        return line;
    }

    // Has to stay above m_report, whose initial value is taken from this member's folder.
    ProbeCopy m_probe;
    CString m_report = m_probe.Folder() + L"report.txt";
    CUserContext m_user;
};

TEST_F(LaunchTest, RunsTheProgramAsTheUserWithItsWholeCommandLine)
{
    // The event exists before the launch, so the program can find it by the name passed as its
    // last argument. It is set only after the test has opened the process, which must still be
    // running to be found by name.
    CString release = UniqueName(L"launch-release-");
    KernelHandle event(CreateEventW(nullptr, TRUE, FALSE, release));
    CString line = ReportCommand(37) + L" " + release;
    ASSERT_TRUE(m_user.LaunchAsLoggedOnUser(m_probe.Path(), line, L"explorer.exe", 0));
    ASSERT_TRUE(WaitForFile(m_report, 20000));

    DWORD id = 0;
    // The launch returns only success or failure, so the process id has to be looked up by the
    // copy's name. Exactly one match is required for the id to be the right one.
    ASSERT_EQ(1, CEnumProcess().HandleRequest(m_probe.Name(), 0, nullptr, nullptr, &id, 0, 0));
    // SYNCHRONIZE is needed for the wait and the query right for the exit code.
    KernelHandle launched(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    ASSERT_TRUE(launched) << "id " << id;
    SetEvent(event.Get());
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(launched.Get(), 20000));
    DWORD exitCode = 0;
    GetExitCodeProcess(launched.Get(), &exitCode);
    EXPECT_EQ(37u, exitCode);

    ProbeAnswer report = Report();
    // The program sees the line exactly as passed, starting with "probe": the path is not put in
    // front of it.
    EXPECT_EQ(ToUtf8(line), report["COMMAND"]);
    EXPECT_EQ(ToUtf8(ProcessUserSid()), report["USER"]);
}

TEST_F(LaunchTest, WithWaitReturnsOnceTheProgramHasEnded)
{
    // Without arguments the probe leaves "<its path>.ran" after half a second.
    ASSERT_TRUE(m_user.LaunchAsLoggedOnUser(m_probe.Path(), L"", L"explorer.exe", 1));
    // Checked once, without polling: the file can be there already only if the call waited for the
    // program.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(m_probe.Path() + L".ran"));
}

TEST_F(LaunchTest, TakesCommandLinesOfUpTo259Characters)
{
    ProgramLogWatch log;
    // 259 characters is the longest line accepted. A longer one is refused whole instead of being
    // cut, and the refusal is logged with its length.
    struct Case {
        int length;
        bool started;
    } cases[] = {{259, true}, {260, false}, {400, false}};
    for (const Case& c : cases) {
        // A report left by the row before would make a refused launch look started.
        DeleteFileW(m_report);
        CString line = ReportCommand(0, c.length);
        // Makes sure the padding gave the wanted length; a long scratch path could otherwise shift
        // the limit being tested.
        ASSERT_EQ(c.length, line.GetLength());
        EXPECT_EQ(c.started, m_user.LaunchAsLoggedOnUser(m_probe.Path(), line, L"explorer.exe", 1) != FALSE)
            << c.length << " characters";
        EXPECT_EQ(c.started, GetFileAttributesW(m_report) != INVALID_FILE_ATTRIBUTES) << c.length << " characters";
        if (c.started)
            EXPECT_EQ(ToUtf8(line), Report()["COMMAND"]);
        else
            EXPECT_NE(std::string::npos, log.Added().find("CUserContext::LaunchAsLoggedOnUser: command line of " +
                                                          std::to_string(c.length) + " characters not started"))
                << log.Added();
    }
}

TEST_F(LaunchTest, AMissingProgramIsNotStarted)
{
    // Asking to wait makes no difference here: the call fails, as there is no process to wait for.
    EXPECT_FALSE(m_user.LaunchAsLoggedOnUser(m_probe.Folder() + L"missing.exe", L"", L"explorer.exe", 1));
}

TEST(LaunchAndWait, WaitsForTheProgramOnlyWhenGivenATime)
{
    ProbeCopy probe;
    CString ran = probe.Path() + L".ran";
    CUserContext user;
    user.LaunchAndWait(probe.Path(), 0);
    // This has to follow the launch directly, because it relies on the probe needing half a second
    // before it leaves its file.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ran)) << "returned before the program's half second";
    EXPECT_TRUE(WaitForFile(ran, 20000)) << "it ran";
    EXPECT_EQ(ToUtf8(ProcessUserSid()), ReadFileText(ran)) << "as the caller";

    // Removed so that the file found after the second launch can only come from that run.
    DeleteFileW(ran);
    // The time is an upper limit in milliseconds; the probe ends long before it, so the wait
    // finishes with the program.
    user.LaunchAndWait(probe.Path(), 20000);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(ran)) << "returned after the program's end";
}

TEST(LaunchAndWait, LogsWhyAProgramDidNotStart)
{
    ScratchFolder folder;
    ProgramLogWatch log;
    // The call's result is not used, so the log is where the failure shows. ERROR_FILE_NOT_FOUND
    // is 2, which makes the expected line end in "==> 2" and a line break.
    CUserContext().LaunchAndWait(folder / L"missing.exe", 0);
    CString expected;
    expected.Format(L">>> Failed to Launch with Error ==> %d\r\n", ERROR_FILE_NOT_FOUND);
    EXPECT_NE(std::string::npos, log.Added().find(ToUtf8(expected))) << log.Added();
}
