// The RAM optimizer's engine: the claim's arithmetic and its blocks, the
// samples, the recorded history and its replay, and the RAM step's texts.
#include "OptimizerTestSupport.h"
#include "foundation/state/ProgramState.h"
#include "foundation/files/LastScanReport.h"
#include "foundation/files/LastScanReport.h"
#include "tools/RamGraph.h"
#include "tools/RamOptimizer.h"
#include "tools/RamRun.h"
#include "tools/RamOptimizerApp.h"
#include "tools/RamPause.h"
#include <gtest/gtest.h>
#include <mutex>
#include <utility>
#include <thread>

using namespace optimizertests;

namespace {

// Sixty-four bits wide, so byte counts of several gigabytes, such as 8192 * MB, do not wrap.
constexpr ULONGLONG MB = kBytesPerMegabyte;

// The pauses the RAM optimizer takes while it is in place, none of them
// slept: their lengths in order.
class CountedPauses {
public:
    // Swaps in Record and keeps the function it replaces for the destructor to put back. The list
    // is static and outlives the object, so it is emptied here; otherwise a test would see the
    // pauses of the one before.
    CountedPauses() { m_previous = SetRamPause(&Record); Taken().clear(); }
    ~CountedPauses() { SetRamPause(m_previous); }
    CountedPauses(const CountedPauses&) = delete;
    CountedPauses& operator=(const CountedPauses&) = delete;
    // Hands the list out and leaves an empty one behind, so a call returns just the pauses taken
    // since the previous call.
    std::vector<DWORD> TakeAll()
    {
        std::lock_guard<std::mutex> hold(Lock());
        return std::exchange(Taken(), {});
    }

private:
    // Static because SetRamPause takes a plain function pointer, which cannot carry an object. The
    // lock lets Record be called from another thread than the one that reads the list.
    static std::mutex& Lock() { static std::mutex lock; return lock; }
    static std::vector<DWORD>& Taken() { static std::vector<DWORD> taken; return taken; }
    static void Record(DWORD milliseconds)
    {
        std::lock_guard<std::mutex> hold(Lock());
        Taken().push_back(milliseconds);
    }
    RamPauseFunction m_previous = nullptr;
};
}

TEST(RamClaim, TargetIsTheMemoryToFreeOnTopOfTheAvailableCappedAtNinetyPercent)
{
    // The target is (megabytes + available) in bytes, at most the total less a tenth of it, and a
    // block is a sixteenth of that, rounded down. First row: 4096 + 2000 = 6096 MB = 6392119296
    // bytes, below the cap, and 399507456 per block. Second row: 8096 MB is over the cap, and
    // 7730941133 / 16 drops its fraction.
    struct Case {
        ULONGLONG megabytes, availMb, totalMb, target, block;
    } cases[] = {
        {4096, 2000, 8192, 6392119296ull, 399507456ull},
        {4096, 4000, 8192, 7730941133ull, 483183820ull},  // capped at 8589934592 - 858993459
        {0, 0, 8192, 0, 0},
        {1, 0, 1000, 1048576, 65536},
        {16, 16, 160, 32 * MB, 2 * MB},
    };
    for (const Case& c : cases) {
        MemoryClaimPlan plan = CRamOptimizerApp::PlanClaim(c.megabytes, c.availMb * MB, c.totalMb * MB);
        EXPECT_EQ(c.target, plan.targetBytes) << c.megabytes << " MB, " << c.availMb << " of " << c.totalMb;
        EXPECT_EQ(c.block, plan.blockBytes) << c.megabytes << " MB, " << c.availMb << " of " << c.totalMb;
    }
}

TEST(RamClaim, ClaimsSixteenBlocksAndStopsAtTheFirstRefusal)
{
    {
        // Asking for 16 MB with 16 MB available makes a target of 32 MB, under the cap of 144 MB,
        // so sixteen blocks of 2 MB are really allocated. The total is kept small for that reason.
        FakeMemory memory({{160, 16, 320, 100}});
        EXPECT_EQ(16, CRamOptimizerApp::OnClean(16));
    }
    {
        // Blocks of 2^55 bytes: more than any address space grants.
        FakeMemory memory({{1ull << 40, 1ull << 39, 1, 1}});
        // With 0 MB asked, the target is the available 2^39 MB, or 2^59 bytes, and a sixteenth of
        // it is 2^55. The first block is refused, so the count of claimed blocks is 0.
        EXPECT_EQ(0, CRamOptimizerApp::OnClean(0));
    }
}

TEST(RamClaim, PausesHalfASecondAfterEachBlockClaimedAndGivenBack)
{
    FakeMemory memory({{160, 16, 320, 100}});
    // Must follow the FakeMemory, which sets the block pause to 0 when it is made; in the other
    // order no pause would be recorded.
    CRamOptimizerApp::SetBlockPause(CRamOptimizerApp::kBlockPauseMs);
    CountedPauses pauses;
    EXPECT_EQ(16, CRamOptimizerApp::OnClean(16));
    // Sixteen blocks claimed, sixteen given back, each followed by its pause.
    EXPECT_EQ(std::vector<DWORD>(32, CRamOptimizerApp::kBlockPauseMs), pauses.TakeAll());
}

namespace {
// The pauses of a claim, none slept: the stop is asked during the third
// block's pause (each block's 500 ms are taken in slices of 50 ms).
CStopToken* g_claimStop = nullptr;
int g_claimSlices = 0;
void StopInThirdBlocksPause(DWORD)
{
    // Two whole blocks use 20 slices, so slice 25 is the middle of the third block's pause. The
    // request comes from inside the pause, on the claiming thread, which makes the moment exact
    // without a second thread or real waiting.
    if (++g_claimSlices == 2 * 10 + 5 && g_claimStop)
        g_claimStop->Request();
}
} // namespace

TEST(RamClaim, AStopEndsTheClaimAtItsNextLookAndGivesBackWhatWasClaimed)
{
    FakeMemory memory({{160, 16, 320, 100}});
    CRamOptimizerApp::SetBlockPause(CRamOptimizerApp::kBlockPauseMs);
    {
        // A token of its own, because a requested stop would also end the second claim before its
        // first block.
        CStopToken stop;
        stop.Request();
        EXPECT_EQ(0, CRamOptimizerApp::OnClean(16, &stop)) << "a stop asked before the claim";
    }
    CStopToken stop;
    g_claimStop = &stop;
    g_claimSlices = 0;
    // Put in place after the counter is zeroed and taken out right after the claim, before
    // g_claimStop is cleared, so the function never meets a token of a finished test.
    const RamPauseFunction previous = SetRamPause(&StopInThirdBlocksPause);
    const int claimed = CRamOptimizerApp::OnClean(16, &stop);
    SetRamPause(previous);
    g_claimStop = nullptr;
    EXPECT_EQ(3, claimed) << "the claim went on after the stop";
    // The count stays at 25 only if the third pause ends at the slice that asked for the stop and
    // the three blocks are given back without a slice of their own.
    EXPECT_EQ(25, g_claimSlices) << "the blocks are given back without pauses once stopped";
    CRamOptimizerApp::SetBlockPause(0);
}

// Bytes are cut down to whole megabytes, not rounded: 3 MB + 5 bytes gives 3, one byte short of 1
// MB gives 0, and 2.5 MB gives 2.
TEST(RamSamples, AreWholeMegabytesOfWhatWindowsReports)
{
    MEMORYSTATUS status{};
    status.dwTotalPhys = 3 * MB + 5;
    status.dwAvailPhys = MB - 1;
    status.dwTotalPageFile = 7 * MB;
    status.dwAvailPageFile = 2 * MB + MB / 2;
    MemorySample sample = SampleOf(status);
    EXPECT_EQ(3u, sample.totalPhys);
    EXPECT_EQ(0u, sample.availPhys);
    EXPECT_EQ(7u, sample.totalPageFile);
    EXPECT_EQ(2u, sample.availPageFile);

    // No FakeMemory is in place here, so this reads the machine the test runs on. Only relations
    // that hold on any machine can be checked.
    MemorySample live = ReadMemorySample();
    EXPECT_GT(live.totalPhys, 0u);
    EXPECT_LE(live.availPhys, live.totalPhys);
}

TEST(RamHistoryReplay, ReplaysEachRecordedSampleASecondApartThenGoesLive)
{
    // The first three statuses are used up by the recordings and the fourth is left for the live
    // read. Had the replay read the memory instead of the history, 999 would already appear in its
    // first sample.
    FakeMemory memory({{1000, 100, 2000, 200}, {1000, 110, 2000, 210}, {1000, 120, 2000, 220}, {1000, 999, 2000, 888}});
    CRamRun ram;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(1, ram.RecordRAMStatus());
    ASSERT_EQ(3, ram.HistoryCount());
    ram.StartReplay();
    CountedPauses pauses;
    // TakeAll empties the list in each round, so the comparison shows exactly one pause per
    // recorded sample. The page file value is 100 above the physical one in all three statuses,
    // hence expected + 100.
    for (ULONGLONG expected : {100ull, 110ull, 120ull}) {
        EXPECT_EQ(1, ram.CurrentRAMStatus());
        EXPECT_EQ(std::vector<DWORD>{CRamRun::kReplayPauseMs}, pauses.TakeAll()) << "a second after each recorded sample";
        EXPECT_EQ(expected, ram.CurrentSample().availPhys);
        EXPECT_EQ(expected + 100, ram.CurrentSample().availPageFile);
    }
    // The fourth call finds the history used up and takes a fresh sample, without a pause and
    // without adding it to the history.
    EXPECT_EQ(1, ram.CurrentRAMStatus());
    EXPECT_EQ(std::vector<DWORD>{}, pauses.TakeAll()) << "a live sample does not wait";
    EXPECT_EQ(999u, ram.CurrentSample().availPhys);
    // The history stays for the next opening.
    EXPECT_EQ(3, ram.HistoryCount());
}

TEST(RamHistoryReplay, AHistoryClearedDuringTheReplayEndsItWithLiveSamples)
{
    FakeMemory memory({{1000, 100, 2000, 200}, {1000, 110, 2000, 210}, {1000, 500, 2000, 600}});
    CRamRun ram;
    ram.RecordRAMStatus();
    ram.RecordRAMStatus();
    ram.StartReplay();
    // Clearing comes after StartReplay on purpose: the replay is already under way when its
    // samples vanish, and the next call must not read from the emptied history.
    ram.ResetRAMHistory(); // a boost run starts while the window replays
    EXPECT_EQ(0, ram.HistoryCount());
    CountedPauses pauses;
    EXPECT_EQ(1, ram.CurrentRAMStatus());
    EXPECT_EQ(std::vector<DWORD>{}, pauses.TakeAll()) << "a live sample does not wait";
    EXPECT_EQ(500u, ram.CurrentSample().availPhys);
    // The last status stays in force, so a second live read gives 500 again and shows that the
    // replay does not start over.
    EXPECT_EQ(1, ram.CurrentRAMStatus());
    EXPECT_EQ(500u, ram.CurrentSample().availPhys);
}

// One thread adds samples while the other clears them and restarts the replay. There is a single
// status, so a whole sample can only show 100 MB available; another value would mean a torn or
// stale entry.
TEST(RamHistoryReplay, RecordingAndClearingOnTwoThreadsKeepTheHistoryWhole)
{
    FakeMemory memory({{1000, 100, 2000, 200}});
    CRamRun ram;
    std::atomic<bool> stop{false};
    std::thread clearer([&] {
        while (!stop) {
            ram.ResetRAMHistory();
            ram.StartReplay();
        }
    });
    for (int i = 0; i < 20000; ++i)
        ram.RecordRAMStatus();
    // The clearer has to be joined before the history is counted and replayed, or it could empty
    // the history between the two.
    stop = true;
    clearer.join();
    ram.StartReplay();
    int count = ram.HistoryCount();
    // The count depends on how the threads interleaved and may be 0. At most two samples are
    // replayed, because no CountedPauses is in place here to take over their waits.
    for (int i = 0; i < count && i < 2; ++i)
        EXPECT_EQ(1, ram.CurrentRAMStatus());
    EXPECT_EQ(100u, ram.CurrentSample().availPhys);
}

// The order of the members matters: ram holds a pointer to status, so status is built before it
// and destroyed after it. The settings come first and are therefore put back last, when the step's
// objects are gone.
class RamStep : public ::testing::Test {
protected:
    OptimizerSettings settings;
    ReportFile report;
    StatusText status;
    CRamRun ram{&status};
};

TEST_F(RamStep, ReportsTheGainInTheStatusTextAndTheSectionRO)
{
    // The claim is real but small: 8 MB to free plus the 8 MB available in the second status make
    // 16 MB, under nine tenths of its 64 MB. The gain comes from the first and third statuses: 420
    // - 300 = 120.
    settings.SetRam(kMemoryToFreeValue, 8);
    // Before, during the claim, after.
    FakeMemory memory({{1000, 300, 2000, 500}, {64, 8, 128, 64}, {1000, 420, 2000, 500}});
    EXPECT_EQ(OptimizerStepOutcome::Optimized, ram.ExecuteRAMOptimization());
    EXPECT_EQ(CString(L" 120 MB Memory Recovered."), status.Text());
    // Profile strings keep no leading blank.
    EXPECT_EQ(CString(L"120 MB Memory Recovered."), report.Details(kLastScanSectionMemory));
    EXPECT_EQ(CLastScanReport::Today(), report.Date(kLastScanSectionMemory));
    // The available memory before the claim, stored by the step, is what the later sample is
    // compared with.
    EXPECT_EQ(std::optional<DWORD>(300), settings.Ram(kPrevPhysMemValue));
    EXPECT_EQ(8u, ram.MemoryToFree());
    EXPECT_EQ(3, memory.Reads());
}

// A key the step may read but not write, for the length of a test.
class ReadOnlyKey {
public:
    // The key is opened with full access before its rights are narrowed. Windows checks access
    // when a key is opened, so this handle can still put the old rights back while a new open for
    // writing is refused.
    explicit ReadOnlyKey(LPCWSTR path)
    {
        ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &m_key,
                          nullptr);
        // The first call passes no buffer and only yields the size needed; the second fills the
        // buffer.
        DWORD size = 0;
        ::RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr, &size);
        m_old.resize(size);
        ::RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_old.data(), &size);
        // The new list grants read access to everyone and nothing else. It is protected (P), so
        // rights inherited from the parent key cannot bring write access back.
        PSECURITY_DESCRIPTOR readOnly = nullptr;
        ::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr);
        ::RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, readOnly);
        ::LocalFree(readOnly);
    }
    ~ReadOnlyKey()
    {
        ::RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_old.data());
        ::RegCloseKey(m_key);
    }

private:
    HKEY m_key = nullptr;
    std::vector<BYTE> m_old;
};

TEST_F(RamStep, WithoutTheRightToStoreTheGainIsMeasuredFromTheSampleTaken)
{
    settings.SetRam(kMemoryToFreeValue, 8);
    // A value that would show up if it were used: measured from 5 the gain would read 415 MB, from
    // the sample taken it is 420 - 300 = 120. Both settings must be written before the key is made
    // read-only.
    settings.SetRam(kPrevPhysMemValue, 5); // an earlier run's
    FakeMemory memory({{1000, 300, 2000, 500}, {64, 8, 128, 64}, {1000, 420, 2000, 500}});
    {
        ReadOnlyKey refused(kRamSettingsKey);
        ram.ExecuteRAMOptimization();
    }
    EXPECT_EQ(std::optional<DWORD>(5), settings.Ram(kPrevPhysMemValue)) << "the key was not writable";
    EXPECT_EQ(CString(L" 120 MB Memory Recovered."), status.Text());
    EXPECT_EQ(8u, ram.MemoryToFree());
}

TEST_F(RamStep, NoGainReadsMemoryIsOptimized)
{
    // An equal value and a drop of 50 MB. The drop is the case that matters: 250 - 300 in unsigned
    // arithmetic would come out as a huge gain.
    for (ULONGLONG after : {300ull, 250ull}) {
        settings.SetRam(kMemoryToFreeValue, 8);
        FakeMemory memory({{1000, 300, 2000, 500}, {64, 8, 128, 64}, {1000, after, 2000, 500}});
        EXPECT_EQ(OptimizerStepOutcome::AlreadyOptimized, ram.ExecuteRAMOptimization()) << after;
        EXPECT_EQ(CString(L"Memory is Optimized!"), status.Text()) << after;
        EXPECT_EQ(CString(L"Memory is Optimized!"), report.Details(kLastScanSectionMemory)) << after;
    }
}

TEST_F(RamStep, FreesHalfThePhysicalMemoryWhenNoAmountIsSet)
{
    // A missing value and a stored 0 both mean half of the physical memory, rounded down: 1001 / 2
    // = 500. The claim itself stays small, since the second status caps it at nine tenths of 64
    // MB.
    for (std::optional<DWORD> setting : {std::optional<DWORD>(), std::optional<DWORD>(0)}) {
        settings.SetRam(kMemoryToFreeValue, setting);
        FakeMemory memory({{1001, 300, 2000, 500}, {64, 8, 128, 64}, {1001, 300, 2000, 500}});
        ram.ExecuteRAMOptimization();
        EXPECT_EQ(500u, ram.MemoryToFree());
    }
}

TEST_F(RamStep, AStopBeforeTheStepWritesOnlyTheStoppedText)
{
    // Removed first, so that its absence at the end proves the step stored nothing. Zero reads
    // prove that the stop is looked at before the first sample.
    settings.SetRam(kPrevPhysMemValue, std::nullopt);
    FakeMemory memory({{1000, 300, 2000, 500}});
    ram.RequestStop();
    EXPECT_EQ(OptimizerStepOutcome::Stopped, ram.ExecuteRAMOptimization());
    EXPECT_EQ(CString(L"Memory Optimization Stopped by User!"), status.Text());
    EXPECT_EQ(0, memory.Reads());
    EXPECT_FALSE(settings.Ram(kPrevPhysMemValue).has_value());
    EXPECT_FALSE(report.Exists());
}

TEST_F(RamStep, AStopDuringTheClaimLetsItFinishAndReportsNothing)
{
    settings.SetRam(kMemoryToFreeValue, 8);
    FakeMemory memory({{1000, 300, 2000, 500}, {64, 8, 128, 64}, {1000, 420, 2000, 500}});
    // The Stop arrives (as from the window's thread) while the memory is claimed.
    static CRamRun* stopped;
    // OnRead takes a plain function pointer, so the lambda may not capture; it reaches the run
    // through the static pointer. Read 2 is the claim's own, after the first sample and before the
    // last.
    stopped = &ram;
    memory.OnRead(2, [] { stopped->RequestStop(); });
    EXPECT_EQ(OptimizerStepOutcome::Stopped, ram.ExecuteRAMOptimization());
    EXPECT_EQ(CString(L"Memory Optimization Stopped by User!"), status.Text());
    EXPECT_EQ(2, memory.Reads()) << "the claim ran, the sample after it was not taken";
    // The value before the claim is stored ahead of it, so it remains even though the step ends as
    // stopped and writes no report.
    EXPECT_EQ(std::optional<DWORD>(300), settings.Ram(kPrevPhysMemValue));
    EXPECT_FALSE(report.Exists());
}

// The slider ends at nine tenths and starts at half, both rounded down: 4096 gives 3686 (from
// 3686.4) and 2048, and 1001 starts at 500.
TEST(RamWindowArithmetic, SliderRangeAndTextFollowThePhysicalMemory)
{
    EXPECT_EQ(3686, CRamOptimizer::SliderMaximum(4096));
    EXPECT_EQ(2048, CRamOptimizer::SliderStart(4096));
    EXPECT_EQ(CString(L"Optimize 2048 MB of Physical Memory"), CRamOptimizer::SliderText(2048));
    EXPECT_EQ(900, CRamOptimizer::SliderMaximum(1000));
    EXPECT_EQ(500, CRamOptimizer::SliderStart(1001));
}

// The step is (width + 10) / 60 in whole pixels, at least 1, and the older points number width /
// step, at most the capacity less one. For 170: 180 / 60 = 3 pixels, and 170 / 3 = 56 points.
TEST(RamGraphPoints, NeverRunPastTheArraysAndStepAtLeastOnePixel)
{
    struct Case {
        int width, step, mostPoints;
    } cases[] = {
        {40, 1, 40},                      // (40 + 10) / 60 is 0: one pixel
        {100, 1, CRamGraph::kPointCapacity - 1}, // 100 fit, 77 older points in the arrays
        {160, 2, CRamGraph::kPointCapacity - 1}, // 80 fit
        {170, 3, 56},
        {420, 7, 60},
    };
    for (const Case& c : cases) {
        CRamGraph graph;
        graph.SetRect(CRect(10, 20, 10 + c.width, 140));
        EXPECT_EQ(c.step, graph.Step()) << c.width;
        int n = 0;
        // Two hundred ticks are far more than the arrays hold, so the limits are checked while the
        // graph fills and long after it is full. The asserts end the test before n is used as an
        // index below.
        for (int tick = 0; tick < 200; ++tick) {
            n = graph.AddPoints(tick, 1000 + tick);
            ASSERT_LE(n, CRamGraph::kPointCapacity - 1) << c.width;
            ASSERT_LE(n, c.width / c.step) << c.width;
        }
        EXPECT_EQ(c.mostPoints, n) << c.width;
        // The newest at the right edge, then one step left per older point.
        EXPECT_EQ(CPoint(10 + c.width, 199), graph.PhysPoint(0));
        // For width 170 the oldest point lies at 180 - 56 * 3 = 12, still inside the left edge at
        // 10, and carries the value of tick 199 - 56 = 143.
        EXPECT_EQ(CPoint(10 + c.width - n * c.step, 199 - n), graph.PhysPoint(n));
        EXPECT_EQ(1199 - n, graph.PagePoint(n).y);
    }
}

// Zero lies 10 pixels below the top edge and 1200 lies 100 pixels lower. At that rate 24000 would
// fall 2000 pixels down, so it is held at 250 - 3 = 247.
TEST(RamGraphPoints, MoreMemoryDrawsLowerDownToThreePixelsAboveTheBottom)
{
    CRamGraph graph;
    graph.SetRect(CRect(0, 100, 300, 250));
    EXPECT_EQ(110, graph.PointY(0));
    EXPECT_EQ(110 + 100, graph.PointY(1200));
    EXPECT_EQ(247, graph.PointY(24000));
}
