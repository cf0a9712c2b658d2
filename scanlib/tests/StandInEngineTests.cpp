// The scanner's stand-in serving the registry cleaner's requests with
// Hivecomb.dll, as the pages reach it: requests on its request pipe, the
// library's callback messages and the answers as event records on the UI pipe.
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Polls every 20 ms. The condition is tested before the clock, so it runs at least once even with
// a timeout of 0, and a slow condition can overrun the limit by its own duration.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        // The unsigned subtraction stays right when GetTickCount wraps to 0 between the two
        // readings.
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

std::wstring UniquePipe(const wchar_t* what)
{
    // The process id keeps test programs running side by side apart; `what` separates the two
    // pipes of one process.
    return std::wstring(L"\\\\.\\pipe\\VeltrixHivecomb-") + what + L"-" + std::to_wstring(GetCurrentProcessId());
}

// The event records the UI pipe received, in order.
class Events {
public:
    suite::CKelCommunicatorServer::RecordCallback Callback()
    {
        // The lambda holds a bare `this`, so the Events object must outlive the server that calls
        // it.
        return [this](const BYTE* record) {
            if (!record)
                return;
            suite::RCPipeRecord rc;
            std::memcpy(&rc, record, sizeof rc);
            std::lock_guard<std::mutex> hold(m_lock);
            m_records.push_back(rc);
        };
    }
    // Waits for a record of the code after the first `after` records.
    bool WaitFor(int32_t code, size_t& after, suite::RCPipeRecord* found = nullptr)
    {
        // The lock is taken anew for each poll and is free during the sleep, so the callback can
        // append between two looks.
        return WaitUntil([&] {
            std::lock_guard<std::mutex> hold(m_lock);
            for (size_t i = after; i < m_records.size(); ++i)
                if (m_records[i].code == code) {
                    if (found)
                        *found = m_records[i];
                    // `after` moves just past the match: a hit at index 4 leaves 5, and the next
                    // wait cannot take the same answer twice. Other records passed on the way are
                    // skipped for later waits too. On a timeout it stays unchanged.
                    after = i + 1;
                    return true;
                }
            return false;
        }, 60000);
    }
    std::vector<suite::RCPipeRecord> Since(size_t first)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Returns a copy, so the caller can loop without the lock. The clamp turns a start beyond
        // the end into an empty list.
        return {m_records.begin() + static_cast<long>(std::min(first, m_records.size())), m_records.end()};
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_records.size();
    }

private:
    // Guards m_records, which the server's callback fills while the test body polls.
    std::mutex m_lock;
    std::vector<suite::RCPipeRecord> m_records;
};

// Writes the value, or deletes it when the data is empty. Opening the machine's Run key with full
// access needs administrator rights.
void SetRunValue(const std::wstring& name, const std::wstring& data)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                                             nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &key, nullptr));
    if (data.empty())
        RegDeleteValueW(key, name.c_str());
    else
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       DWORD((data.size() + 1) * 2));
    RegCloseKey(key);
}

TEST(StandInEngine, ServesScanDeleteIgnoreAndListingThroughThePipes)
{
    const std::wstring requests = UniquePipe(L"requests"), eventPipe = UniquePipe(L"events");
    Events events;
    // Declared after `events`, so it is destroyed first and its callback never outlives the list
    // it fills.
    suite::CKelCommunicatorServer ui(eventPipe.c_str(), events.Callback(), suite::kLibraryEventRecordSize);
    ASSERT_TRUE(ui.Run());
    CreateDirectoryW(ProgramFolder() + L"Log", nullptr);
    CreateDirectoryW(ProgramFolder() + L"IgnoreData", nullptr);
    const std::wstring value = std::wstring(UniqueName(L"VtrStandInRun"));
    SetRunValue(value, L"C:\\nowhere\\VtrStandInRun.exe");
    RunningProgram scanner(CString((L"\"" + std::wstring(ProgramFolder()) + L"ScannerStandIn.exe\" --engine --requests " +
                                    requests + L" --events " + eventPipe).c_str()));
    // WaitNamedPipeW fails at once while the pipe does not exist yet, whatever its timeout, so the
    // outer loop does the waiting for the scanner to start.
    ASSERT_TRUE(WaitUntil([&] { return WaitNamedPipeW(requests.c_str(), 50) != FALSE; }, 10000));
    suite::CKelCommunicator link(requests.c_str());
    auto send = [&](const suite::RCPipeRecord& record) {
        // Requests travel in a larger fixed-size envelope; zeroing it leaves no stray bytes behind
        // the copied record.
        suite::ScannerRequestRecord envelope{};
        std::memcpy(&envelope, &record, sizeof record);
        EXPECT_TRUE(link.SendData(&envelope));
    };

    suite::RCPipeRecord scan{};
    scan.code = suite::kStartRegistryScan;
    suite::EncodeCategoryMask({0}, scan.categoryMask);
    size_t seen = 0;
    send(scan);
    ASSERT_TRUE(events.WaitFor(suite::kRegistryScanFinished, seen));
    suite::RCPipeRecord found{};
    bool progressBefore = false, progressAfter = false;
    // Reads from 0, not from `seen`, because the entries arrived before the finish record that
    // `seen` has already passed.
    for (const suite::RCPipeRecord& rc : events.Since(0)) {
        // One code carries both progress and entries: categoryId -1 marks progress, 0 here an
        // entry of the one category requested.
        progressBefore = progressBefore || (rc.code == suite::kRegistryEntryFound && rc.categoryId == -1 && rc.entryKind == 0);
        progressAfter = progressAfter || (rc.code == suite::kRegistryEntryFound && rc.categoryId == -1 && rc.entryKind == 20);
        if (rc.code == suite::kRegistryEntryFound && rc.categoryId == 0 && value == rc.valueName)
            found = rc;
    }
    EXPECT_TRUE(progressBefore && progressAfter);
    // Stops the test if the scan missed the value, since `found` would still be all zero and every
    // later request is built from it.
    ASSERT_EQ(value, std::wstring(found.valueName));
    EXPECT_EQ(std::wstring(L"Startup Program"), found.categoryOrBackup);
    EXPECT_EQ(std::wstring(L"C:\\nowhere\\VtrStandInRun.exe"), found.data);

    // Ignore it, see it listed, take it off again.
    suite::RCPipeRecord ignore = found;
    // Only the code changes; key, value name and data go back as the scan reported them.
    ignore.code = suite::kIgnoreRegistryEntry;
    send(ignore);
    suite::RCPipeRecord answer{};
    ASSERT_TRUE(events.WaitFor(suite::kIgnoreRegistryEntry, seen, &answer));
    EXPECT_EQ(1, answer.entryCount);
    suite::RCPipeRecord list{};
    list.code = suite::kIgnoreListEntry;
    // The wait below moves `seen` past the completion record, so the start is kept to read the
    // entries in between.
    const size_t listStart = seen;
    send(list);
    ASSERT_TRUE(events.WaitFor(suite::kIgnoreListComplete, seen));
    bool listed = false;
    for (const suite::RCPipeRecord& rc : events.Since(listStart))
        listed = listed || (rc.code == suite::kIgnoreListEntry && value == rc.valueName && rc.categoryId == 0);
    EXPECT_TRUE(listed);
    suite::RCPipeRecord unignore = found;
    unignore.code = suite::kUnignoreRegistryEntry;
    send(unignore);
    ASSERT_TRUE(events.WaitFor(suite::kUnignoreRegistryEntry, seen, &answer));
    EXPECT_EQ(1, answer.entryCount);

    // Delete it: confirmed, and gone from the registry.
    suite::RCPipeRecord fix = found;
    fix.code = suite::kFixRegistryEntry;
    send(fix);
    ASSERT_TRUE(events.WaitFor(suite::kFixRegistryEntry, seen, &answer));
    EXPECT_EQ(1, answer.entryCount);
    HKEY run;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                                           KEY_READ | KEY_WOW64_64KEY, &run));
    // With no buffers passed, the query only asks whether the value exists.
    EXPECT_NE(ERROR_SUCCESS, RegQueryValueExW(run, value.c_str(), nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(run);
    // A second delete of what is gone: refused, and said so.
    send(fix);
    // `seen` already lies behind the first delete's answer, so this one must be new.
    ASSERT_TRUE(events.WaitFor(suite::kFixRegistryEntry, seen, &answer));
    EXPECT_EQ(0, answer.entryCount);

    suite::ExitRecord exit{};
    exit.code = suite::kExitRequest;
    // The exit request is a different record type, so it is wrapped here instead of through
    // `send`. Its reply is read from the request pipe, not from the events.
    suite::ScannerRequestRecord envelope{};
    std::memcpy(&envelope, &exit, sizeof exit);
    link.SendData(&envelope);
    suite::ScannerRequestRecord reply{};
    EXPECT_TRUE(link.ReadData(&reply, 10000));
    EXPECT_EQ(0u, scanner.WaitForExit(20000));
    // Clears the value if the delete did not; an error for a value already gone is ignored.
    SetRunValue(value, L"");
}

} // namespace
