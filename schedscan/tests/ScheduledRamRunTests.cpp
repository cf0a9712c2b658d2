// The scheduled RAM job without a window, against the stand-in Memvane.dll of
// the test's folder: the amount handed over, the free memory shown, the end.
#include "schedscan/ScheduledRamRun.h"
#include "schedscan/tests/JobTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using namespace schedscan;

namespace {

class Host : public jobtests::TestHost {
public:
    DWORD ReadScheduleDword(const wchar_t* name) const override { return std::wstring(name) == L"RAMOnTimeRelease" ? 70 : 0; }
};

std::wstring Folder() { return testsupport::ProgramFolder().GetString(); }

// What one run of the job did: its ends, its animation, its status lines and
// the calls Memvane logged.
struct JobSeen {
    int ended = 0;
    std::vector<bool> activity;
    std::vector<std::wstring> lines;
    std::string calls;
};

JobSeen RunTheJob(const CStopToken& stop)
{
    DeleteFileW((Folder() + L"Memvane.calls.txt").c_str());
    Host host;
    jobtests::TestLines status;
    JobSeen seen;
    CScheduledRamRun run(host, stop, status,
                         CScheduledRamRun::Events{[&](bool on) { seen.activity.push_back(on); }, [&] { ++seen.ended; }});
    run.ReadAmount();
    run.Run();
    seen.lines = status.Lines();
    seen.calls = testsupport::ReadFileText((Folder() + L"Memvane.calls.txt").c_str());
    return seen;
}

} // namespace

TEST(ScheduledRamRun, MemvaneFreesTheAmountAndTheFreeMemoryIsShown)
{
    const JobSeen seen = RunTheJob(CStopToken());
    EXPECT_EQ(1, seen.ended);
    EXPECT_EQ((std::vector<bool>{true, false}), seen.activity);
    ASSERT_EQ(1u, seen.lines.size());
    EXPECT_EQ(0u, seen.lines[0].rfind(L"Free Physical Memory: ", 0)) << testing::PrintToString(seen.lines[0]);
    EXPECT_EQ("OptimizeMemory 70\r\n", seen.calls);
}

// The job does nothing when it is stopped before the call or finds no
// Memvane: no animation, nothing on the status line, one end.
TEST(ScheduledRamRun, AStopFirstOrAMissingLibraryMakesNoCall)
{
    const std::wstring library = Folder() + L"Memvane.dll", aside = Folder() + L"Memvane.off";
    for (const bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "stopped first" : "no library");
        CStopToken stop;
        if (stopFirst)
            stop.Request();
        else
            ASSERT_TRUE(MoveFileW(library.c_str(), aside.c_str()));
        const JobSeen seen = RunTheJob(stop);
        if (!stopFirst)
            MoveFileW(aside.c_str(), library.c_str());
        EXPECT_EQ(1, seen.ended);
        EXPECT_TRUE(seen.activity.empty());
        EXPECT_TRUE(seen.lines.empty());
        EXPECT_EQ("", seen.calls);
    }
}
