// The pipe server's bounds, against clients in processes of their own: any
// message that is not one record refused whole and logged with its size, the
// clients that write nothing held to a few and dropped, a consumer's queue
// that fills stopping only its own sender, and the real writer heard
// throughout.
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "suite/foundation/SuiteLog.h"
#include "suite/foundation/tests/PipeTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

using testsupport::ProgramFolder;
using pipetest::Probe;
using pipetest::UniquePipe;
using testsupport::RunningProgram;

namespace {

// Waits for condition on an event of its own: the records' callback sets it.
class Records {
public:
    Records() : m_changed(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~Records() { CloseHandle(m_changed); }
    // Runs inside the server's callback. The bytes are copied so that later counts do not depend
    // on the server's buffer; with hold, the record also stays held until LetGo.
    void Add(const BYTE* record, size_t size, bool hold)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.emplace_back(record, record + size);
        if (hold)
            m_holds.push_back(suite::CKelCommunicatorServer::HoldRecord());
        SetEvent(m_changed);
    }
    // The client's number is bytes 4 to 7 of a record, so records must be at least 8 bytes long.
    // It is copied out because those bytes need not be aligned.
    size_t Count(uint32_t client)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::count_if(m_records.begin(), m_records.end(), [&](const std::vector<BYTE>& r) {
            uint32_t id;
            std::memcpy(&id, &r[4], 4);
            return id == client;
        });
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records.size();
    }
    // Also true when nothing is held, so it proves something only after a record was added with
    // hold.
    bool HoldsAreReal()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::all_of(m_holds.begin(), m_holds.end(), [](const auto& h) { return h != nullptr; });
    }
    void LetGo()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holds.clear();
    }
    // Waits until condition holds, for at most timeoutMs.
    bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
    {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32.
        const DWORD start = GetTickCount();
        // The condition is called without the mutex, since Count takes it and a std::mutex must
        // not be locked twice by one thread.
        while (!condition()) {
            const DWORD waited = GetTickCount() - start;
            if (waited >= timeoutMs)
                return false;
            // Waits at most 100 ms at a time, because a condition may depend on the listener
            // count, which can change without this event being set.
            WaitForSingleObject(m_changed, std::min<DWORD>(timeoutMs - waited, 100));
        }
        return true;
    }

private:
    HANDLE m_changed;
    std::mutex m_mutex;
    std::vector<std::vector<BYTE>> m_records;
    std::vector<std::shared_ptr<void>> m_holds;
};

// The log folder of the test program, there while the object lives.
class LogFolder {
public:
    LogFolder() : m_folder(ProgramFolder() + L"Log") { CreateDirectoryW(m_folder, nullptr); }
    // Removes the folder with all its logs, so the next test starts with no old lines to match.
    ~LogFolder() { testsupport::RemoveTree(m_folder); }
    std::string Text() const
    {
        return testsupport::ReadFileText(CString(suite::LogFilePath(std::wstring(ProgramFolder()), 0).c_str()));
    }

private:
    CString m_folder;
};

} // namespace

TEST(PipeServerBounds, AMessageThatIsNotOneRecordIsRefusedWholeAndLoggedWithItsSize)
{
    // Declared first and so destroyed last: the folder is there until the server is gone.
    LogFolder log;
    const std::wstring pipe = UniquePipe(L"whole");
    constexpr size_t kSize = suite::kLibraryEventRecordSize;
    // The callback keeps a reference to records, so it must be declared before the server to
    // outlive it.
    Records records;
    suite::CKelCommunicatorServer server(
        pipe.c_str(), [&](const BYTE* r) { if (r) records.Add(r, kSize, false); }, kSize);
    ASSERT_TRUE(server.Run());
    // Exact multiples are included because a message of two or three records must be refused too,
    // not split up.
    const size_t sizes[] = {2 * kSize, 3 * kSize, kSize + 1, kSize - 1, 100000, 1};
    for (size_t size : sizes) {
        RunningProgram sized(Probe(L"sized " + pipe + L" " + std::to_wstring(size) + L" 1"));
        EXPECT_EQ(0u, sized.WaitForExit(30000)) << size;
    }
    // Sent last, so its delivery shows that the server still works after the refusals.
    RunningProgram whole(Probe(L"sized " + pipe + L" " + std::to_wstring(kSize) + L" 1"));
    EXPECT_EQ(0u, whole.WaitForExit(30000));
    ASSERT_TRUE(records.WaitUntil([&] { return records.Count() >= 1; }, 30000));
    server.StopServer();
    EXPECT_EQ(1u, records.Count()) << "only the one whole record is delivered";
    const std::string text = log.Text();
    for (size_t size : sizes)
        EXPECT_NE(std::string::npos, text.find("Pipe record refused: a message of " + std::to_string(size) + " bytes"))
            << size << "\n" << text;
}

TEST(PipeServerBounds, ClientsThatWriteNothingAreFewAndDroppedWhileTheWriterIsHeard)
{
    LogFolder log;
    const std::wstring pipe = UniquePipe(L"silent");
    Records records;
    suite::CKelCommunicatorServer server(
        pipe.c_str(), [&](const BYTE* r) { if (r) records.Add(r, suite::kRequestRecordSize, false); },
        suite::kRequestRecordSize);
    ASSERT_TRUE(server.Run());
    // Three first-record limits long, so the limit runs out while the flood is still going.
    const DWORD floodMs = suite::CKelCommunicatorServer::kFirstRecordTimeoutMs * 3;
    std::vector<std::unique_ptr<RunningProgram>> flood;
    for (int process = 0; process < 6; ++process)
        flood.push_back(std::make_unique<RunningProgram>(
            Probe(L"silent " + pipe + L" 200 " + std::to_wstring(floodMs))));
    // The flood is on: its connections come and go.
    size_t most = 0;
    // The condition also keeps the highest listener count seen; more than 4 shows that the flood
    // has reached the server.
    ASSERT_TRUE(records.WaitUntil([&] { return (most = std::max(most, server.ListenerCount())) > 4; }, 30000))
        << server.ListenerCount();
    RunningProgram writer(Probe(L"load " + pipe + L" 7 1250"));
    const bool allHeard = records.WaitUntil(
        [&] {
            most = std::max(most, server.ListenerCount());
            return records.Count(7) >= 1250;
        },
        120000);
    EXPECT_TRUE(allHeard) << records.Count(7) << " of the writer's 1250 records, listeners " << server.ListenerCount()
                          << "\n" << log.Text().substr(0, 3000);
    EXPECT_EQ(0u, writer.WaitForExit(30000));
    EXPECT_LE(most, 2 * suite::CKelCommunicatorServer::kMaxClients + 2) << "listeners at once";
    for (auto& process : flood)
        process->WaitForExit(floodMs + 30000);
    // Every silent client went; listeners wait for the next client.
    EXPECT_TRUE(records.WaitUntil(
        [&] { return server.ListenerCount() <= suite::CKelCommunicatorServer::kWaitingListeners; },
                                  10 * suite::CKelCommunicatorServer::kFirstRecordTimeoutMs))
        << server.ListenerCount();
    server.StopServer();
    const std::string text = log.Text();
    EXPECT_NE(std::string::npos, text.find("Pipe client dropped")) << text;
    // The bound takes whole minutes plus two: a flood of 90000 ms would allow 1 + 2 = 3 times the
    // refusals of one minute, with 2 more lines for each.
    size_t lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_LE(lines, static_cast<size_t>(suite::CKelCommunicatorServer::kRefusalsLoggedPerMinute + 2) *
                         (floodMs / 60000 + 2))
        << "refusals logged at a bounded rate\n" << text;
}

TEST(PipeServerBounds, AFullQueueStopsTheReadsOfItsOwnSenderOnly)
{
    const std::wstring pipe = UniquePipe(L"held");
    constexpr size_t kHeld = suite::CKelCommunicatorServer::kMaxHeldPerClient;
    Records records;
    suite::CKelCommunicatorServer server(
        pipe.c_str(),
        [&](const BYTE* r) {
            // Only records of client 1 are held; a null record leaves client at 0 and is not
            // added.
            uint32_t client = 0;
            if (r)
                std::memcpy(&client, r + 4, 4);
            if (r)
                records.Add(r, suite::kRequestRecordSize, client == 1);
        },
        suite::kRequestRecordSize);
    ASSERT_TRUE(server.Run());
    RunningProgram flooder(Probe(L"load " + pipe + L" 1 1000"));
    // The flooder must have reached its bound before the writer starts, or the test would not show
    // one stopped while the other is heard.
    ASSERT_TRUE(records.WaitUntil([&] { return records.Count(1) >= kHeld; }, 30000)) << records.Count(1);
    RunningProgram writer(Probe(L"load " + pipe + L" 2 300"));
    EXPECT_TRUE(records.WaitUntil([&] { return records.Count(2) >= 300; }, 60000)) << records.Count(2);
    EXPECT_EQ(0u, writer.WaitForExit(30000));
    // Checked after the wait for the writer's 300 records, which gave the flooder time to go past
    // the bound.
    EXPECT_EQ(kHeld, records.Count(1)) << "the held sender is not read past its bound";
    EXPECT_TRUE(records.HoldsAreReal());
    // Let go as a consumer does, one record at a time: the rest comes in.
    for (size_t got = records.Count(1); got < 1000; got = records.Count(1)) {
        // The count in got was taken before the holds are dropped, so a record that arrives at
        // once still counts as new. Each round must bring in at least one more record until all
        // 1000 are there.
        records.LetGo();
        ASSERT_TRUE(records.WaitUntil([&] { return records.Count(1) > got; }, 30000)) << got;
    }
    EXPECT_EQ(0u, flooder.WaitForExit(30000));
    records.LetGo();
}
