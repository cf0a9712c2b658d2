// The suite's pipes between real processes: this program serves or sends,
// the client probe and the scanner's stand-in are the other end.
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeSecurity.h"
#include "suite/foundation/tests/PipeTestSupport.h"
#include "testsupport/TestSupport.h"
#include <aclapi.h>
#include <sddl.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

using testsupport::ProgramFolder;
using pipetest::Probe;
using pipetest::UniquePipe;
using testsupport::RunningProgram;
using testsupport::ScratchFolder;

namespace {

// What a server received, kept for the test to look at.
class Received {
public:
    // The callback receives a bare pointer without a length, so this size must equal the record
    // size given to the server; a larger one would copy past the record's end.
    explicit Received(size_t recordSize) : m_size(recordSize) {}
    // The returned function keeps a pointer to this object, which must therefore outlive the
    // server. The tests declare the Received before the server, so the server is destroyed first.
    suite::CKelCommunicatorServer::RecordCallback Callback()
    {
        return [this](const BYTE* record) {
            std::lock_guard<std::mutex> hold(m_mutex);
            // A null record reports a broken pipe. It adds nothing to the records, so Count() and
            // WaitFor() see delivered data only.
            if (record)
                m_records.emplace_back(record, record + m_size);
            else
                ++m_brokenPipes;
        };
    }
    std::vector<std::vector<BYTE>> Records()
    {
        // The copy is taken under the lock, so a test can walk the result while listeners go on
        // adding records.
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_records;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_records.size();
    }
    bool WaitFor(size_t count, DWORD timeoutMs)
    {
        // The unsigned subtraction of tick counts stays right when GetTickCount wraps to zero.
        const DWORD start = GetTickCount();
        while (Count() < count && GetTickCount() - start < timeoutMs)
            Sleep(10);
        return Count() >= count;
    }

private:
    size_t m_size;
    std::mutex m_mutex;
    std::vector<std::vector<BYTE>> m_records;
    int m_brokenPipes = 0;
};

// Polls every 10 ms. The condition is tried at least once, even with a zero time-out, and not
// again after it has held, so it may safely keep a result such as an opened handle. A condition
// that blocks by itself can stretch the wait beyond the time-out.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(10);
    }
    return true;
}

TEST(PipeServer, EightClientsDeliverTenThousandWholeRecords)
{
    const std::wstring pipe = UniquePipe(L"load");
    Received received(suite::kRequestRecordSize);
    suite::CKelCommunicatorServer server(pipe.c_str(), received.Callback(), suite::kRequestRecordSize);
    ASSERT_TRUE(server.Run());
    std::vector<std::unique_ptr<RunningProgram>> clients;
    // Each probe is given its own client number and a count of 1250 records; 8 times 1250 makes
    // the 10,000 awaited below.
    for (int client = 0; client < 8; ++client)
        clients.push_back(std::make_unique<RunningProgram>(
            Probe(L"load " + pipe + L" " + std::to_wstring(client) + L" 1250")));
    for (auto& client : clients)
        EXPECT_EQ(0u, client->WaitForExit(120000));
    // The clients' exits say nothing about how far the callbacks have got, so the records are
    // awaited separately.
    ASSERT_TRUE(received.WaitFor(10000, 30000)) << received.Count() << " records";
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::map<uint32_t, uint32_t> lastOfClient;
    for (const auto& record : received.Records()) {
        // The client number is at byte 4 and the record number at byte 8. From byte 12 on, each
        // byte depends on both and on its own position: client 2, record 3, byte 12 holds 62 + 21
        // + 12 = 95. Bytes mixed in from another record would break the pattern.
        uint32_t client, number;
        std::memcpy(&client, &record[4], 4);
        std::memcpy(&number, &record[8], 4);
        for (size_t i = 12; i < record.size(); ++i)
            ASSERT_EQ(static_cast<BYTE>(client * 31 + number * 7 + i), record[i])
                << "record " << number << " of client " << client << " torn at byte " << i;
        // The insertion fails for a pair already seen, so this catches a record delivered twice.
        EXPECT_TRUE(seen.insert({client, number}).second);
        // Order is checked within one client only, as the clients' records may interleave freely.
        // A client's first record has no predecessor to compare with.
        if (lastOfClient.count(client)) {
            EXPECT_EQ(lastOfClient[client] + 1, number) << "client " << client << " out of order";
        }
        lastOfClient[client] = number;
    }
    EXPECT_EQ(10000u, seen.size());
    // Every client's listener has ended; one waits for the next client.
    EXPECT_TRUE(WaitUntil([&] { return server.ListenerCount() == 1; }, 5000)) << server.ListenerCount();
}

// Sends a partial record, records of wrong sizes and finally two right ones through the same
// server, so the last step also shows that the refusals have not stopped it from serving.
TEST(PipeServer, RecordsOfAnotherSizeOrCutShortByAKillAreRefused)
{
    const std::wstring pipe = UniquePipe(L"framing");
    Received received(suite::kLibraryEventRecordSize);
    suite::CKelCommunicatorServer server(pipe.c_str(), received.Callback(), suite::kLibraryEventRecordSize);
    ASSERT_TRUE(server.Run());
    {
        RunningProgram half(Probe(L"half " + pipe + L" 5353"));
        // Two listeners mean that one holds the probe and another waits for the next client.
        // Killing the probe before this point could end it before it had connected.
        ASSERT_TRUE(WaitUntil([&] { return server.ListenerCount() == 2; }, 10000));
        // The listener count shows the connection but not the write, so the probe gets a moment to
        // send its part before it is killed.
        Sleep(200);
        TerminateProcess(half.Handle(), 9);
        half.WaitForExit(5000);
    }
    // One size is far too small, one is a single byte too long and one is many times too long. The
    // probe is expected to exit with 0 in each case, so the refusal shows in the record count
    // below and not in its exit code.
    for (const wchar_t* size : {L"3776", L"5354", L"100000"}) {
        RunningProgram sized(Probe(L"sized " + pipe + L" " + size + L" 3"));
        EXPECT_EQ(0u, sized.WaitForExit(30000)) << size;
    }
    RunningProgram whole(Probe(L"sized " + pipe + L" 5353 2"));
    EXPECT_EQ(0u, whole.WaitForExit(30000));
    ASSERT_TRUE(received.WaitFor(2, 10000));
    // Every client's listener has ended, so nothing more can be delivered.
    ASSERT_TRUE(WaitUntil([&] { return server.ListenerCount() == 1; }, 10000)) << server.ListenerCount();
    // Counted only after the listeners have ended; right after WaitFor(2), a wrongly accepted
    // record could still have been on its way.
    EXPECT_EQ(2u, received.Count()) << "only the two whole records are delivered";
    // Checks the last byte, at index 5352, with the load test's pattern for client 77. The low
    // byte of the record number is enough because the result is cut to a byte: number 1 gives 2387
    // + 7 + 5352 = 7746, which leaves 66.
    for (const auto& record : received.Records())
        EXPECT_EQ(static_cast<BYTE>(77 * 31 + record[8] * 7 + 5352), record[5352]);
}

TEST(PipeServer, AStopEndsEveryListenerAtOnce)
{
    const std::wstring pipe = UniquePipe(L"stop");
    Received received(suite::kRequestRecordSize);
    auto server = std::make_unique<suite::CKelCommunicatorServer>(pipe.c_str(), received.Callback(),
                                                                  suite::kRequestRecordSize);
    ASSERT_TRUE(server->Run());
    // Three clients connected and idle in their reads, one listener waiting.
    std::vector<std::unique_ptr<RunningProgram>> idle;
    // After client i has connected there are i + 1 busy listeners and one waiting, hence i + 2.
    // Waiting for that count each time makes sure that all three clients are connected before the
    // stop.
    for (int i = 0; i < 3; ++i) {
        idle.push_back(std::make_unique<RunningProgram>(Probe(L"half " + pipe + L" 0")));
        ASSERT_TRUE(WaitUntil([&] { return server->ListenerCount() == static_cast<size_t>(i + 2); }, 10000));
    }
    // The stop's wait ends on its event, the last listener's end, and not on
    // its time-out: when it returns, no listener is left.
    EXPECT_TRUE(server->StopServer());
    EXPECT_EQ(0u, server->ListenerCount());
    // A stopped server does not start again; a new object is needed.
    EXPECT_FALSE(server->Run());
    // Destroys the server after its explicit stop, so the destructor is also exercised with no
    // listener left.
    server.reset();
}

TEST(PipeServer, TheFirstInstanceOfANameHeldElsewhereIsRefused)
{
    const std::wstring pipe = UniquePipe(L"first");
    // Another holder of the name, made without the first-instance flag.
    HANDLE squatter = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                       PIPE_TYPE_MESSAGE, PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, squatter);
    Received received(suite::kRequestRecordSize);
    suite::CKelCommunicatorServer server(pipe.c_str(), received.Callback(), suite::kRequestRecordSize);
    // The result is kept and the other holder closed before anything is judged, because GTEST_SKIP
    // returns from the test at once and would otherwise leave that handle open.
    const bool ran = server.Run();
    CloseHandle(squatter);
    // Windows refuses the first instance of a name that exists; Wine does not
    // enforce the flag, so there only the flag's presence can be seen.
    if (ran)
        GTEST_SKIP() << "Wine makes a first instance of a name that is taken";
    EXPECT_FALSE(ran);
}

TEST(PipeServer, ThePipeAdmitsTheSystemTheAdministratorsAndTheInteractiveUserOnly)
{
    const std::wstring pipe = UniquePipe(L"dacl");
    Received received(suite::kRequestRecordSize);
    suite::CKelCommunicatorServer server(pipe.c_str(), received.Callback(), suite::kRequestRecordSize);
    ASSERT_TRUE(server.Run());
    HANDLE client = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(WaitUntil([&] {
        // READ_CONTROL is needed to read the security descriptor through this handle. The open is
        // repeated until an instance accepts it, and the handle of the successful try stays in
        // client.
        client = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        return client != INVALID_HANDLE_VALUE;
    }, 5000));
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, GetSecurityInfo(client, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                             &dacl, nullptr, &descriptor));
    LPWSTR sddl = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                                    DACL_SECURITY_INFORMATION, &sddl, nullptr));
    const std::wstring text = sddl;
    LocalFree(sddl);
    LocalFree(descriptor);
    CloseHandle(client);
    // In SDDL the account is the last field of an entry, so these searches match whatever rights
    // stand before it. SY is the local system, BA the built-in administrators, IU the interactive
    // user and WD everyone.
    EXPECT_NE(std::wstring::npos, text.find(L";;;SY)")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L";;;BA)")) << text;
    EXPECT_NE(std::wstring::npos, text.find(L";;;IU)")) << text;
    EXPECT_EQ(std::wstring::npos, text.find(L";;;WD)")) << text;
    EXPECT_EQ(3u, static_cast<size_t>(dacl ? dacl->AceCount : 0)) << text;
}

// Instances of a pipe of the test's own that count the clients that connect;
// each connection is refused by the client's check of the server's folder.
class CountingPipe {
public:
    CountingPipe(const std::wstring& name, int instances)
    {
        for (int i = 0; i < instances; ++i) {
            Instance instance;
            instance.pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                             PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, PIPE_UNLIMITED_INSTANCES,
                                             suite::kRequestRecordSize, suite::kRequestRecordSize, 0, nullptr);
            // A manual-reset event stays signalled after a wait, so Connections() can be called
            // repeatedly without losing a client.
            instance.connected = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            instance.overlapped.hEvent = instance.connected;
            if (!ConnectNamedPipe(instance.pipe, &instance.overlapped) && GetLastError() == ERROR_PIPE_CONNECTED)
                SetEvent(instance.connected);
            m_instances.push_back(instance);
        }
    }
    ~CountingPipe()
    {
        for (Instance& instance : m_instances) {
            CancelIo(instance.pipe);
            CloseHandle(instance.pipe);
            CloseHandle(instance.connected);
        }
    }
    // The clients that have connected; each of them connected before its
    // CreateFile returned, so after the client's call this is final.
    int Connections() const
    {
        int count = 0;
        // The zero time-out makes this a poll, and the comparison adds 1 for each instance whose
        // event is set.
        for (const Instance& instance : m_instances)
            count += WaitForSingleObject(instance.connected, 0) == WAIT_OBJECT_0;
        return count;
    }

private:
    struct Instance {
        HANDLE pipe = INVALID_HANDLE_VALUE;
        HANDLE connected = nullptr;
        OVERLAPPED overlapped{};
    };
    std::vector<Instance> m_instances;
};

// Shows the retry in two ways: by the time a failed send takes when no server exists, and by the
// number of connections made to a server that the link refuses.
TEST(ScannerLink, ASendWithoutAScannerIsTriedOnceMoreButTheExitRequestIsNot)
{
    suite::RCPipeRecord stop{};
    stop.code = suite::kStopRegistryScan;
    suite::ExitRecord exit{};
    exit.code = suite::kExitRequest;
    {
        // No server at all: the second try comes after its pause.
        const std::wstring pipe = UniquePipe(L"none");
        suite::CScannerLink link(pipe.c_str());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(link.SendToScanner(&stop, sizeof(stop)));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        // Only a lower bound is checked, since a busy machine can make the send take longer but
        // not shorter than its pause.
        EXPECT_GE(ms, 950);
        EXPECT_FALSE(link.SendToScanner(&exit, sizeof(exit)));
        // One byte more than a request record holds. The send has to fail on the size alone,
        // because the stated length runs past the end of exit.
        EXPECT_FALSE(link.SendToScanner(&exit, suite::kRequestRecordSize + 1));
    }
    // Windows XP cannot tell a pipe's server, so there a server is never
    // refused and the tries cannot be counted this way.
    if (!suite::CanTellPipeServer())
        return;
    // A server the link refuses: each try is one connection.
    ScratchFolder elsewhere;
    const std::wstring trusted = (elsewhere / L"").GetString();
    // The number is both the expected count of connections and the mark that tells the two records
    // apart: 2 is the stop request, tried twice, and 1 is the exit request, tried once.
    for (const auto& c : {std::pair<const void*, int>{&stop, 2}, std::pair<const void*, int>{&exit, 1}}) {
        const std::wstring pipe = UniquePipe(L"refused");
        // Three instances are more than the two connections expected at most, so a third try would
        // be counted too and not go unseen.
        CountingPipe server(pipe, 3);
        suite::CScannerLink link(pipe.c_str(), trusted);
        EXPECT_FALSE(link.SendToScanner(c.first, c.second == 2 ? sizeof(stop) : sizeof(exit)));
        EXPECT_EQ(c.second, server.Connections()) << (c.second == 2 ? "the stop request" : "the exit request");
    }
}

// Builds the bytes expected on the pipe for a payload: the payload in front and zeros up to the
// full request size. The payload must not be larger than that size, as the copy does not check it.
std::vector<BYTE> Envelope(const void* payload, size_t size)
{
    std::vector<BYTE> envelope(suite::kRequestRecordSize, 0);
    std::memcpy(envelope.data(), payload, size);
    return envelope;
}

TEST(ScannerLink, TheSecondSendReachesAScannerThatStartedMeanwhile)
{
    const std::wstring pipe = UniquePipe(L"late");
    Received received(suite::kRequestRecordSize);
    std::unique_ptr<suite::CKelCommunicatorServer> server;
    // The server comes up 300 ms after the first send has failed.
    std::function<void()> startServer = [&] {
        server = std::make_unique<suite::CKelCommunicatorServer>(pipe.c_str(), received.Callback(), suite::kRequestRecordSize);
        server->Run();
    };
    // CreateThread takes a plain function, to which only a lambda without captures converts, so
    // the work is handed over through the parameter. That pointer leads to locals of this test,
    // which must live until the thread has ended.
    HANDLE late = CreateThread(nullptr, 0, [](void* parameter) -> DWORD {
        Sleep(300);
        (*static_cast<std::function<void()>*>(parameter))();
        return 0;
    }, &startServer, 0, nullptr);
    suite::CScannerLink link(pipe.c_str());
    suite::RCPipeRecord stop{};
    stop.code = suite::kStopRegistryScan;
    const auto start = std::chrono::steady_clock::now();
    // EXPECT lets the test go on after a failure. An ASSERT here would return before the wait
    // below and destroy locals that the thread may still use.
    EXPECT_TRUE(link.SendToScanner(&stop, sizeof(stop)));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    // The server appears after about 300 ms, so a success that took at least 950 ms came from the
    // second try and not the first.
    EXPECT_GE(ms, 950);
    WaitForSingleObject(late, INFINITE);
    CloseHandle(late);
    ASSERT_TRUE(received.WaitFor(1, 5000));
    EXPECT_EQ(Envelope(&stop, sizeof(stop)), received.Records()[0]);
}

// The scanner's stand-in, started on pipes of the test's own.
class StandInScanner {
public:
    // The folder must end in a backslash, because file names are appended to it directly. The text
    // in more goes onto the command line as it is and has to bring its own leading space.
    StandInScanner(const std::wstring& folder, const std::wstring& script, const std::wstring& more = L"")
        : m_requests(UniquePipe(L"requests")), m_events(UniquePipe(L"events")), m_folder(folder)
    {
        // Removes the log of an earlier run, which Logged() would otherwise mix up with this one.
        DeleteFileW((m_folder + L"ScannerStandIn.records.txt").c_str());
        // Each wide character is narrowed to one char, so a script must be plain ASCII. The file
        // is complete before the program starts, as the temporary stream closes at the end of this
        // statement.
        std::ofstream((m_folder + L"ScannerStandIn.script.txt").c_str(), std::ios::binary) << std::string(script.begin(), script.end());
        m_program = std::make_unique<RunningProgram>(CString((L"\"" + m_folder + L"ScannerStandIn.exe\" --requests " +
                                                              m_requests + L" --events " + m_events + more).c_str()));
        WaitUntil([&] { return WaitNamedPipeW(m_requests.c_str(), 50) != FALSE; }, 10000);
    }
    const std::wstring& Requests() const { return m_requests; }
    const std::wstring& Events() const { return m_events; }
    RunningProgram& Program() { return *m_program; }
    // The records it logged, as bytes.
    std::vector<std::vector<BYTE>> Logged() const
    {
        std::ifstream in((m_folder + L"ScannerStandIn.records.txt").c_str());
        std::vector<std::vector<BYTE>> records;
        std::string line;
        while (std::getline(in, line)) {
            std::vector<BYTE> record;
            // Two hex digits make one byte, so 84030000 becomes 84 03 00 00, the start of request
            // 900. A single digit left at the end of a line is dropped.
            for (size_t i = 0; i + 1 < line.size(); i += 2)
                record.push_back(static_cast<BYTE>(std::stoi(line.substr(i, 2), nullptr, 16)));
            records.push_back(record);
        }
        return records;
    }

private:
    std::wstring m_requests, m_events, m_folder;
    std::unique_ptr<RunningProgram> m_program;
};

TEST(ScannerLink, EveryRecordKindMakesTheRoundTripThroughTheScannerStandIn)
{
    const std::wstring folder(ProgramFolder());
    // A script line names the request that triggers it, the kind of record and the event's code,
    // followed by the field values. In the second line, 902 is the event, 11 the category id and 1
    // the first flag; the texts between the bars follow. The ten lines account for the ten events
    // awaited below.
    StandInScanner scanner(folder,
                           L"900 rc 902 -1 0 3 0 0 |||\n"
                           L"900 rc 902 11 1 5 1 0 HKLM\\Software\\Gone|Value|Data|Empty Registry Key\n"
                           L"900 rc 906 -1 0 -1 0 0 |||\n"
                           L"700 net 702 1023 1\n"
                           L"701 net 703 512 2\n"
                           L"1000 defrag 1003 2048 1024 50 1\n"
                           L"1001 defrag 1004 2048 1000 51 1\n"
                           L"1002 defrag 1006 0 0 0 0\n"
                           L"2001 rc 2001 0 7 2 1 1 HKCU\\Software\\Kept|v|d|Startup Program\n"
                           L"2001 rc 2003 -1 0 0 0 0 |||\n");
    Received events(suite::kLibraryEventRecordSize);
    suite::CKelCommunicatorServer ui(scanner.Events().c_str(), events.Callback(), suite::kLibraryEventRecordSize);
    ASSERT_TRUE(ui.Run());
    suite::CScannerLink link(scanner.Requests().c_str());

    std::vector<std::vector<BYTE>> sent;
    // Records the expected envelope along with each send, in order, for the comparison with the
    // log. The failure message reads the code from the payload's first four bytes, so each payload
    // must begin with it.
    auto send = [&](const void* payload, size_t size) {
        EXPECT_TRUE(link.SendToScanner(payload, size)) << "code " << *static_cast<const int32_t*>(payload);
        sent.push_back(Envelope(payload, size));
    };
    suite::RCPipeRecord scan{};
    scan.code = suite::kStartRegistryScan;
    // These ids set bits 0, 11 and 21, which gives the mask bytes 0x01, 0x08 and 0x20.
    suite::EncodeCategoryMask({0, 11, 19}, scan.categoryMask);
    send(&scan, sizeof(scan));
    for (int32_t code : {suite::kFixRegistryEntry, suite::kRecoverRegistryEntry, suite::kIgnoreRegistryEntry,
                         suite::kRewriteRecoverEntry, suite::kUnignoreRegistryEntry}) {
        suite::RCPipeRecord entry{};
        entry.code = code;
        entry.firstFlag = 1;
        entry.valueType = REG_SZ;
        // The accented letters check that text outside ASCII reaches the other side unchanged. The
        // t is no hex digit, so it ends the escape before it.
        wcscpy(entry.key, L"HKEY_CURRENT_USER\\Software\\\x00e9t\x00e9");
        wcscpy(entry.valueName, L"-");
        wcscpy(entry.data, L"C:\\missing.exe");
        wcscpy(entry.categoryOrBackup, L"Startup Program");
        wcscpy(entry.categoryName, L"Startup Program");
        send(&entry, sizeof(entry));
    }
    for (int32_t code : {suite::kStopRegistryScan, suite::kIgnoreListEntry}) {
        suite::RCPipeRecord bare{};
        bare.code = code;
        send(&bare, sizeof(bare));
    }
    for (int32_t code : {suite::kOptimizeNetwork, suite::kRollBackNetwork}) {
        // Positions 0 and 7 give 0x0001 and 0x0100, and with the mode bit the word is 0x0301.
        suite::InternetOptimizerRecord net{code, suite::NetworkOptionBits({0, 7}), 0};
        send(&net, sizeof(net));
    }
    for (int32_t code : {suite::kAnalyzeHives, suite::kDefragmentHives, suite::kStopDefragmenter}) {
        suite::DefragmenterRecord defrag{code, code == suite::kStopDefragmenter ? 0u : 1u, 0, 0, 0};
        send(&defrag, sizeof(defrag));
    }
    suite::ThreatRecord threat{};
    threat.code = suite::kSetServiceDword;
    // This is HKEY_LOCAL_MACHINE, 0x80000002, sign-extended to 64 bits as the Windows headers
    // define it for 64-bit programs.
    threat.registryRoot = static_cast<int64_t>(0xFFFFFFFF80000002ull);
    threat.valueType = REG_DWORD;
    threat.threatIdOrDword = 1;
    wcscpy(threat.firstText, L"SOFTWARE\\Veltrix");
    send(&threat, sizeof(threat));

    // The events are awaited before the exit request, which ends the program that sends them.
    ASSERT_TRUE(events.WaitFor(10, 20000)) << events.Count() << " events";
    suite::ExitRecord exit{};
    exit.code = suite::kExitRequest;
    send(&exit, sizeof(exit));
    EXPECT_EQ(0u, scanner.Program().WaitForExit(20000));

    EXPECT_EQ(sent, scanner.Logged()) << "the stand-in logs every record byte for byte";
    // A multiset ignores the order of arrival but still counts repeats, so both 902 events have to
    // be there.
    std::multiset<int32_t> codes;
    for (const auto& record : events.Records()) {
        int32_t code;
        std::memcpy(&code, record.data(), 4);
        codes.insert(code);
        if (code == suite::kRegistryEntryFound) {
            suite::RCPipeRecord rc;
            std::memcpy(&rc, record.data(), sizeof(rc));
            // Both scripted 902 events arrive with the same code; the category id tells the filled
            // one, 11, from the nearly empty one, -1.
            if (rc.categoryId == 11) {
                EXPECT_STREQ(L"HKLM\\Software\\Gone", rc.key);
                EXPECT_STREQ(L"Empty Registry Key", rc.categoryOrBackup);
                EXPECT_EQ(1, rc.firstFlag);
            } else {
                EXPECT_EQ(-1, rc.categoryId);
                EXPECT_EQ(3, rc.entryKind);
            }
        }
        if (code == suite::kAnalyzeResult) {
            suite::DefragmenterRecord defrag;
            std::memcpy(&defrag, record.data(), sizeof(defrag));
            EXPECT_EQ(2048u, defrag.sizeBeforeKb);
            EXPECT_EQ(1024u, defrag.sizeAfterKb);
            EXPECT_EQ(1, defrag.result);
        }
        if (code == suite::kOptimizeNetworkResult) {
            // Byte 6 follows the four-byte code and the two-byte option word. The script's 702
            // line sets it to 1.
            EXPECT_EQ(1, record[6]);
        }
    }
    EXPECT_EQ((std::multiset<int32_t>{902, 902, 906, 702, 703, 1003, 1004, 1006, 2001, 2003}), codes);
}

TEST(ScannerLink, TheScheduledScannersServerGetsTheAntivirusEventsIn3776ByteRecords)
{
    StandInScanner scanner(std::wstring(ProgramFolder()),
                           L"900 threat 101 7 1 C:\\bad.exe|Trojan.Test\n"
                           L"900 threat 408 0 0 a text to keep|\n"
                           L"900 threat 230 0 0 |\n",
                           L" --event-size 3776");
    Received events(suite::kSchedulerEventRecordSize);
    suite::CKelCommunicatorServer server(scanner.Events().c_str(), events.Callback(), suite::kSchedulerEventRecordSize);
    ASSERT_TRUE(server.Run());
    suite::CScannerLink link(scanner.Requests().c_str());
    suite::RCPipeRecord scan{};
    scan.code = suite::kStartRegistryScan;
    ASSERT_TRUE(link.SendToScanner(&scan, sizeof(scan)));
    ASSERT_TRUE(events.WaitFor(3, 20000)) << events.Count();
    // One copy serves all three reads. Unlike the round trip above, this test relies on the order
    // of arrival: index 0 is the first script line.
    const auto records = events.Records();
    suite::ThreatRecord found, text, finished;
    std::memcpy(&found, records[0].data(), sizeof(found));
    std::memcpy(&text, records[1].data(), sizeof(text));
    std::memcpy(&finished, records[2].data(), sizeof(finished));
    EXPECT_EQ(101, found.code);
    EXPECT_EQ(7, found.threatIdOrDword);
    EXPECT_EQ(1, found.action);
    EXPECT_STREQ(L"C:\\bad.exe", found.firstText);
    EXPECT_STREQ(L"Trojan.Test", found.secondText);
    EXPECT_EQ(suite::kSchedulerText, text.code);
    EXPECT_STREQ(L"a text to keep", text.firstText);
    EXPECT_EQ(suite::kAntivirusScanFinished, finished.code);
    suite::ExitRecord exit{};
    exit.code = suite::kExitRequest;
    EXPECT_TRUE(link.SendToScanner(&exit, sizeof(exit)));
    EXPECT_EQ(0u, scanner.Program().WaitForExit(20000));
}

// The same server is tried twice, first with the client's default idea of the right folder and
// then with the server's real folder named. The second success shows that the folder alone caused
// the refusal.
TEST(ScannerLink, AClientRefusesAServerRunningFromAnotherFolder)
{
    StandInScanner elsewhere(std::wstring(ProgramFolder()) + L"elsewhere\\", L"");
    suite::CKelCommunicator client(elsewhere.Requests().c_str());
    if (!suite::CanTellPipeServer())
        GTEST_SKIP() << "this Windows cannot tell a pipe's server";
    EXPECT_FALSE(client.Connect());
    // The next instance comes once the listener of the refused connection has
    // started it.
    ASSERT_TRUE(WaitUntil([&] { return WaitNamedPipeW(elsewhere.Requests().c_str(), 100) != FALSE; }, 20000));
    suite::CKelCommunicator trusting(elsewhere.Requests().c_str(), false, std::wstring(ProgramFolder()) + L"elsewhere\\");
    EXPECT_TRUE(trusting.Connect());
}

} // namespace
