// The scheduled registry job without a window: its request, the scanner's
// answers fed to it as the listener feeds them, its removals, its end by the
// scanner's record, by the scanner's silence and by the close.
#include "schedscan/ScheduledRegistryRun.h"
#include "schedscan/tests/JobTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <thread>

using namespace schedscan;
using namespace testsupport;

namespace {

// A host of the test's: the schedule's values it is given, every request kept.
class Host : public jobtests::TestHost {
public:
    DWORD ReadScheduleDword(const wchar_t* name) const override { return std::wstring(name) == L"RCScanType" ? 1 : 0; }
    std::wstring ReadScheduleString(const wchar_t*) const override { return L"0,"; }
    // A removal waits at the gate, once one is set; one of a key holding "Refused" is not delivered.
    bool SendToScanner(const void* payload, size_t size) override
    {
        const bool kept = Keep(payload, size);
        if (gate)
            WaitForSingleObject(gate, INFINITE);
        return kept && !wcsstr(static_cast<const suite::RCPipeRecord*>(payload)->key, L"Refused");
    }
    bool SendToScannerAwaitingAnswers(const void* payload, size_t size) override { return Keep(payload, size); }

    std::vector<suite::RCPipeRecord> Requests(int32_t code)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<suite::RCPipeRecord> kept;
        for (const suite::RCPipeRecord& request : m_requests)
            if (request.code == code)
                kept.push_back(request);
        return kept;
    }
    HANDLE sent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE gate = nullptr;

private:
    bool Keep(const void* payload, size_t size)
    {
        EXPECT_EQ(suite::kRequestRecordSize, size);
        EXPECT_EQ(EventPipeName(), suite::ReplyPipeOf(static_cast<const uint8_t*>(payload)));
        suite::RCPipeRecord request{};
        std::memcpy(&request, payload, sizeof(request));
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_requests.push_back(request);
        }
        SetEvent(sent);
        return true;
    }
    std::mutex m_lock;
    std::vector<suite::RCPipeRecord> m_requests;
};

suite::RCPipeRecord Entry(int category, const wchar_t* key)
{
    suite::RCPipeRecord entry{};
    entry.code = suite::kRegistryEntryFound;
    entry.categoryId = category;
    wcscpy(entry.key, key);
    return entry;
}

struct Job {
    ScratchFolder folder;
    CScanReports reports{std::wstring(folder.Path())};
    Host host;
    jobtests::TestLines status;
    std::atomic<int> ended{0};
    std::vector<bool> activity;
    HANDLE endedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CScheduledRegistryRun run{host, reports, status,
                              CScheduledRegistryRun::Events{[this](bool on) { activity.push_back(on); },
                                                            [this] {
                                                                ++ended;
                                                                SetEvent(endedEvent);
                                                            }}};
    Job()
    {
        CreateDirectoryW(folder / L"template", nullptr);
        CreateDirectoryW(folder / L"reports", nullptr);
        for (const wchar_t* name : {L"template\\rc_log.htm", L"template\\end_log.htm"})
            WriteFileBytes(folder / name, {'<', 'x', '>'});
    }
    std::string Report() { return ReadFileText(folder / L"reports\\rc_log.htm"); }
    // The label of the report's row for a key ("" without a row).
    std::string LabelOf(const std::string& key)
    {
        const std::string report = Report();
        const size_t row = report.find(key + "<");
        const size_t end = report.find("</td></tr>", row);
        if (row == std::string::npos || end == std::string::npos)
            return "";
        const size_t label = report.rfind("&nbsp;", end) + 6;
        return report.substr(label, end - label);
    }
    bool WaitForRequest(int32_t code, size_t count)
    {
        while (host.Requests(code).size() < count)
            if (WaitForSingleObject(host.sent, 10000) != WAIT_OBJECT_0)
                return false;
        return true;
    }
    // The job run on worker, with auto-fix, the removals held at the gate:
    // the entries of keys found, the first one's removal being sent (the
    // others queued behind it), and then the scan's end record.
    bool EndedWithRemovalsHeld(std::thread& worker, std::initializer_list<const wchar_t*> keys)
    {
        host.gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        worker = std::thread([this] { run.Run(true, 60000); });
        if (!WaitForRequest(suite::kStartRegistryScan, 1))
            return false;
        for (const wchar_t* key : keys)
            run.OnRecord(suite::kRegistryEntryFound, Entry(0, key));
        if (!WaitForRequest(suite::kFixRegistryEntry, 1))
            return false;
        run.OnRecord(suite::kRegistryScanFinished, suite::RCPipeRecord{});
        return true;
    }
};

} // namespace

// The scan of the chosen categories, entries reported, the chosen one's
// removal asked for, the end record ends the job once.
TEST(ScheduledRegistryRun, EntriesBecomeRowsAndTheChosenOnesRemovalsUntilTheEnd)
{
    Job job;
    std::thread worker([&] { job.run.Run(true, 60000); });
    ASSERT_TRUE(job.WaitForRequest(suite::kStartRegistryScan, 1));
    EXPECT_EQ(1, job.host.Requests(suite::kStartRegistryScan)[0].categoryMask[0]);
    suite::RCPipeRecord progress{};
    progress.categoryId = -1;
    progress.entryKind = 0;
    job.run.OnRecord(suite::kRegistryEntryFound, progress);
    job.run.OnRecord(suite::kRegistryEntryFound, Entry(0, L"HKEY_LOCAL_MACHINE\\Software\\VtrChosen"));
    job.run.OnRecord(suite::kRegistryEntryFound, Entry(3, L"HKEY_LOCAL_MACHINE\\Software\\VtrOther<b>"));
    job.run.OnRecord(suite::kRegistryEntryFound, Entry(18, L"C:\\temp\\VtrTemp.tmp"));
    ASSERT_TRUE(job.WaitForRequest(suite::kFixRegistryEntry, 1));
    job.run.OnRecord(suite::kRegistryScanFinished, suite::RCPipeRecord{});
    worker.join();
    EXPECT_EQ(1, job.ended.load());
    EXPECT_EQ((std::vector<bool>{true, false}), job.activity);
    const auto fixes = job.host.Requests(suite::kFixRegistryEntry);
    ASSERT_EQ(1u, fixes.size());
    EXPECT_EQ(std::wstring(L"HKEY_LOCAL_MACHINE\\Software\\VtrChosen"), fixes[0].key);
    EXPECT_EQ(L"Total invalid entries: 0, Current Scan: Windows Startup", job.status.Last());
    const std::string report = job.Report();
    EXPECT_NE(std::string::npos, report.find("VtrChosen"));
    EXPECT_NE(std::string::npos, report.find("VtrOther&lt;b&gt;"));
    // The row says removed only of the entry whose removal went out.
    EXPECT_EQ("IDS_DELETE_OPTION_EN", job.LabelOf("VtrChosen"));
    EXPECT_EQ("IDS_LOG_ONLY_SCAN", job.LabelOf("VtrOther&lt;b&gt;"));
    EXPECT_EQ(std::string::npos, report.find("VtrTemp"));
    // A late record of the scan, or a second end, changes nothing.
    job.run.OnRecord(suite::kRegistryEntryFound, Entry(0, L"HKEY_LOCAL_MACHINE\\Software\\VtrLate"));
    job.run.OnRecord(suite::kRegistryScanFinished, suite::RCPipeRecord{});
    EXPECT_EQ(report, job.Report());
    EXPECT_EQ(1, job.ended.load());
}

// A scanner that never answers: after the silence the job ends as failed and says so.
TEST(ScheduledRegistryRun, AScannerThatFallsSilentEndsTheJobAsFailed)
{
    Job job;
    job.run.Run(true, 300);
    EXPECT_EQ(1, job.ended.load());
    EXPECT_EQ(L"The scanner did not answer. The registry scan ended without a result.", job.status.Last());
    EXPECT_EQ("<x><x>", job.Report());
    EXPECT_FALSE(job.run.Running());
}

// The window closes while the scan runs: the wait ends at once, and entries
// that still come ask for no removal and are reported as not removed.
TEST(ScheduledRegistryRun, AfterTheCloseNoEntryAsksForARemoval)
{
    Job job;
    std::thread worker([&] { job.run.Run(true, 60000); });
    ASSERT_TRUE(job.WaitForRequest(suite::kStartRegistryScan, 1));
    job.run.Close();
    worker.join();
    job.run.OnRecord(suite::kRegistryEntryFound, Entry(0, L"HKEY_LOCAL_MACHINE\\Software\\VtrAfterClose"));
    // The entry's removal is settled as dropped before OnRecord returns: nothing can be sent later.
    EXPECT_EQ("Not removed: the scan was stopped before the removal request was sent", job.LabelOf("VtrAfterClose"));
    EXPECT_TRUE(job.host.Requests(suite::kFixRegistryEntry).empty());
}

// The scan has ended while its removals are still being sent: the job ends,
// and an entry's row says removed, only once its removal has gone out; a
// removal the scanner did not take says so.
TEST(ScheduledRegistryRun, TheJobEndsOnceItsRemovalsAreSent)
{
    Job job;
    std::thread worker;
    ASSERT_TRUE(job.EndedWithRemovalsHeld(worker, {L"HKEY_LOCAL_MACHINE\\Software\\VtrFirst",
                                                   L"HKEY_LOCAL_MACHINE\\Software\\VtrRefused",
                                                   L"HKEY_LOCAL_MACHINE\\Software\\VtrThird"}));
    // Nothing ends the job while its first removal is held at the gate.
    EXPECT_EQ(0, job.ended.load());
    EXPECT_EQ("<x>", job.Report());
    SetEvent(job.host.gate);
    worker.join();
    EXPECT_EQ(1, job.ended.load());
    EXPECT_EQ((std::vector<bool>{true, false}), job.activity);
    EXPECT_EQ(3u, job.host.Requests(suite::kFixRegistryEntry).size());
    EXPECT_EQ("IDS_DELETE_OPTION_EN", job.LabelOf("VtrFirst"));
    EXPECT_EQ("Not removed: the removal request did not reach the scanner", job.LabelOf("VtrRefused"));
    EXPECT_EQ("IDS_DELETE_OPTION_EN", job.LabelOf("VtrThird"));
    const std::string report = job.Report();
    EXPECT_EQ("<x>", report.substr(report.size() - 3)) << "the end part closes the report, after every row";
    CloseHandle(job.host.gate);
}

// The user's Stop or the window's close while the removals are still being
// sent: those not sent yet are dropped, and their rows say they were not
// removed; the job ends once the one being sent has gone out.
TEST(ScheduledRegistryRun, RemovalsDroppedByAStopOrTheCloseAreReportedAsNotRemoved)
{
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "stop");
        Job job;
        std::thread worker;
        ASSERT_TRUE(job.EndedWithRemovalsHeld(worker, {L"HKEY_LOCAL_MACHINE\\Software\\VtrSent",
                                                       L"HKEY_LOCAL_MACHINE\\Software\\VtrSecond",
                                                       L"HKEY_LOCAL_MACHINE\\Software\\VtrThird"}));
        if (close)
            job.run.Close();
        else
            job.run.Stop();
        const std::string dropped = "Not removed: the scan was stopped before the removal request was sent";
        EXPECT_EQ(dropped, job.LabelOf("VtrSecond"));
        EXPECT_EQ(dropped, job.LabelOf("VtrThird"));
        SetEvent(job.host.gate);
        worker.join();
        EXPECT_EQ(1, job.ended.load());
        EXPECT_EQ(1u, job.host.Requests(suite::kFixRegistryEntry).size());
        EXPECT_EQ("IDS_DELETE_OPTION_EN", job.LabelOf("VtrSent"));
        const std::string report = job.Report();
        EXPECT_EQ("<x>", report.substr(report.size() - 3));
        CloseHandle(job.host.gate);
    }
}
