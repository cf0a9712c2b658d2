// The RAM run without a window, against the stand-in Memvane.dll beside the
// test (it logs each call as it is made and as it returns): the amount handed
// over, the free memory shown once the memory settled, the library kept
// between runs, a stop before the call and during the settling, and the
// library or its export missing reported as failure.
#include "suite/modules/optimizers/RamFreeRun.h"
#include "foundation/sysinfo/MemoryStatus.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using suite::CRamFreeRun;
using suite::RamFreeOutcome;

class Lines : public IRunProgressSink {
public:
    void ShowRunText(RunLine line, const CString& text) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lines.push_back((line == RunLine::Status ? L"status: " : L"count: ") + std::wstring(text.GetString()));
    }
    std::vector<std::wstring> Taken()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

// A machine with 3000 MB of physical memory free and 1500 MB of page file.
void ReadFixedStatus(MEMORYSTATUS* status)
{
    *status = MEMORYSTATUS{sizeof(MEMORYSTATUS)};
    status->dwTotalPhys = status->dwTotalPageFile = SIZE_T(6000) << 20;
    status->dwAvailPhys = SIZE_T(3000) << 20;
    status->dwAvailPageFile = SIZE_T(1500) << 20;
}

const std::wstring kShown = L"status: Free Physical Memory: 3000 Free Page File: 1500";

// Waits for done on this thread, at most a minute (ten times what it takes).
bool WaitUntil(const std::function<bool()>& done)
{
    for (const DWORD start = ::GetTickCount(); !done(); ::Sleep(10))
        if (::GetTickCount() - start > 60000)
            return false;
    return true;
}

std::wstring Beside(const wchar_t* name) { return std::wstring(testsupport::ProgramFolder().GetString()) + name; }

class RamFreeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousReader = SetMemoryStatusReader(&ReadFixedStatus);
        ::DeleteFileW(Beside(L"Memvane.calls.txt").c_str());
        ::DeleteFileW(Beside(L"Memvane.returns.txt").c_str());
    }
    void TearDown() override
    {
        SetMemoryStatusReader(m_previousReader);
        ::SetEnvironmentVariableW(L"VTR_MEMVANE_HOLD_MS", nullptr);
    }
    static std::string Calls() { return testsupport::ReadFileText(Beside(L"Memvane.calls.txt").c_str()); }
    static std::string Returns() { return testsupport::ReadFileText(Beside(L"Memvane.returns.txt").c_str()); }

    CStopToken m_stop;
    Lines m_lines;

private:
    MemoryStatusReader m_previousReader = nullptr;
};

TEST_F(RamFreeRun, MemvaneFreesTheAmountAndTheFreeMemoryIsShownOnceTheCallReturned)
{
    {
        CRamFreeRun run(CRamFreeRun::LibraryBesideThisModule(), m_stop, m_lines);
        const RamFreeOutcome first = run.Run(70);
        EXPECT_EQ(RamFreeOutcome::Result::Freed, first.result);
        EXPECT_FALSE(first.Failed());
        EXPECT_EQ(3000, first.freePhysicalMb);
        EXPECT_EQ(1500, first.freePageFileMb);
        EXPECT_EQ(std::vector<std::wstring>{kShown}, m_lines.Taken());
        // The library stays loaded between the runs of one run object.
        EXPECT_NE(nullptr, ::GetModuleHandleW(CRamFreeRun::LibraryBesideThisModule().c_str()));
        EXPECT_EQ(RamFreeOutcome::Result::Freed, run.Run(4000).result);
    }
    EXPECT_EQ("OptimizeMemory 70\r\nOptimizeMemory 4000\r\n", Calls());
    EXPECT_EQ(Calls(), Returns()) << "each call returned before its run ended";
    EXPECT_EQ(nullptr, ::GetModuleHandleW(CRamFreeRun::LibraryBesideThisModule().c_str()))
        << "the library goes with its run object";
}

TEST_F(RamFreeRun, AStopBeforeTheCallKeepsItFromBeingMade)
{
    CRamFreeRun run(CRamFreeRun::LibraryBesideThisModule(), m_stop, m_lines);
    m_stop.Request();
    const RamFreeOutcome outcome = run.Run(70, 600000);
    EXPECT_EQ(RamFreeOutcome::Result::Stopped, outcome.result);
    EXPECT_FALSE(outcome.Failed());
    EXPECT_EQ(3000, outcome.freePhysicalMb) << "the memory as the run ended";
    EXPECT_EQ("", Calls());
    EXPECT_TRUE(m_lines.Taken().empty());
    // Cleared, the next run makes its call.
    m_stop.Clear();
    EXPECT_EQ(RamFreeOutcome::Result::Freed, run.Run(20).result);
    EXPECT_EQ("OptimizeMemory 20\r\n", Calls());
}

// The call cannot be cut short: a stop asked while it runs ends the settling
// after it, and the run still shows what the call left.
TEST_F(RamFreeRun, AStopDuringTheCallEndsTheSettlingAfterIt)
{
    ::SetEnvironmentVariableW(L"VTR_MEMVANE_HOLD_MS", L"3000");
    CRamFreeRun run(CRamFreeRun::LibraryBesideThisModule(), m_stop, m_lines);
    RamFreeOutcome outcome;
    // Ten minutes of settling: the test's time-out if the stop were not seen.
    std::thread worker([&] { outcome = run.Run(50, 600000); });
    const bool called = WaitUntil([] { return !Calls().empty(); });
    const bool returnedBeforeTheStop = !Returns().empty();
    m_stop.Request();
    worker.join();
    ASSERT_TRUE(called);
    EXPECT_FALSE(returnedBeforeTheStop);
    EXPECT_EQ(RamFreeOutcome::Result::Freed, outcome.result);
    EXPECT_EQ("OptimizeMemory 50\r\n", Returns());
    EXPECT_EQ(std::vector<std::wstring>{kShown}, m_lines.Taken());
}

TEST_F(RamFreeRun, TheFiguresWaitForTheSettlingToEnd)
{
    CRamFreeRun run(CRamFreeRun::LibraryBesideThisModule(), m_stop, m_lines);
    std::thread worker([&] { run.Run(30, 600000); });
    const bool returned = WaitUntil([] { return !Returns().empty(); });
    // The call has returned; the memory settles, and nothing is shown yet.
    const std::vector<std::wstring> whileSettling = m_lines.Taken();
    m_stop.Request();
    worker.join();
    ASSERT_TRUE(returned);
    EXPECT_TRUE(whileSettling.empty());
    EXPECT_EQ(std::vector<std::wstring>{kShown}, m_lines.Taken());
}

TEST_F(RamFreeRun, AMissingLibraryOrExportIsAFailureWithTheSystemsCode)
{
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const struct {
        const char* name;
        std::wstring library;
        RamFreeOutcome::Result result;
        DWORD error;
    } cases[] = {
        {"no library at the path", Beside(L"NoSuchMemvane.dll"), RamFreeOutcome::Result::LibraryMissing,
         ERROR_MOD_NOT_FOUND},
        {"a library without the export", std::wstring(system) + L"\\version.dll", RamFreeOutcome::Result::ExportMissing,
         ERROR_PROC_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines;
        CRamFreeRun run(c.library, m_stop, lines);
        const RamFreeOutcome outcome = run.Run(70);
        EXPECT_EQ(c.result, outcome.result);
        EXPECT_TRUE(outcome.Failed());
        EXPECT_EQ(c.error, outcome.error);
        EXPECT_EQ(3000, outcome.freePhysicalMb) << "the memory as it is, for a page that shows it";
        EXPECT_TRUE(lines.Taken().empty()) << "a failure shows no figures as if the memory were freed";
    }
    EXPECT_EQ("", Calls());
}

} // namespace
