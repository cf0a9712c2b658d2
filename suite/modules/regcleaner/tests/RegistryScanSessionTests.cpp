// The scan session without a window: its start and stop reach a scanner the
// test stands in for (a sender that keeps what it was handed) in an order the
// scanner can act on, whatever the timing of the Stop.
#include "suite/modules/regcleaner/RegistryScanSession.h"
#include "suite/modules/regcleaner/RegistryCategories.h"
#include "suite/modules/regcleaner/tests/KeptStatusLines.h"
#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using suite::regcleaner::CRegistryScanSession;

class RecordingScanner {
public:
    bool Deliver(const suite::RCPipeRecord& request)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_codes.push_back(request.code);
        if (request.code == suite::kStartRegistryScan) {
            m_mask.assign(request.categoryMask, request.categoryMask + 3);
            m_inScan = true;
            m_changed.notify_all();
            m_changed.wait(hold, [&] { return !m_holdScan; });
        }
        return m_delivers;
    }
    std::vector<int32_t> Codes()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_codes;
    }
    void HoldScan(bool hold)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_holdScan = hold;
        m_changed.notify_all();
    }
    void WaitInScan()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_inScan; });
    }

    bool m_delivers = true;
    std::vector<uint8_t> m_mask;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int32_t> m_codes;
    bool m_holdScan = false;
    bool m_inScan = false;
};

struct Outcome {
    std::mutex lock;
    std::condition_variable came;
    bool ended = false;
    CRegistryScanSession::Start how{};

    CRegistryScanSession::StartListener Listener()
    {
        return [this](CRegistryScanSession::Start outcome) {
            std::lock_guard<std::mutex> hold(lock);
            how = outcome;
            ended = true;
            came.notify_all();
        };
    }
};

const uint8_t kMask[3] = {0x05, 0x02, 0x00};

TEST(RegistryScanSession, SendsTheScanAtOnceWithItsMask)
{
    RecordingScanner scanner;
    CRegistryScanSession session([&](const suite::RCPipeRecord& r) { return scanner.Deliver(r); });
    Outcome outcome;
    ASSERT_TRUE(session.BeginScan(kMask, outcome.Listener()));
    session.Join();
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(CRegistryScanSession::Start::Sent, outcome.how);
    EXPECT_EQ(std::vector<int32_t>{suite::kStartRegistryScan}, scanner.Codes());
    EXPECT_EQ((std::vector<uint8_t>{0x05, 0x02, 0x00}), scanner.m_mask);
}

// A Stop at any moment of the start, many times over: the scanner never gets
// a stop before the scan it stops, and a scan it never got is never sent later.
TEST(RegistryScanSession, AStopRightAfterTheStartIsNeverLost)
{
    int stoppedFirst = 0;
    for (int round = 0; round < 200; ++round) {
        RecordingScanner scanner;
        CRegistryScanSession session([&](const suite::RCPipeRecord& r) { return scanner.Deliver(r); });
        Outcome outcome;
        ASSERT_TRUE(session.BeginScan(kMask, outcome.Listener()));
        const CRegistryScanSession::Stop stop = session.RequestStop();
        session.Join();
        const std::vector<int32_t> codes = scanner.Codes();
        if (stop == CRegistryScanSession::Stop::NothingSent) {
            ++stoppedFirst;
            EXPECT_TRUE(codes.empty()) << "round " << round << ": " << codes.size() << " requests";
            EXPECT_EQ(CRegistryScanSession::Start::StoppedFirst, outcome.how) << "round " << round;
        } else {
            EXPECT_EQ(CRegistryScanSession::Stop::Sent, stop) << "round " << round;
            EXPECT_EQ((std::vector<int32_t>{suite::kStartRegistryScan, suite::kStopRegistryScan}), codes)
                << "round " << round;
            EXPECT_EQ(CRegistryScanSession::Start::Sent, outcome.how) << "round " << round;
        }
    }
    std::printf("stopped before the request in %d of 200 rounds\n", stoppedFirst);
}

// A Stop while the request is on its way waits for it, then follows it.
TEST(RegistryScanSession, AStopDuringTheRequestFollowsIt)
{
    RecordingScanner scanner;
    scanner.HoldScan(true);
    CRegistryScanSession session([&](const suite::RCPipeRecord& r) { return scanner.Deliver(r); });
    Outcome outcome;
    ASSERT_TRUE(session.BeginScan(kMask, outcome.Listener()));
    scanner.WaitInScan();
    std::atomic<bool> stopped{false};
    CRegistryScanSession::Stop stop{};
    std::thread person([&] {
        stop = session.RequestStop();
        stopped = true;
    });
    // The stop waits for the request while it is held.
    scanner.HoldScan(false);
    person.join();
    session.Join();
    EXPECT_EQ(CRegistryScanSession::Stop::Sent, stop);
    EXPECT_EQ((std::vector<int32_t>{suite::kStartRegistryScan, suite::kStopRegistryScan}), scanner.Codes());
}

TEST(RegistryScanSession, AScanThatCannotBeDeliveredSaysSoAndItsStopSendsNothing)
{
    RecordingScanner scanner;
    scanner.m_delivers = false;
    CRegistryScanSession session([&](const suite::RCPipeRecord& r) { return scanner.Deliver(r); });
    Outcome outcome;
    ASSERT_TRUE(session.BeginScan(kMask, outcome.Listener()));
    session.Join();
    EXPECT_EQ(CRegistryScanSession::Start::NotDelivered, outcome.how);
    EXPECT_EQ(CRegistryScanSession::Stop::NothingSent, session.RequestStop());
    EXPECT_EQ(std::vector<int32_t>{suite::kStartRegistryScan}, scanner.Codes());
    // The next scan starts with the stop clear.
    scanner.m_delivers = true;
    Outcome second;
    ASSERT_TRUE(session.BeginScan(kMask, second.Listener()));
    session.Join();
    EXPECT_EQ(CRegistryScanSession::Start::Sent, second.how);
}

} // namespace

namespace {

suite::RCPipeRecord ScanRecord(int32_t code, int category, int kind = 0)
{
    suite::RCPipeRecord record{};
    record.code = code;
    record.categoryId = category;
    record.entryKind = kind;
    return record;
}

// The scan's records as the scanner sends them: the session counts the
// entries found (not those of the temporary files), follows the category
// under way and tells both on the status line, in the page's words.
TEST(RegistryScanSession, TellsTheScansProgressFromItsRecords)
{
    RecordingScanner scanner;
    KeptStatusLines status;
    CRegistryScanSession session([&](const suite::RCPipeRecord& r) { return scanner.Deliver(r); }, &status);
    Outcome outcome;
    ASSERT_TRUE(session.BeginScan(kMask, outcome.Listener()));
    session.Join();
    const suite::regcleaner::EntryTexts texts{L"HKEY_LOCAL_MACHINE\\Run", L"gone", L"C:\\gone.exe", L"Startup Program"};
    using Record = CRegistryScanSession::Record;
    const struct {
        suite::RCPipeRecord record;
        Record taken;
        int found, current;
        const wchar_t* status;  // null: none shown
    } steps[] = {
        {ScanRecord(902, -1, 0), Record::Progress, 0, 0, L"Total invalid entries: 0, Current Scan: Windows Startup"},
        {ScanRecord(902, 0), Record::Found, 1, 0, L"Total invalid entries: 1, Current Scan: Windows Startup"},
        {ScanRecord(902, 0), Record::Found, 2, 0, L"Total invalid entries: 2, Current Scan: Windows Startup"},
        {ScanRecord(902, -1, 20), Record::Progress, 2, -1, L"Total invalid entries: 2"},
        {ScanRecord(902, -1, 18), Record::Progress, 2, 18, L"Total invalid entries: 2"},
        {ScanRecord(902, 18), Record::Skipped, 2, 18, nullptr},
        {ScanRecord(902, -1, 38), Record::Progress, 2, 38, nullptr},
        {ScanRecord(701, 0), Record::NotTheScans, 2, 38, nullptr},
        {ScanRecord(906, -1), Record::Finished, 2, 38, nullptr},
    };
    for (const auto& step : steps) {
        const size_t shown = status.Lines().size();
        EXPECT_EQ(step.taken, session.TakeRecord(step.record, texts)) << step.record.code;
        EXPECT_EQ(step.found, session.FoundCount());
        EXPECT_EQ(step.current, session.CurrentCategory());
        if (step.status) {
            ASSERT_EQ(shown + 1, status.Lines().size());
            EXPECT_EQ(step.status, status.Lines().back());
        } else if (step.record.entryKind != 38) {
            EXPECT_EQ(shown, status.Lines().size());
        }
    }
    // The end of a temporary-file category shows its end text.
    EXPECT_EQ(std::wstring(suite::regcleaner::CategoryOf(18)->endText), status.Lines().back());
    // An ignored entry leaves the count; the next scan counts from 0.
    session.ForgetFound(1);
    EXPECT_EQ(1, session.FoundCount());
    ASSERT_TRUE(session.BeginScan(kMask, outcome.Listener()));
    session.Join();
    EXPECT_EQ(0, session.FoundCount());
    EXPECT_EQ(-1, session.CurrentCategory());
}

} // namespace
