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

} // namespace

TEST(ScheduledRamRun, MemvaneFreesTheAmountAndTheFreeMemoryIsShown)
{
    DeleteFileW((Folder() + L"Memvane.calls.txt").c_str());
    Host host;
    CStopToken stop;
    jobtests::TestLines status;
    std::vector<bool> activity;
    int ended = 0;
    CScheduledRamRun run(host, stop, status,
                         CScheduledRamRun::Events{[&](bool on) { activity.push_back(on); }, [&] { ++ended; }});
    run.ReadAmount();
    run.Run();
    EXPECT_EQ(1, ended);
    EXPECT_EQ((std::vector<bool>{true, false}), activity);
    ASSERT_EQ(1u, status.Lines().size());
    EXPECT_EQ(0u, status.Last().rfind(L"Free Physical Memory: ", 0)) << testing::PrintToString(status.Last());
    EXPECT_EQ("OptimizeMemory 70\r\n", testsupport::ReadFileText((Folder() + L"Memvane.calls.txt").c_str()));
}

// The job does nothing when it is stopped before the call or finds no
// Memvane: no animation, nothing on the status line, one end.
TEST(ScheduledRamRun, AStopFirstOrAMissingLibraryMakesNoCall)
{
    const std::wstring library = Folder() + L"Memvane.dll", aside = Folder() + L"Memvane.off";
    for (const bool stopFirst : {true, false}) {
        SCOPED_TRACE(stopFirst ? "stopped first" : "no library");
        DeleteFileW((Folder() + L"Memvane.calls.txt").c_str());
        if (!stopFirst)
            ASSERT_TRUE(MoveFileW(library.c_str(), aside.c_str()));
        Host host;
        CStopToken stop;
        if (stopFirst)
            stop.Request();
        jobtests::TestLines status;
        std::vector<bool> activity;
        int ended = 0;
        CScheduledRamRun run(host, stop, status,
                             CScheduledRamRun::Events{[&](bool on) { activity.push_back(on); }, [&] { ++ended; }});
        run.ReadAmount();
        run.Run();
        if (!stopFirst)
            MoveFileW(aside.c_str(), library.c_str());
        EXPECT_EQ(1, ended);
        EXPECT_TRUE(activity.empty());
        EXPECT_TRUE(status.Lines().empty());
        EXPECT_EQ("", testsupport::ReadFileText((Folder() + L"Memvane.calls.txt").c_str()));
    }
}
