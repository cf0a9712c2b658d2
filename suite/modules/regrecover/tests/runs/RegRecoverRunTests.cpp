// The recover page's and the ignore list page's runs without a window, driven
// against the stand-in scanner on pipes of the test's own: with Hivecomb.dll
// confirming each request, with it speaking only the suite's own records
// (--parts-only: the runs then see the effects themselves), answering by a
// script (answers refused, missing or late), and with no scanner at all. The
// test's pump hands the records its event pipe received to the run, as the
// page's message pump does.
#include "suite/modules/regrecover/IgnoreListRun.h"
#include "suite/modules/regrecover/RecoverRun.h"
#include "foundation/backups/FilesFolder.h"
#include "foundation/backups/RecoverDatabase.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/foundation/PipeRecords.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace testsupport;
using namespace suite::regrecover;

namespace {

std::wstring Folder() { return std::wstring(ProgramFolder().GetString()); }

std::string Utf8(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The texts and counts a run gave its sink.
class Notes : public IRunProgressSink {
public:
    void ShowRunText(RunLine line, const CString& text) override
    {
        (line == RunLine::Status ? status : counts).push_back(std::wstring(text.GetString()));
    }
    size_t Mentioning(const wchar_t* words) const
    {
        return size_t(std::count_if(status.begin(), status.end(),
                                    [&](const std::wstring& s) { return s.find(words) != std::wstring::npos; }));
    }
    std::vector<std::wstring> status, counts;
};

// The stand-in scanner on pipes of its own: "--engine", "--engine --parts-only",
// or no mode (answers by the script beside it). The test is its pipe client
// and its event pipe's server.
class StandInScanner {
public:
    explicit StandInScanner(const std::wstring& mode, const std::string& script = "")
        : m_requests(PipeName(L"requests")), m_eventPipe(PipeName(L"events")),
          m_server(m_eventPipe.c_str(), [this](const BYTE* record) { Received(record); },
                   suite::kLibraryEventRecordSize)
    {
        if (mode.empty())
            WriteFileBytes((Folder() + L"ScannerStandIn.script.txt").c_str(),
                           std::vector<BYTE>(script.begin(), script.end()));
        m_server.Run();
        m_program = std::make_unique<RunningProgram>((L"\"" + Folder() + L"ScannerStandIn.exe\" " + mode +
                                                      L" --requests " + m_requests + L" --events " + m_eventPipe)
                                                         .c_str());
        for (int i = 0; i < 500 && !::WaitNamedPipeW(m_requests.c_str(), 20); ++i)
            ::Sleep(20);
        m_link = std::make_unique<suite::CKelCommunicator>(m_requests.c_str());
    }
    ~StandInScanner()
    {
        suite::RCPipeRecord exit{};
        exit.code = suite::kExitRequest;
        if (Send(exit)) {
            suite::ScannerRequestRecord reply{};
            m_link->ReadData(&reply, 10000);
        }
        m_program->WaitForExit(20000);
    }

    bool Send(const suite::RCPipeRecord& request)
    {
        suite::ScannerRequestRecord envelope{};
        std::memcpy(&envelope, &request, sizeof request);
        return m_link->SendData(&envelope);
    }

    // A run's links: the requests to this scanner, the records it sent handed
    // to deliver on the run's thread.
    ScannerRunLinks Links(std::function<bool(const BYTE*)> deliver, DWORD quietMs)
    {
        ScannerRunLinks links;
        links.send = [this](const suite::RCPipeRecord& request) { return Send(request); };
        links.pump = [this, deliver] {
            for (const std::vector<BYTE>& record : TakeNew())
                deliver(record.data());
        };
        links.quietMs = quietMs;
        return links;
    }

    // Sends the request and returns the records up to the first of code.
    std::vector<suite::RCPipeRecord> Ask(const suite::RCPipeRecord& request, int32_t code)
    {
        std::vector<suite::RCPipeRecord> got;
        EXPECT_TRUE(Send(request));
        const DWORD start = ::GetTickCount();
        while (::GetTickCount() - start < 120000) {
            for (const std::vector<BYTE>& bytes : TakeNew()) {
                suite::RCPipeRecord record;
                std::memcpy(&record, bytes.data(), sizeof record);
                got.push_back(record);
                if (record.code == code)
                    return got;
            }
            ::Sleep(20);
        }
        ADD_FAILURE() << "no record " << code << " came";
        return got;
    }

private:
    static std::wstring PipeName(const wchar_t* what)
    {
        static int made = 0;
        return L"\\\\.\\pipe\\VeltrixRecoverRun-" + std::wstring(what) + L"-" +
               std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
    }
    void Received(const BYTE* record)
    {
        if (!record)
            return;
        std::lock_guard<std::mutex> hold(m_lock);
        m_received.emplace_back(record, record + suite::kLibraryEventRecordSize);
    }
    std::vector<std::vector<BYTE>> TakeNew()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<std::vector<BYTE>> taken(m_received.begin() + long(m_taken), m_received.end());
        m_taken = m_received.size();
        return taken;
    }

    std::wstring m_requests, m_eventPipe;
    std::mutex m_lock;
    std::vector<std::vector<BYTE>> m_received;
    size_t m_taken = 0;
    suite::CKelCommunicatorServer m_server;
    std::unique_ptr<RunningProgram> m_program;
    std::unique_ptr<suite::CKelCommunicator> m_link;
};

// Links to a scanner that is not running.
ScannerRunLinks NoScannerLinks()
{
    auto link = std::make_shared<suite::CKelCommunicator>(L"\\\\.\\pipe\\VeltrixRecoverRun-nobody");
    ScannerRunLinks links;
    links.send = [link](const suite::RCPipeRecord& request) {
        suite::ScannerRequestRecord envelope{};
        std::memcpy(&envelope, &request, sizeof request);
        return link->SendData(&envelope);
    };
    links.pump = [] {};
    links.quietMs = 1000;
    return links;
}

// Links that count what they delivered and call after(n) once the n-th
// request of code was delivered.
ScannerRunLinks Counting(ScannerRunLinks links, int32_t code, int& delivered, std::function<void(int)> after)
{
    auto send = links.send;
    links.send = [send, code, &delivered, after](const suite::RCPipeRecord& request) {
        const bool sent = send(request);
        if (sent && request.code == code && ++delivered && after)
            after(delivered);
        return sent;
    };
    return links;
}

// A run of the test's over the scanner's links, the records the scanner sent
// handed to it by the pump (answers counts those it took); adjust may change
// the links first (count what they deliver, stop the run).
template <class Run>
struct DrivenRun {
    using Adjust = std::function<ScannerRunLinks(ScannerRunLinks, CStopToken& stop)>;
    DrivenRun(StandInScanner& scanner, DWORD quietMs, const Adjust& adjust = nullptr)
        : run(Adjusted(scanner.Links([this](const BYTE* record) { return Taken(record); }, quietMs), adjust), stop,
              notes)
    {
    }
    bool Taken(const BYTE* record)
    {
        const bool taken = run.OnScannerRecord(record);
        answers += taken;
        return taken;
    }
    ScannerRunLinks Adjusted(ScannerRunLinks links, const Adjust& adjust)
    {
        return adjust ? adjust(std::move(links), stop) : links;
    }

    CStopToken stop;
    Notes notes;
    int answers = 0;
    Run run;
};

// Startup entries of the machine's Run key that point nowhere, each found by
// a scan of category 0 and removed through a confirming scanner (each gets
// its record and backup in the recover list) or ignored through it.
class PlantedRunValues {
public:
    PlantedRunValues(const std::wstring& marker, int count)
    {
        HKEY run = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, nullptr, 0,
                                                   KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &run, nullptr));
        for (int i = 0; i < count; ++i) {
            m_names.push_back(marker + std::to_wstring(i));
            const std::wstring data = L"C:\\nowhere\\" + m_names.back() + L".exe";
            EXPECT_EQ(ERROR_SUCCESS, ::RegSetValueExW(run, m_names.back().c_str(), 0, REG_SZ,
                                                      reinterpret_cast<const BYTE*>(data.c_str()),
                                                      DWORD((data.size() + 1) * 2)));
        }
        ::RegCloseKey(run);
    }
    ~PlantedRunValues()
    {
        HKEY run = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &run) != ERROR_SUCCESS)
            return;
        for (const std::wstring& name : m_names)
            ::RegDeleteValueW(run, name.c_str());
        ::RegCloseKey(run);
    }
    // Scans and asks for code (903 remove, 905 ignore) for each planted value found.
    void Hand(int32_t code)
    {
        StandInScanner scanner(L"--engine");
        suite::RCPipeRecord scan{};
        scan.code = suite::kStartRegistryScan;
        suite::EncodeCategoryMask({0}, scan.categoryMask);
        std::vector<bool> handed(m_names.size());
        for (suite::RCPipeRecord found : scanner.Ask(scan, suite::kRegistryScanFinished)) {
            const int index = found.code == suite::kRegistryEntryFound ? Index(found.valueName) : -1;
            if (index < 0 || handed[size_t(index)])
                continue;
            found.code = code;
            const std::vector<suite::RCPipeRecord> answer = scanner.Ask(found, code);
            ASSERT_FALSE(answer.empty());
            EXPECT_EQ(1, answer.back().entryCount) << Utf8(found.valueName);
            handed[size_t(index)] = true;
        }
        ASSERT_EQ(m_names.size(), size_t(std::count(handed.begin(), handed.end(), true)))
            << "the scan finds every planted value";
    }
    // Which planted value the value name is, or -1.
    int Index(const std::wstring& valueName) const
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            if (::lstrcmpiW(valueName.c_str(), m_names[i].c_str()) == 0)
                return int(i);
        return -1;
    }
    bool There(size_t i) const
    {
        HKEY run = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRun, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &run) != ERROR_SUCCESS)
            return false;
        const bool there = ::RegQueryValueExW(run, m_names[i].c_str(), nullptr, nullptr, nullptr, nullptr) ==
                           ERROR_SUCCESS;
        ::RegCloseKey(run);
        return there;
    }

private:
    static constexpr const wchar_t* kRun = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    std::vector<std::wstring> m_names;
};

// The recover list as the page reads it, shown by category in file order.
struct ReadList {
    std::vector<CRecoverRecord> records;
    std::vector<std::vector<size_t>> shown;

    ReadList()
    {
        EXPECT_TRUE(CRecoverDatabase::Read(CRecoverDatabase::NewDatabasePath(), CRecoverDatabase::Format::New6Lines,
                                           records));
        std::vector<int> categories;
        for (size_t i = 0; i < records.size(); ++i) {
            const auto at = std::find(categories.begin(), categories.end(), records[i].category);
            if (at == categories.end()) {
                categories.push_back(records[i].category);
                shown.emplace_back();
            }
            shown[size_t(std::find(categories.begin(), categories.end(), records[i].category) - categories.begin())]
                .push_back(i);
        }
    }
};

std::wstring ListText()
{
    const std::string bytes = ReadFileText(CRecoverDatabase::NewDatabasePath().GetString());
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
}

void WriteList(const std::wstring& text)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    WriteFileBytes(CRecoverDatabase::NewDatabasePath().GetString(),
                   std::vector<BYTE>(bytes, bytes + text.size() * 2));
}

class RecoverRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::SetFilesFolder(Folder().c_str());
        ::DeleteFileW(CRecoverDatabase::NewDatabasePath());
    }
};

class RecoverRunsBothScanners : public RecoverRuns, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Scanners, RecoverRunsBothScanners, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PartsOnly" : "Confirming";
                         });

std::wstring ModeOf(bool partsOnly) { return partsOnly ? L"--engine --parts-only" : L"--engine"; }

// Two removed values, one of them restored: it is back in the registry and its
// record has left the list, which the scanner rewrote from the other.
TEST_P(RecoverRunsBothScanners, RestoresTheChosenEntryAndTheListKeepsTheOther)
{
    PlantedRunValues planted(GetParam() ? L"VtrRunRecoverP" : L"VtrRunRecoverC", 2);
    planted.Hand(suite::kFixRegistryEntry);
    ASSERT_FALSE(planted.There(0));
    ASSERT_FALSE(planted.There(1));
    ReadList list;
    std::vector<size_t> chosen;
    for (size_t i = 0; i < list.records.size(); ++i)
        if (planted.Index(std::wstring(list.records[i].value.GetString())) == 0)
            chosen.push_back(i);
    ASSERT_EQ(1u, chosen.size());

    StandInScanner scanner(ModeOf(GetParam()));
    DrivenRun<CRecoverRun> driven(scanner, ScannerRunLinks::kPageQuietMs);
    const RecoverRunOutcome outcome = driven.run.Restore({list.records, list.shown, chosen});

    EXPECT_EQ(chosen, outcome.left);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(planted.There(0)) << "restored";
    EXPECT_FALSE(planted.There(1)) << "not chosen";
    // A confirming scanner's answer may come after the run saw the effect it
    // confirms and ended, so how many it took is not told here (answers
    // without effects are OnlyTheConfirmedRecordLeavesAndALateAnswerChangesNothing's).
    if (GetParam())
        EXPECT_EQ(0, driven.answers) << "a scanner of the suite's records confirms nothing";
    const std::wstring text = ListText();
    EXPECT_EQ(std::wstring::npos, text.find(GetParam() ? L"VtrRunRecoverP0" : L"VtrRunRecoverC0"));
    EXPECT_NE(std::wstring::npos, text.find(GetParam() ? L"VtrRunRecoverP1" : L"VtrRunRecoverC1"));
    EXPECT_EQ(std::vector<std::wstring>{L"1"}, driven.notes.counts);
}

// Records whose entries are nowhere in the registry (so no effect can show),
// answered by a script: confirmed, refused, and never answered.
const std::wstring kScriptedList = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunGoneA\n-\n-\n11\n0\n-\n"
                                   L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunGoneB\n-\n-\n11\n0\n-\n"
                                   L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunGoneC\n-\n-\n11\n0\n-";
const std::string kRecoverScript = "904 rc 904 0 1 0 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunGoneA|-|-|-\n"
                                   "904 rc 904 0 0 0 0 0 HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunGoneB|-|-|-\n";

// Only the confirmed record leaves; the refused and the unanswered stay in
// the list (the scripted scanner appends nothing: the rewrite keeps them from
// the list set aside). An answer after the run changes nothing.
TEST_F(RecoverRuns, OnlyTheConfirmedRecordLeavesAndALateAnswerChangesNothing)
{
    WriteList(kScriptedList);
    ReadList list;
    ASSERT_EQ(3u, list.records.size());
    StandInScanner scanner(L"", kRecoverScript);
    DrivenRun<CRecoverRun> driven(scanner, 2000);
    const RecoverRunOutcome outcome = driven.run.Restore({list.records, list.shown, {0, 1, 2}});
    EXPECT_EQ(std::vector<size_t>{0}, outcome.left);
    const std::wstring text = ListText();
    EXPECT_EQ(std::wstring::npos, text.find(L"VtrRunGoneA"));
    EXPECT_NE(std::wstring::npos, text.find(L"VtrRunGoneB"));
    EXPECT_NE(std::wstring::npos, text.find(L"VtrRunGoneC"));

    suite::RCPipeRecord late{};
    late.code = suite::kRecoverRegistryEntry;
    late.entryCount = 1;
    wcscpy(late.key, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunGoneC");
    wcscpy(late.valueName, L"-");
    wcscpy(late.data, L"-");
    wcscpy(late.categoryOrBackup, L"-");
    EXPECT_FALSE(driven.run.OnScannerRecord(reinterpret_cast<const BYTE*>(&late)));
    EXPECT_EQ(text, ListText());
}

// A stop after the first request: no further request goes out, and with no
// answer seen yet nothing leaves the list. A stop while the run waits for
// answers that never come ends the wait (the quiet bound is far off).
TEST_F(RecoverRuns, AStopEndsTheRequestsAndTheWait)
{
    WriteList(kScriptedList);
    const std::wstring before = ListText();
    ReadList list;
    {
        StandInScanner scanner(L"", "");
        int delivered = 0;
        DrivenRun<CRecoverRun> driven(scanner, 600000, [&](ScannerRunLinks links, CStopToken& stop) {
            return Counting(links, suite::kRecoverRegistryEntry, delivered, [&stop](int) { stop.Request(); });
        });
        const RecoverRunOutcome outcome = driven.run.Restore({list.records, list.shown, {0, 1, 2}});
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(1, delivered);
        EXPECT_TRUE(outcome.left.empty());
        EXPECT_EQ(before, ListText());
    }
    {
        StandInScanner scanner(L"", "");
        int delivered = 0, pumped = 0;
        DrivenRun<CRecoverRun> driven(scanner, 600000, [&](ScannerRunLinks links, CStopToken& stop) {
            links = Counting(links, suite::kRecoverRegistryEntry, delivered, nullptr);
            links.pump = [&delivered, &pumped, &stop] {
                if (delivered == 3 && ++pumped == 5)
                    stop.Request();
            };
            return links;
        });
        const RecoverRunOutcome outcome = driven.run.Restore({list.records, list.shown, {0, 1, 2}});
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(3, delivered);
        EXPECT_TRUE(outcome.left.empty());
        EXPECT_EQ(before, ListText());
    }
}

// No scanner to take the requests: each is noted as not delivered, nothing
// leaves the list. A discard needs no scanner for its records to leave when
// nothing stays, and refuses a backup outside the Backup folder.
TEST_F(RecoverRuns, WithoutAScannerNothingIsRestored)
{
    WriteList(kScriptedList);
    const std::wstring before = ListText();
    ReadList list;
    CStopToken stop;
    Notes notes;
    CRecoverRun run(NoScannerLinks(), stop, notes);
    const RecoverRunOutcome outcome = run.Restore({list.records, list.shown, {0, 1, 2}});
    EXPECT_TRUE(outcome.left.empty());
    EXPECT_EQ(3u, notes.Mentioning(L"Recover request not delivered"));
    EXPECT_EQ(before, ListText());

    const std::wstring outside = Folder() + L"VtrRunOutside.reg";
    WriteFileBytes(outside.c_str(), {'x'});
    WriteList(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunGoneA\n-\n-\n11\n0\n-\n"
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunOut\n-\n-\n11\n0\n" + outside);
    ReadList two;
    const RecoverRunOutcome discarded = run.Discard({two.records, two.shown, {0}});
    EXPECT_EQ(std::vector<size_t>{0}, discarded.left);
    const RecoverRunOutcome refused = run.Discard({two.records, two.shown, {1}});
    EXPECT_TRUE(refused.left.empty());
    EXPECT_EQ(1u, notes.Mentioning(L"Discard refused"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(outside.c_str()));
}

// The ignore list run.
std::vector<IgnoredEntry> Listed(StandInScanner& scanner, const PlantedRunValues& planted)
{
    suite::RCPipeRecord listing{};
    listing.code = suite::kIgnoreListEntry;
    std::vector<IgnoredEntry> entries(2);
    int found = 0;
    for (const suite::RCPipeRecord& record : scanner.Ask(listing, suite::kIgnoreListComplete)) {
        const int index = record.code == suite::kIgnoreListEntry ? planted.Index(record.valueName) : -1;
        if (index < 0)
            continue;
        entries[size_t(index)] = {record.key, record.valueName, record.data, record.categoryOrBackup,
                                  BYTE(record.firstFlag >= 1), BYTE(record.secondFlag >= 1)};
        ++found;
    }
    if (found != 2)
        entries.clear();
    return entries;
}

class IgnoreRunsBothScanners : public ::testing::TestWithParam<bool> {
protected:
    // The engine keeps its ignore lists in IgnoreData below the product key's
    // AppFolder: the test's own key names this folder, and the settings
    // beside the stand-in name that key.
    void SetUp() override
    {
        const std::wstring key(OwnKeyPath().GetString()), folder = Folder();
        for (const wchar_t* made : {L"setting", L"IgnoreData", L"Log"})
            ::CreateDirectoryW((folder + made).c_str(), nullptr);
        ::WritePrivateProfileStringW(L"Settings", L"PRODUCT_REG", key.c_str(),
                                     (folder + L"setting\\CurrentSettings.ini").c_str());
        HKEY product = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                                   KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &product, nullptr));
        ::RegSetValueExW(product, L"AppFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                         DWORD((folder.size() + 1) * 2));
        ::RegCloseKey(product);
    }
};

INSTANTIATE_TEST_SUITE_P(Scanners, IgnoreRunsBothScanners, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PartsOnly" : "Confirming";
                         });

// Two ignored values, one taken off: the listing no longer holds it.
TEST_P(IgnoreRunsBothScanners, TakesTheChosenEntryOffTheIgnoreList)
{
    PlantedRunValues planted(GetParam() ? L"VtrRunIgnoreP" : L"VtrRunIgnoreC", 2);
    planted.Hand(suite::kIgnoreRegistryEntry);
    StandInScanner scanner(ModeOf(GetParam()));
    std::vector<IgnoredEntry> listed = Listed(scanner, planted);
    ASSERT_EQ(2u, listed.size()) << "both values are on the ignore list";
    DrivenRun<CIgnoreListRun> driven(scanner, ScannerRunLinks::kPageQuietMs);
    const IgnoreRunOutcome outcome = driven.run.TakeOff({listed[0]});
    EXPECT_EQ(std::vector<size_t>{0}, outcome.takenOff);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(std::vector<std::wstring>{L"1"}, driven.notes.counts);

    suite::RCPipeRecord listing{};
    listing.code = suite::kIgnoreListEntry;
    bool first = false, second = false;
    for (const suite::RCPipeRecord& record : scanner.Ask(listing, suite::kIgnoreListComplete)) {
        first = first || (record.code == suite::kIgnoreListEntry && planted.Index(record.valueName) == 0);
        second = second || (record.code == suite::kIgnoreListEntry && planted.Index(record.valueName) == 1);
    }
    EXPECT_FALSE(first) << "taken off";
    EXPECT_TRUE(second) << "still ignored";
    driven.run.TakeOff({listed[1]});
}

IgnoredEntry Scripted(const wchar_t* name)
{
    return {CString(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\") + name, L"-", L"-", L"Empty Registry Key", 0, 1};
}

// Confirmed, refused and never answered (the scripted scanner sends no
// listing, so no effect shows): only the confirmed one counts. A stop after
// the first request sends no more.
TEST(IgnoreRuns, OnlyConfirmedEntriesCountAndAStopSendsNoMore)
{
    const std::string script = "2002 rc 2002 0 1 0 0 1 HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunIgnA|-|-|Empty Registry Key\n"
                               "2002 rc 2002 0 0 0 0 1 HKEY_LOCAL_MACHINE\\SOFTWARE\\VtrRunIgnB|-|-|Empty Registry Key\n";
    const std::vector<IgnoredEntry> entries{Scripted(L"VtrRunIgnA"), Scripted(L"VtrRunIgnB"), Scripted(L"VtrRunIgnC")};
    {
        StandInScanner scanner(L"", script);
        DrivenRun<CIgnoreListRun> driven(scanner, 2000);
        const IgnoreRunOutcome outcome = driven.run.TakeOff(entries);
        EXPECT_EQ(std::vector<size_t>{0}, outcome.takenOff);
        EXPECT_FALSE(outcome.stopped);
    }
    {
        StandInScanner scanner(L"", script);
        int delivered = 0;
        DrivenRun<CIgnoreListRun> driven(scanner, 600000, [&](ScannerRunLinks links, CStopToken& stop) {
            return Counting(links, suite::kUnignoreRegistryEntry, delivered, [&stop](int) { stop.Request(); });
        });
        const IgnoreRunOutcome outcome = driven.run.TakeOff(entries);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(1, delivered);
    }
}

TEST(IgnoreRuns, WithoutAScannerNothingIsTakenOff)
{
    CStopToken stop;
    Notes notes;
    CIgnoreListRun run(NoScannerLinks(), stop, notes);
    const IgnoreRunOutcome outcome = run.TakeOff({Scripted(L"VtrRunIgnA"), Scripted(L"VtrRunIgnB")});
    EXPECT_TRUE(outcome.takenOff.empty());
    EXPECT_EQ(2u, notes.Mentioning(L"not delivered"));
}

} // namespace
