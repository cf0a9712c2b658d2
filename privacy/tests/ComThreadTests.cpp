// The privacy cleaner's COM thread: Run hands a job to the one thread and
// returns once it has run there; a job's exception is logged and ends that
// job only, so the thread goes on with the next and Run still returns.
#include "privacy/PrivacyComThread.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(PrivacyComThread, RunReturnsOnceTheJobRanOnTheThread)
{
    CPrivacyComThread com;
    DWORD ranOn = 0;
    int steps = 0;
    // Jobs given from several threads at once each run there, one at a time.
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([&] {
            for (int j = 0; j < 25; ++j)
                com.Run([&] { ++steps; });
        });
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_EQ(100, steps);
    com.Run([&] { ranOn = ::GetCurrentThreadId(); });
    EXPECT_NE(0u, ranOn);
    EXPECT_NE(::GetCurrentThreadId(), ranOn);
}

TEST(PrivacyComThread, JobsExceptionIsLoggedAndTheThreadGoesOn)
{
    CPrivacyComThread com;
    testsupport::ProgramLogWatch log;
    const struct { const char* name; std::function<void()> job; } throwing[] = {
        {"Run", [&] { com.Run([] { throw std::runtime_error("lost"); }); }},
        {"Post", [&] { com.Post([] { throw 7; }); }},
    };
    for (const auto& c : throwing) {
        c.job();
        DWORD ranOn = 0;
        com.Run([&] { ranOn = ::GetCurrentThreadId(); });
        EXPECT_NE(0u, ranOn) << c.name << ": the next job did not run";
    }
    const std::string added = log.Added();
    EXPECT_NE(std::string::npos, added.find("Exception caught in CPrivacyComThread::Run")) << added;
    EXPECT_NE(std::string::npos, added.find("Exception caught in CPrivacyComThread::Loop")) << added;
}

TEST(PrivacyComThread, AJobsTemporaryWindowObjectsGoWhenItEnds)
{
    CPrivacyComThread com;
    HWND desktop = ::GetDesktopWindow();
    CWnd::DeleteTempMap();
    const size_t before = CWnd::GetTempCount();
    size_t during = 0;
    com.Run([&] {
        CWnd::FromHandle(desktop);
        during = CWnd::GetTempCount();
    });
    EXPECT_EQ(before + 1, during);
    com.Run([] {});
    EXPECT_EQ(before, CWnd::GetTempCount());
}

} // namespace
