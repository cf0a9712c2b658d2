// CEnumProcess on processes the tests start: copies of the probe under names
// of their own. Each walk is tried through a probe copy under the Windows
// version that picks it (tool help on Windows 7, PSAPI on Windows 2000); the
// rest runs in the test program. Explorer and the end of the session are tried
// from outside, in prefixes of their own (SessionTests.sh, RebootTests.sh).
#include "foundation/processes/EnumProcess.h"
#include "foundation/handles/KernelHandle.h"
#include "foundation/tests/ProcessProbeFixtures.h"
#include "foundation/tests/support/PlainFacts.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace testsupport;
using namespace proctest;

namespace {

const DWORD kEndMs = 10000;

// A walk, the Windows version under which the probe takes it, and the order
// in which Windows lists the processes to it.
struct Walk {
    const char* name;
    LPCWSTR version;
    std::vector<DWORD> (*order)();
};
const Walk kWalks[] = {
    {"tool help", L"", plain::AllIds},
    {"tool help on XP x64", L"winxp64", plain::AllIds},
    {"PSAPI", L"win2k", plain::AllIdsOfEnumProcesses},
};

// The one of ids listed last in order; 0 for none.
DWORD LastListed(const std::vector<DWORD>& order, const std::vector<DWORD>& ids)
{
    DWORD last = 0;
    for (DWORD id : order)
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            last = id;
    return last;
}

CString Upper(CString text) { return text.MakeUpper(); }

// Three sleeping copies of the probe under one name of their own, two from
// one folder ("here") and one from another ("there"), and a probe copy that
// walks them.
class NamedProcessesTest : public testing::Test {
protected:
    // A started program is listed under its name, and its path can be read,
    // only once it runs: wait for the three sleepers before walking.
    void SetUp() override
    {
        for (int tries = 0; tries < 100 && !AllSleepersRun(); ++tries)
            Sleep(100);
        ASSERT_TRUE(AllSleepersRun());
    }
    bool AllSleepersRun() const
    {
        std::vector<DWORD> listed = plain::IdsNamed(m_name);
        for (DWORD id : {m_here1.Id(), m_here2.Id(), m_there1.Id()}) {
            if (std::find(listed.begin(), listed.end(), id) == listed.end())
                return false;
            HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, id);
            wchar_t path[MAX_PATH];
            bool known = process && GetProcessImageFileNameW(process, path, MAX_PATH);
            if (process)
                CloseHandle(process);
            if (!known)
                return false;
        }
        return true;
    }
    // The probe's "request": an id-output walk, then one with the end flags.
    ProbeAnswer Request(const Walk& walk, const CString& name, int fullPath, int end = 0, int endChildren = 0)
    {
        CString arguments;
        arguments.Format(L"request \"%s\" %d %d %d", name.GetString(), fullPath, end, endChildren);
        return RunWalk(walk, arguments);
    }
    ProbeAnswer RunWalk(const Walk& walk, const CString& arguments)
    {
        ProgramWindowsVersion version(m_walker.Name(), walk.version);
        return RunProbe(m_walker.Path(), arguments);
    }
    CString Sleeping() const { return L"sleep 60000"; }

    ProbeCopy m_walker;
    CString m_name = UniqueName(L"walked-") + L".exe";
    ProbeCopy m_here{m_name}, m_there{m_name};
    RunningProgram m_here1{m_here.Command(Sleeping())};
    RunningProgram m_here2{m_here.Command(Sleeping())};
    RunningProgram m_there1{m_there.Command(Sleeping())};
};

} // namespace

TEST_F(NamedProcessesTest, MatchesTheNameOrTheFullPathIgnoringCase)
{
    const std::vector<DWORD> all = {m_here1.Id(), m_here2.Id(), m_there1.Id()};
    const std::vector<DWORD> here = {m_here1.Id(), m_here2.Id()};
    struct Case {
        CString name;
        int fullPath;
        const std::vector<DWORD>* matches;
        const char* count;
    } cases[] = {
        {Upper(m_name), 0, &all, "3"},
        {Upper(m_here.Path()), 1, &here, "2"},
        {m_here.Path(), 0, nullptr, "0"},
        {m_name, 1, nullptr, "0"},
        {L"no-such-program.exe", 0, nullptr, "0"},
    };
    for (const Walk& walk : kWalks)
        for (const Case& c : cases) {
            ProbeAnswer answer = Request(walk, c.name, c.fullPath);
            std::string what = std::string(walk.name) + ": " + ToUtf8(c.name) + ", full path " +
                               std::to_string(c.fullPath);
            DWORD lastMatch = c.matches ? LastListed(walk.order(), *c.matches) : 0;
            EXPECT_EQ(std::to_string(lastMatch), answer["ID"]) << what << ": the id output keeps the last match";
            EXPECT_EQ(c.matches ? "1" : "0", answer["RESULT"]) << what;
            EXPECT_EQ(c.count, answer["COUNT"]) << what;
        }
}

TEST_F(NamedProcessesTest, EndsTheMatchesWithExitCodeZero)
{
    for (const Walk& walk : kWalks) {
        RunningProgram match(m_here.Command(Sleeping())), other(m_there.Command(Sleeping()));
        EXPECT_EQ("1", Request(walk, m_here.Path(), 1, 1)["RESULT"]) << walk.name;
        EXPECT_EQ(0u, match.WaitForExit(kEndMs)) << walk.name;
        EXPECT_EQ(DWORD(STILL_ACTIVE), other.WaitForExit(0)) << walk.name << ": same name, other folder";
    }
}

TEST_F(NamedProcessesTest, ReportsEveryProcessWithItsLongPath)
{
    for (const Walk& walk : kWalks) {
        std::string reported = RunWalk(walk, L"enum " + m_name)["PROCESSES"];
        for (const RunningProgram* program : {&m_here1, &m_here2, &m_there1}) {
            const ProbeCopy& copy = program == &m_there1 ? m_there : m_here;
            CString entry;
            entry.Format(L"%lu|%s|%s", program->Id(), m_name.GetString(), copy.Path().GetString());
            EXPECT_NE(std::string::npos, reported.find(ToUtf8(entry))) << walk.name << ": " << reported;
        }
    }
}

TEST(EnumProcess, OnWindows9xPassesOverProgramsNamedInCapitalsDotDll)
{
    // Windows 9x lists its system libraries among the processes, by full path.
    ProbeCopy walker;
    ProbeCopy shouted(CString(UniqueName(L"VTR")).MakeUpper() + L".DLL");
    ProbeCopy quiet(UniqueName(L"vtr") + L".dll");
    RunningProgram a(shouted.Command(L"sleep 60000")), b(quiet.Command(L"sleep 60000"));
    ProgramWindowsVersion windows98(walker.Name(), L"win98");
    EXPECT_EQ("", RunProbe(walker.Path(), L"enum " + shouted.Name())["PROCESSES"]);
    CString reported;
    reported.Format(L"%lu|%s|%s", b.Id(), quiet.Name().GetString(), quiet.Name().GetString());
    EXPECT_EQ(ToUtf8(reported), RunProbe(walker.Path(), L"enum " + quiet.Name())["PROCESSES"])
        << "the name as the path: what Windows 9x lists";
}

// A sleeping probe copy that started a sleeping child, listed after it in the
// snapshot (Wine reuses freed process ids, so a child may come first: such a
// pair is ended and started again).
class ParentAndChild {
public:
    ParentAndChild(const ProbeCopy& parent, const ProbeCopy& child)
    {
        for (int attempt = 0; attempt < 10 && !m_child; ++attempt) {
            m_parent = std::make_unique<RunningProgram>(parent.Command(L"sleep 60000 " + Quoted(child.Path())));
            std::vector<DWORD> children;
            for (int i = 0; i < 200 && children.empty(); ++i, Sleep(50))
                children = plain::IdsNamed(child.Name());
            if (children.size() != 1)
                return;
            KernelHandle started(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, children[0]));
            std::vector<DWORD> order = plain::AllIds();
            if (std::find(order.begin(), order.end(), children[0]) >
                std::find(order.begin(), order.end(), m_parent->Id()))
                m_child = std::move(started);
            else
                TerminateProcess(started.Get(), 1);
        }
    }
    ~ParentAndChild() { TerminateProcess(m_child.Get(), 1); }
    ParentAndChild(const ParentAndChild&) = delete;
    ParentAndChild& operator=(const ParentAndChild&) = delete;

    bool Started() const { return static_cast<bool>(m_child); }
    const RunningProgram& Parent() const { return *m_parent; }
    bool ChildEndsWithin(DWORD ms) const { return WaitForSingleObject(m_child.Get(), ms) == WAIT_OBJECT_0; }

private:
    std::unique_ptr<RunningProgram> m_parent;
    KernelHandle m_child;
};

TEST(EnumProcess, EndsTheChildrenOfAnEndedProcessWhenAsked)
{
    ProbeCopy parentProgram, childProgram;
    for (BYTE endChildren : {1, 0}) {
        ParentAndChild pair(parentProgram, childProgram);
        ASSERT_TRUE(pair.Started());
        EXPECT_EQ(1, CEnumProcess().HandleRequest(parentProgram.Name(), 1, nullptr, nullptr, nullptr, 0, endChildren));
        EXPECT_EQ(0u, pair.Parent().WaitForExit(kEndMs));
        EXPECT_EQ(endChildren != 0, pair.ChildEndsWithin(endChildren ? kEndMs : 500))
            << "end children " << int(endChildren);
    }
}

TEST(EnumProcess, HandsEachProcessToTheCallbackWithAQueryOnlyHandle)
{
    struct Seen {
        int calls = 0;
        bool self = false;
        CString selfPath;
        DWORD handleFlags = HANDLE_FLAG_INHERIT;
        bool queried = false;
        bool endRefused = false;
    } seen;
    BYTE result = CEnumProcess().EnumRunningProcesses(
        [](LPCWSTR name, LPCWSTR path, DWORD id, HANDLE process, LPVOID context, int*) -> BOOL {
            auto* seen = static_cast<Seen*>(context);
            ++seen->calls;
            if (id != GetCurrentProcessId())
                return TRUE;
            seen->self = CString(name).CompareNoCase(L"foundation_tests.exe") == 0;
            seen->selfPath = path;
            GetHandleInformation(process, &seen->handleFlags);
            FILETIME times[4];
            seen->queried = GetProcessTimes(process, &times[0], &times[1], &times[2], &times[3]) != FALSE;
            seen->endRefused = !TerminateProcess(process, 9) && GetLastError() == ERROR_ACCESS_DENIED;
            return TRUE;
        },
        &seen);
    EXPECT_EQ(1, result);
    EXPECT_GE(seen.calls, 2);
    EXPECT_TRUE(seen.self) << "the test program itself, by its executable name";
    EXPECT_EQ(ProgramFolder() + L"foundation_tests.exe", seen.selfPath);
    EXPECT_EQ(0u, seen.handleFlags & HANDLE_FLAG_INHERIT) << "not inheritable";
    EXPECT_TRUE(seen.queried);
    EXPECT_TRUE(seen.endRefused) << "opened to query, not to end";
}

TEST(EnumProcess, TheCallbacksStopFlagEndsTheWalk)
{
    int calls = 0;
    BYTE result = CEnumProcess().EnumRunningProcesses(
        [](LPCWSTR, LPCWSTR, DWORD, HANDLE, LPVOID context, int* stop) -> BOOL {
            ++*static_cast<int*>(context);
            *stop = 1;
            return TRUE;
        },
        &calls);
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, calls);
}

TEST(EnumProcess, TheDebugPrivilegeIsOnOnlyWhileAWalkRuns)
{
    KernelHandle token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()));
    TOKEN_PRIVILEGES off{};
    off.PrivilegeCount = 1;
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_DEBUG_NAME, &off.Privileges[0].Luid));
    ASSERT_TRUE(AdjustTokenPrivileges(token.Get(), FALSE, &off, 0, nullptr, nullptr));
    ASSERT_FALSE(plain::PrivilegeEnabled(SE_DEBUG_NAME));

    CEnumProcess processes;
    EXPECT_FALSE(plain::PrivilegeEnabled(SE_DEBUG_NAME)) << "not on for making the object";
    bool onDuringWalk = false;
    processes.EnumRunningProcesses(
        [](LPCWSTR, LPCWSTR, DWORD, HANDLE, LPVOID context, int* stop) -> BOOL {
            *static_cast<bool*>(context) = plain::PrivilegeEnabled(SE_DEBUG_NAME);
            *stop = 1;
            return TRUE;
        },
        &onDuringWalk);
    EXPECT_TRUE(onDuringWalk);
    EXPECT_FALSE(plain::PrivilegeEnabled(SE_DEBUG_NAME)) << "put back after the walk";
}

TEST(EnumProcess, EnablesAPrivilegeTheTokenHolds)
{
    KernelHandle token;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive()));
    struct Case {
        HANDLE token;
        LPCWSTR privilege;
        bool enabled;
    } cases[] = {
        {token.Get(), SE_SYSTEM_PROFILE_NAME, true},
        {token.Get(), SE_CREATE_TOKEN_NAME, false}, // not held: ERROR_NOT_ALL_ASSIGNED
        {token.Get(), L"SeNoSuchPrivilege", false},
        {nullptr, SE_SYSTEM_PROFILE_NAME, false},
        {INVALID_HANDLE_VALUE, SE_SYSTEM_PROFILE_NAME, false},
    };
    CEnumProcess processes;
    for (const Case& c : cases) {
        TOKEN_PRIVILEGES previous{};
        EXPECT_EQ(c.enabled, processes.EnableTokenPrivilege(c.token, c.privilege, &previous)) << ToUtf8(c.privilege);
        if (c.enabled) {
            EXPECT_TRUE(plain::PrivilegeEnabled(c.privilege));
            ASSERT_EQ(1u, previous.PrivilegeCount) << "the earlier state of what changed";
            EXPECT_EQ(0u, previous.Privileges[0].Attributes & SE_PRIVILEGE_ENABLED);
            AdjustTokenPrivileges(token.Get(), FALSE, &previous, 0, nullptr, nullptr);
        }
    }
    EXPECT_FALSE(plain::PrivilegeEnabled(SE_SYSTEM_PROFILE_NAME));
}

TEST(EnumProcess, FindsTheModuleWhoseNameOrPathBeginsWithTheExecutableName)
{
    const CString self = ProgramFolder() + L"foundation_tests.exe";
    struct Case {
        DWORD processId;
        CString name;
        LPCWSTR module; // null: none found
    } cases[] = {
        {GetCurrentProcessId(), L"foundation_tests.exe", L"foundation_tests.exe"},
        {GetCurrentProcessId(), L"FOUNDATION_T", L"foundation_tests.exe"},
        {GetCurrentProcessId(), self, L"foundation_tests.exe"},
        {GetCurrentProcessId(), L"kernel32", L"kernel32.dll"},
        {GetCurrentProcessId(), L"", nullptr},
        {GetCurrentProcessId(), L"no-such-module", nullptr},
    };
    CEnumProcess processes;
    for (const Case& c : cases) {
        MODULEENTRY32W entry{};
        BYTE found = processes.GetProcessModule(c.processId, c.name, &entry, sizeof(entry));
        EXPECT_EQ(c.module != nullptr, found != 0) << ToUtf8(c.name);
        if (c.module) {
            EXPECT_EQ(0, _wcsicmp(c.module, entry.szModule)) << ToUtf8(c.name) << " gave " << ToUtf8(entry.szModule);
        }
    }
}
