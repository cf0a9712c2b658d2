// The scheduled antivirus job without a window: the scan request it asks of
// the service, the scan's events fed to it as the listener feeds them, its
// end by 230 and by the scan's silence.
#include "schedscan/ScheduledAntivirusRun.h"
#include "schedscan/ThreatDatabaseClient.h"
#include "schedscan/tests/JobTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

using namespace schedscan;
using namespace testsupport;

namespace {

class Host : public jobtests::TestHost {
public:
    std::map<std::wstring, DWORD> dwords;
    std::wstring drives;
    DWORD ReadScheduleDword(const wchar_t* name) const override
    {
        const auto found = dwords.find(name);
        return found == dwords.end() ? 0 : found->second;
    }
    std::wstring ReadScheduleString(const wchar_t*) const override { return drives; }
    bool SendToServiceAwaitingAnswers(const std::vector<uint8_t>& request) override
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            requests.push_back(request);
        }
        SetEvent(sent);
        return true;
    }
    std::mutex lock;
    std::vector<std::vector<uint8_t>> requests;
    HANDLE sent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

std::vector<BYTE> Threat(int32_t code, int32_t id, int32_t action, const wchar_t* path, const wchar_t* second)
{
    suite::ThreatRecord event{};
    event.code = code;
    event.threatIdOrDword = id;
    event.action = action;
    event.registryRoot = static_cast<int64_t>(0xFFFFFFFF80000002ull);
    wcscpy(event.firstText, path);
    wcscpy(event.secondText, second);
    std::vector<BYTE> record(suite::kSchedulerEventRecordSize, 0);
    std::memcpy(record.data(), &event, sizeof(event));
    return record;
}

struct Job {
    ScratchFolder folder;
    CScanReports reports{std::wstring(folder.Path())};
    Host host;
    std::atomic<int> ended{0};
    CScheduledAntivirusRun run{host, reports, [this] { ++ended; }};
    int attempts = CKelDSrvWrapper::s_pingAttempts;
    Job()
    {
        CreateDirectoryW(folder / L"template", nullptr);
        CreateDirectoryW(folder / L"reports", nullptr);
        for (const std::wstring& name : {reports.TemplatePath(ReportKind::Antivirus), reports.EndTemplatePath()})
            WriteFileBytes(name.c_str(), {'<', 'x', '>'});
        // No database server here: the names are the fallback's, at once.
        CKelDSrvWrapper::s_pingAttempts = 1;
        CKelDSrvWrapper::s_pingPauseMs = 0;
    }
    ~Job()
    {
        CKelDSrvWrapper::s_pingAttempts = attempts;
        CKelDSrvWrapper::s_pingPauseMs = 2000;
    }
    std::string Report() { return ReadFileText(reports.ReportPath(ReportKind::Antivirus).c_str()); }
};

} // namespace

// A deep full scan with virus scan of the trimmed drives; a threat named in
// its event and one named by the database's fallback become rows; 230 ends
// the job once, and later events change nothing.
TEST(ScheduledAntivirusRun, TheScansEventsBecomeRowsUntilItsEnd)
{
    Job job;
    job.host.dwords = {{L"ScanOption", 1}, {L"DeepScan", 1}, {L"VirusScan", 1}};
    job.host.drives = L"  C:,D:, ";
    std::thread worker([&] { job.run.Run(60000); });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(job.host.sent, 20000));
    {
        std::lock_guard<std::mutex> hold(job.host.lock);
        ASSERT_EQ(1u, job.host.requests.size());
        const std::vector<uint8_t>& request = job.host.requests[0];
        ASSERT_EQ(suite::kRequestRecordSize, request.size());
        EXPECT_EQ(0x07, request[4]);
        EXPECT_EQ(0x20, request[5]);
        EXPECT_EQ(std::wstring(L"C:,D:,"), reinterpret_cast<const wchar_t*>(request.data() + 1051));
    }
    job.run.OnRecord(Threat(137, 0, 2, L"C:\\infected\\named.dll", L"Worm.Named<b>").data());
    job.run.OnRecord(Threat(136, 501, 1, L"C:\\infected\\vtr.exe", L"").data());
    job.run.OnRecord(Threat(suite::kAntivirusScanFinished, 0, 0, L"", L"").data());
    worker.join();
    EXPECT_EQ(1, job.ended.load());
    const std::string report = job.Report();
    EXPECT_NE(std::string::npos,
              report.find("<td>&nbsp;Worm.Named&lt;b&gt;</td><td>&nbsp;File</td><td>&nbsp;C:\\infected\\named.dll</td>"))
        << report;
    EXPECT_NE(std::string::npos, report.find("<td>&nbsp;Malware.Generic.512</td><td>&nbsp;File</td><td>&nbsp;C:\\infected\\vtr.exe</td>"))
        << report;
    job.run.OnRecord(Threat(136, 501, 1, L"C:\\late\\file.exe", L"").data());
    job.run.OnRecord(Threat(suite::kAntivirusScanFinished, 0, 0, L"", L"").data());
    EXPECT_EQ(report, job.Report());
    EXPECT_EQ(1, job.ended.load());
}

// A scan that sends nothing: after the silence the job ends, its report closed.
TEST(ScheduledAntivirusRun, AScanThatSendsNothingEndsAfterTheSilence)
{
    Job job;
    job.run.Run(300);
    EXPECT_EQ(1, job.ended.load());
    EXPECT_EQ("<x><x>", job.Report());
    EXPECT_FALSE(job.run.Running());
}
