// The delete and ignore runs without a window, against the stand-in scanner
// in engine mode with the real Hivecomb.dll: the test plants broken startup
// entries, has the scanner scan them (through the scan session), and runs
// over what it found. The stand-in either confirms each request or, with
// --parts-only, confirms none: the run then judges by the effect it sees.
#include "suite/modules/regcleaner/RegistryEntriesRun.h"
#include "suite/foundation/KelCommunicator.h"
#include "suite/foundation/KelCommunicatorServer.h"
#include "suite/modules/regcleaner/RegistryCategories.h"
#include "suite/modules/regcleaner/RegistryScanSession.h"
#include "suite/modules/regcleaner/ScannerRecordText.h"
#include "suite/modules/regcleaner/tests/KeptStatusLines.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace suite::regcleaner;

const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kLanguageMark[] = L"<text of ";

std::wstring Folder() { return std::wstring(testsupport::ProgramFolder().GetString()); }

// A value of the machine's Run key whose program is not there.
struct Planted {
    std::wstring value, data;

    void Plant() const
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0,
                                                   KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr));
        ::RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                         static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    bool Exists() const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
            return false;
        const bool there = ::RegQueryValueExW(key, value.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        ::RegCloseKey(key);
        return there;
    }
    void Remove() const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
            ::RegDeleteValueW(key, value.c_str());
            ::RegCloseKey(key);
        }
    }
    RegistryEntry Entry() const
    {
        RegistryEntry entry;
        entry.category = CategoryOf(0)->name;
        entry.key = std::wstring(L"HKEY_LOCAL_MACHINE\\") + kRunKey;
        entry.value = value;
        entry.data = data;
        return entry;
    }
};

std::vector<Planted> PlantSome(int count)
{
    const std::wstring tag = std::wstring(testsupport::UniqueName(L"VtrRun").GetString());
    std::vector<Planted> planted;
    for (int i = 0; i < count; ++i)
        planted.push_back({tag + std::to_wstring(i), L"C:\\nowhere\\" + tag + L"\\program" + std::to_wstring(i) + L".exe"});
    return planted;
}

// The language's texts, each its key marked: the run's texts name their keys.
std::wstring MarkedText(const wchar_t* key) { return kLanguageMark + std::wstring(key) + L">"; }

// The stand-in scanner with the test on its event pipe: the scan's records
// are kept, everything else goes to the run under way.
class EngineScanner {
public:
    explicit EngineScanner(bool partsOnly)
    {
        m_events = std::make_unique<suite::CKelCommunicatorServer>(
            suite::kScannerEventPipe, [this](const BYTE* record) { OnEvent(record); },
            static_cast<int>(suite::kLibraryEventRecordSize));
        m_listening = m_events->Run();
        ::DeleteFileW((Folder() + L"ScannerStandIn.records.txt").c_str());
        m_program = std::make_unique<testsupport::RunningProgram>(
            (L"\"" + Folder() + L"ScannerStandIn.exe\" --engine" + (partsOnly ? L" --parts-only" : L"")).c_str());
        for (int attempt = 0; attempt < 200 && !::WaitNamedPipeW(suite::kScannerRequestPipe, 50); ++attempt)
            ::Sleep(50);
    }
    bool Ready() const { return m_listening && m_program->Started() && m_program->IsRunning(); }
    void End() { m_program.reset(); }

    bool Send(const suite::RCPipeRecord& request) { return m_link.SendToScanner(&request, sizeof request); }
    void SetRun(CRegistryEntriesRun* run)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_run = run;
    }

    // Scans the startup category; the entries found among those planted.
    std::vector<RegistryEntry> Scan(const std::vector<Planted>& planted)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_found.clear();
            m_scanEnded = false;
        }
        CRegistryScanSession session([this](const suite::RCPipeRecord& request) { return Send(request); });
        uint8_t mask[3] = {};
        suite::EncodeCategoryMask({0}, mask);
        CRegistryScanSession::Start started{};
        EXPECT_TRUE(session.BeginScan(mask, [&](CRegistryScanSession::Start how) { started = how; }));
        session.Join();
        EXPECT_EQ(CRegistryScanSession::Start::Sent, started);
        std::unique_lock<std::mutex> hold(m_lock);
        EXPECT_TRUE(m_changed.wait_for(hold, std::chrono::minutes(3), [&] { return m_scanEnded; })) << "no end of the scan";
        std::vector<RegistryEntry> found;
        for (const RegistryEntry& entry : m_found)
            for (const Planted& p : planted)
                if (entry.value == p.value)
                    found.push_back(entry);
        return found;
    }

    // The codes of the requests the stand-in took, once it has taken every
    // request sent so far (a last request of no meaning shows it).
    std::vector<int32_t> RequestCodes()
    {
        suite::RCPipeRecord marker{};
        marker.code = kMarkerCode;
        Send(marker);
        std::vector<int32_t> codes;
        for (int attempt = 0; attempt < 600; ++attempt) {
            codes.clear();
            std::istringstream lines(testsupport::ReadFileText((Folder() + L"ScannerStandIn.records.txt").c_str()));
            std::string line;
            while (std::getline(lines, line))
                if (line.size() >= 8)
                    codes.push_back(static_cast<int32_t>(std::stoul(line.substr(6, 2) + line.substr(4, 2) +
                                                                     line.substr(2, 2) + line.substr(0, 2), nullptr, 16)));
            if (!codes.empty() && codes.back() == kMarkerCode) {
                codes.pop_back();
                return codes;
            }
            ::Sleep(50);
        }
        ADD_FAILURE() << "the stand-in did not take the last request";
        return codes;
    }

private:
    static constexpr int32_t kMarkerCode = 4242;

    void OnEvent(const BYTE* bytes)
    {
        if (!bytes)
            return;
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_run && m_run->TakeRecord(bytes))
            return;
        suite::RCPipeRecord record;
        std::memcpy(&record, bytes, sizeof record);
        if (record.code == suite::kRegistryScanFinished) {
            m_scanEnded = true;
            m_changed.notify_all();
            return;
        }
        EntryTexts texts;
        if (record.code != suite::kRegistryEntryFound || record.categoryId < 0 || !ReadEntryTexts(record, texts))
            return;
        RegistryEntry entry;
        entry.category = CategoryOf(record.categoryId)->name;
        entry.key = texts.key;
        entry.value = texts.value;
        entry.data = texts.data;
        entry.child = record.firstFlag >= 1;
        entry.admin = record.secondFlag >= 1;
        m_found.push_back(entry);
    }

    std::unique_ptr<suite::CKelCommunicatorServer> m_events;
    bool m_listening = false;
    std::unique_ptr<testsupport::RunningProgram> m_program;
    suite::CScannerLink m_link;
    std::mutex m_lock;
    std::condition_variable m_changed;
    CRegistryEntriesRun* m_run = nullptr;
    std::vector<RegistryEntry> m_found;
    bool m_scanEnded = false;
};

class RegistryEntriesRunTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        for (const wchar_t* folder : {L"Log", L"IgnoreData", L"setting", L"NewBackupDB"})
            ::CreateDirectoryW((Folder() + folder).c_str(), nullptr);
        m_scanner = std::make_unique<EngineScanner>(GetParam());
        ASSERT_TRUE(m_scanner->Ready());
    }
    void TearDown() override
    {
        m_scanner.reset();
        for (const Planted& p : m_planted)
            p.Remove();
    }

    // Plants count entries and scans them; the entries found, in the planted order.
    std::vector<RegistryEntry> PlantAndScan(int count)
    {
        m_planted = PlantSome(count);
        for (const Planted& p : m_planted)
            p.Plant();
        std::vector<RegistryEntry> found = m_scanner->Scan(m_planted);
        EXPECT_EQ(static_cast<size_t>(count), found.size()) << "the scan finds each planted entry";
        return found;
    }

    EntriesRunEnd RunOver(EntryAction action, const std::vector<RegistryEntry>& entries,
                          CRegistryEntriesRun::Events events = {})
    {
        CRegistryEntriesRun run([this](const suite::RCPipeRecord& r) { return m_scanner->Send(r); }, &MarkedText,
                                m_stop, m_texts, std::move(events));
        // A scanner that confirms nothing is given a short while to show the effect.
        run.SetAnswerWait(3000);
        m_scanner->SetRun(&run);
        const EntriesRunEnd end = run.Run(action, entries);
        m_scanner->SetRun(nullptr);
        return end;
    }

    bool PartsOnly() const { return GetParam(); }

    std::unique_ptr<EngineScanner> m_scanner;
    std::vector<Planted> m_planted;
    CStopToken m_stop;
    KeptStatusLines m_texts;
};

INSTANTIATE_TEST_SUITE_P(Scanners, RegistryEntriesRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PartsOnly" : "Confirming";
                         });

// Found entries are removed and count as done, by the scanner's word or by
// their absence; an entry the scan never found is refused by the scanner
// (without its word: neither answered nor seen gone) and stays.
TEST_P(RegistryEntriesRunTest, DeletesWhatTheScannerDidAndKeepsWhatItRefused)
{
    std::vector<RegistryEntry> entries = PlantAndScan(2);
    ASSERT_EQ(2u, entries.size());
    // Planted after the scan: the scanner did not find it, so it removes nothing.
    const Planted unfound = PlantSome(1)[0];
    unfound.Plant();
    m_planted.push_back(unfound);
    entries.push_back(unfound.Entry());

    size_t handled = 0;
    CRegistryEntriesRun::Events events;
    events.entryHandled = [&](size_t) { ++handled; };
    const EntriesRunEnd end = RunOver(EntryAction::Delete, entries, events);

    const EntryOutcome refused = PartsOnly() ? EntryOutcome::Unanswered : EntryOutcome::Refused;
    EXPECT_EQ((std::vector<EntryOutcome>{EntryOutcome::Done, EntryOutcome::Done, refused}), end.outcomes);
    EXPECT_FALSE(end.stopped);
    EXPECT_TRUE(end.anySent);
    EXPECT_EQ(2, end.done);
    EXPECT_EQ(1, end.notDone);
    EXPECT_EQ(3u, handled);
    EXPECT_FALSE(m_planted[0].Exists());
    EXPECT_FALSE(m_planted[1].Exists());
    EXPECT_TRUE(unfound.Exists());
    EXPECT_EQ((std::vector<std::wstring>{L"Deleting...", MarkedText(L"IDS_DELETION_COMPLETED_EN") + L" 2 " +
                                                             MarkedText(L"IDS_RC_NOT_DELETED_EN") + L" 1"}),
              m_texts.Lines());
    EXPECT_EQ((std::vector<int32_t>{900, 903, 903, 903}), m_scanner->RequestCodes());
    const std::string log = testsupport::ReadFileText((Folder() + L"Log\\Log.txt").c_str());
    EXPECT_NE(std::string::npos, log.find("Total Deleted Entries : 2 ")) << log;
    EXPECT_NE(std::string::npos, log.find("Total Entries Not Deleted : 1 ")) << log;
}

// An ignored entry is on the scanner's ignore list (by its word or by the
// listing the run asks for) and stays in the registry; the next scan does
// not report it again.
TEST_P(RegistryEntriesRunTest, IgnoresWhatTheScannerPutOnItsList)
{
    const std::vector<RegistryEntry> entries = PlantAndScan(2);
    ASSERT_EQ(2u, entries.size());
    const EntriesRunEnd end = RunOver(EntryAction::Ignore, {entries[0]});
    EXPECT_EQ(std::vector<EntryOutcome>{EntryOutcome::Done}, end.outcomes);
    EXPECT_EQ(1, end.done);
    EXPECT_EQ(0, end.notDone);
    EXPECT_TRUE(m_texts.Lines().empty()) << "an ignore run that did all says nothing on the status line";
    EXPECT_TRUE(m_planted[0].Exists());
    // The listing is asked for whether or not the scanner confirms.
    EXPECT_EQ((std::vector<int32_t>{900, 905, 2001}), m_scanner->RequestCodes());

    const std::vector<RegistryEntry> again = m_scanner->Scan(m_planted);
    ASSERT_EQ(1u, again.size());
    EXPECT_EQ(m_planted[1].value, again[0].value);
}

// A stop during the run: the entries it had not reached are never sent and
// stay in the registry; the status says how many were deleted.
TEST_P(RegistryEntriesRunTest, AStopMidRunKeepsTheRestUntouched)
{
    const std::vector<RegistryEntry> entries = PlantAndScan(4);
    ASSERT_EQ(4u, entries.size());
    CRegistryEntriesRun::Events events;
    events.entryHandled = [&](size_t index) {
        if (index == 0)
            m_stop.Request();
    };
    const EntriesRunEnd end = RunOver(EntryAction::Delete, entries, events);
    EXPECT_TRUE(end.stopped);
    ASSERT_EQ(4u, end.outcomes.size());
    // The first went out; whether its answer came before the stop ended the
    // wait is the scanner's timing.
    EXPECT_TRUE(end.outcomes[0] == EntryOutcome::Done || end.outcomes[0] == EntryOutcome::Unanswered);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(EntryOutcome::NotSent, end.outcomes[i]) << i;
        EXPECT_TRUE(m_planted[i].Exists()) << i;
    }
    EXPECT_EQ((std::vector<int32_t>{900, 903}), m_scanner->RequestCodes());
    const std::vector<std::wstring> status = m_texts.Lines();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(MarkedText(L"IDS_DELETION_STOPPED_EN") + L" " + std::to_wstring(end.done), status.back());
    EXPECT_EQ(end.outcomes[0] == EntryOutcome::Done ? 1 : 0, end.done);
}

// The scanner is gone: no request is delivered, nothing is done, each entry
// stays and counts as not done.
TEST_P(RegistryEntriesRunTest, RequestsThatAreNotDeliveredLeaveEveryEntry)
{
    const std::vector<RegistryEntry> entries = PlantAndScan(2);
    ASSERT_EQ(2u, entries.size());
    m_scanner->End();
    for (const EntryAction action : {EntryAction::Delete, EntryAction::Ignore}) {
        const EntriesRunEnd end = RunOver(action, entries);
        EXPECT_EQ((std::vector<EntryOutcome>{EntryOutcome::NotDelivered, EntryOutcome::NotDelivered}), end.outcomes);
        EXPECT_FALSE(end.anySent);
        EXPECT_EQ(0, end.done);
        EXPECT_EQ(2, end.notDone);
    }
    EXPECT_TRUE(m_planted[0].Exists() && m_planted[1].Exists());
    EXPECT_EQ((std::vector<std::wstring>{L"Deleting...", MarkedText(L"IDS_DELETION_COMPLETED_EN") + L" 0 " +
                                                             MarkedText(L"IDS_RC_NOT_DELETED_EN") + L" 2",
                                         MarkedText(L"IDS_RC_NOT_IGNORED_EN") + L" 2"}),
              m_texts.Lines());
}

} // namespace

// A run with nothing to do sends nothing and ends at once; one that cannot
// start says that nothing reached the scanner.
TEST(RegistryEntriesRun, NothingToDoAndNotStarted)
{
    int sent = 0;
    CStopToken stop;
    KeptStatusLines texts;
    CRegistryEntriesRun run([&](const suite::RCPipeRecord&) { return ++sent, true; }, &MarkedText, stop, texts);
    const EntriesRunEnd none = run.Run(EntryAction::Delete, {});
    EXPECT_EQ(0, sent);
    EXPECT_TRUE(none.outcomes.empty());
    EXPECT_EQ((std::vector<std::wstring>{L"Deleting...", L""}), texts.Lines());
    const EntriesRunEnd notStarted = run.NotStarted(EntryAction::Ignore, {RegistryEntry{}, RegistryEntry{}});
    EXPECT_EQ(0, sent);
    EXPECT_EQ(2, notStarted.notDone);
    EXPECT_EQ(MarkedText(L"IDS_RC_NOT_IGNORED_EN") + L" 2", texts.Lines().back());
}

// The request of an entry: its texts in their fields, cut to the field's
// width less one, both flags 0 or 1, everything else zero.
TEST(RegistryEntriesRun, RequestCarriesTheEntryAsTheScannerReadsIt)
{
    RegistryEntry entry;
    entry.category = L"Startup Program";
    entry.key = std::wstring(600, L'k');
    entry.value = L"Updater";
    entry.data = L"C:\\gone.exe";
    entry.child = true;
    const suite::RCPipeRecord request = CRegistryEntriesRun::RequestOf(suite::kIgnoreRegistryEntry, entry);
    EXPECT_EQ(suite::kIgnoreRegistryEntry, request.code);
    EXPECT_EQ(1, request.firstFlag);
    EXPECT_EQ(0, request.secondFlag);
    EXPECT_EQ(std::wstring(519, L'k'), std::wstring(request.key));
    EXPECT_EQ(L"Updater", std::wstring(request.valueName));
    EXPECT_EQ(L"Startup Program", std::wstring(request.categoryOrBackup));
    EXPECT_EQ(0, request.categoryId);
    EXPECT_EQ(0, request.entryCount);
}
