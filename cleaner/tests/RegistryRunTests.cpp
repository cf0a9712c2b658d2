// The registry run without a window, in this test program: its scan of
// startup values planted under HKCU's Run key, its clean through a remover of
// the test's own (this program has no administrator rights, so on Vista and
// later the clean goes through the service), a stop asked while either runs,
// and the texts its sink is given.
#include "cleaner/FoundEntries.h"
#include "cleaner/RegistryModuleKeys.h"
#include "cleaner/RegistryRun.h"
#include "cleaner/ServiceRemover.h"
#include "cleaner/UserRootKeys.h"
#include "cleaner/tests/ModuleTestSupport.h"
#include "foundation/files/LastScanReport.h"
#include <gtest/gtest.h>
#include <functional>
#include <mutex>
#include <set>

using namespace moduletest;
using namespace testsupport;

namespace {

CString Unique(LPCWSTR stem) { return CString(stem) + CString(std::to_string(GetCurrentProcessId()).c_str()); }

// Every text the run reports, in order.
class RecordingSink : public IRunProgressSink {
public:
    void ShowRunText(RunLine line, const CString& text) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        (line == RunLine::Status ? m_status : m_counts).push_back(Utf8(text));
        if (m_onText)
            m_onText(line, text);
    }
    std::vector<std::string> Status() const { return m_status; }
    std::vector<std::string> Counts() const { return m_counts; }
    std::function<void(RunLine, const CString&)> m_onText;

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_status, m_counts;
};

// Plays the service: removes the values it is asked for whose names start
// with the test's stem (the key in the service's HKEY_USERS form), and gives
// no word on any other (that entry stays, off every ignore list).
class PlantRemover : public CServiceRemover {
public:
    explicit PlantRemover(const CString& stem) : m_stem(stem) {}
    RemovalAnswer Quarantine(const CString& key, const CString& value, const CString&, BYTE, const CString&, BYTE,
                             const CString& backupPath) override
    {
        m_keys.push_back(Utf8(key));
        m_backupPath = backupPath;
        if (value.Left(m_stem.GetLength()) != m_stem)
            return RemovalAnswer::NotDone;
        m_removed.push_back(Utf8(value));
        if (m_afterRemoval)
            m_afterRemoval();
        const CString users = L"HKEY_USERS\\";
        if (key.Left(users.GetLength()) != users)
            return RemovalAnswer::CannotBeRemoved;
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_USERS, key.Mid(users.GetLength()), 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
            return RemovalAnswer::CannotBeRemoved;
        const LONG deleted = RegDeleteValueW(handle, value);
        RegCloseKey(handle);
        return deleted == ERROR_SUCCESS ? RemovalAnswer::Removed : RemovalAnswer::CannotBeRemoved;
    }
    CString m_stem;
    std::vector<std::string> m_keys, m_removed;
    CString m_backupPath;
    std::function<void()> m_afterRemoval;
};

// What a run leaves in this program's folder, removed before and after.
class RunFolder {
public:
    RunFolder() { Clear(); }
    ~RunFolder()
    {
        FreeFoundEntries();
        Clear();
    }
    static CString LastScanReport() { return ProgramFolder() + L"LastScanReport.db"; }

private:
    static void Clear()
    {
        RemoveTree(ProgramFolder() + kNewBackupFolder);
        DeleteFileW(LastScanReport());
    }
};

bool Found(const CString& name)
{
    for (const FOUND_ENTRY* entry = g_pFoundEntries; entry; entry = entry->pNext)
        if (name == entry->szValue)
            return true;
    return false;
}

std::string Last(const std::vector<std::string>& texts) { return texts.empty() ? std::string() : texts.back(); }

} // namespace

TEST(RegistryRun, ScanFindsThePlantedEntryRecordsItAndReportsEachText)
{
    RunFolder folder;
    ModuleSettings settings(L"0,");
    PlantedStartupValue planted(Unique(L"VeltrixRunScan-"));
    RecordingSink sink;
    CRegistryRun run(nullptr, &sink);

    ASSERT_TRUE(run.Scan());
    EXPECT_TRUE(Found(planted.Name()));
    const int found = run.FoundCount();
    ASSERT_GE(found, 1);

    const std::vector<std::string> status = sink.Status();
    ASSERT_FALSE(status.empty());
    EXPECT_EQ("Total invalid entries: 0, Current Scan: Windows Startup", status.front());
    EXPECT_EQ("Total invalid entries: " + std::to_string(found), status.back());
    EXPECT_EQ("0 Issue Found", sink.Counts().front());
    EXPECT_EQ(Utf8(IssueCountText(found)), Last(sink.Counts()));

    CLastScanReport report(RunFolder::LastScanReport());
    EXPECT_EQ(std::to_string(found) + " Invalid entries found", Utf8(report.ReadDetails(kLastScanSectionRegistry)));
    EXPECT_EQ(std::to_string(found), Utf8(ReadProductText(L"Home_Settings", L"Home_RC_Details")));
    EXPECT_EQ(Utf8(settings.ReportFile()), Utf8(run.ReportFile()));
    EXPECT_EQ(size_t(1068) * found, ReadFileBytes(settings.ReportFile()).size());
}

TEST(RegistryRun, ScanStoppedInItsFirstCategoryStartsNoOtherAndSaysSo)
{
    RunFolder folder;
    ModuleSettings settings(L"0,6,");
    RecordingSink sink;
    CRegistryRun run(nullptr, &sink);
    sink.m_onText = [&](RunLine line, const CString& text) {
        if (line == RunLine::Status && text.Find(L"Current Scan: Windows Startup") >= 0)
            run.RequestStop();
    };

    ASSERT_TRUE(run.Scan());
    for (const std::string& text : sink.Status())
        EXPECT_EQ(std::string::npos, text.find("Current User MRU")) << text;
    EXPECT_EQ(Utf8(kStoppedByUserText), Last(sink.Status()));

    // Cleared, the same run scans both categories.
    FreeFoundEntries();
    sink.m_onText = nullptr;
    run.ClearStop();
    ASSERT_TRUE(run.Scan());
    bool secondStarted = false;
    for (const std::string& text : sink.Status())
        secondStarted = secondStarted || text.find("Current Scan: Current User MRU") != std::string::npos;
    EXPECT_TRUE(secondStarted);
    EXPECT_EQ("Total invalid entries: " + std::to_string(run.FoundCount()), Last(sink.Status()));
}

// Two startup values of the test's stem planted and scanned; the clean goes
// through the remover of the test's own.
class RegistryRunClean : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!RegistryWorkGoesThroughService())
            GTEST_SKIP() << "this program's clean runs in process here";
        ASSERT_TRUE(run.Scan());
    }
    RunFolder folder;
    ModuleSettings settings{L"0,", L"10"};
    const CString stem = Unique(L"VeltrixRunClean-");
    PlantedStartupValue first{stem + L"-1"}, second{stem + L"-2"};
    RecordingSink sink;
    PlantRemover remover{stem};
    CRegistryRun run{&remover, &sink};
};

TEST_F(RegistryRunClean, ThroughTheServiceRemovesWhatTheServiceTakesAndCountsTheRest)
{
    const int found = run.FoundCount();
    run.Clean();

    EXPECT_FALSE(first.Exists());
    EXPECT_FALSE(second.Exists());
    EXPECT_EQ((std::vector<std::string>{Utf8(first.Name()), Utf8(second.Name())}), remover.m_removed);
    // The user's keys go to the service under HKEY_USERS\<SID>, the backup in NewBackupDB.
    const std::string userRoot = "HKEY_USERS\\" + Utf8(ProcessUserSid()) + "\\";
    for (const std::string& key : remover.m_keys)
        EXPECT_EQ(0u, key.find(userRoot)) << key;
    EXPECT_EQ(0, remover.m_backupPath.Find(ProgramFolder() + kNewBackupFolder + L"\\")) << Utf8(remover.m_backupPath);

    const RemovalCounts& counts = run.GetRemovalCounts();
    EXPECT_EQ(2, counts.nDeleted);
    EXPECT_EQ(found - 2, counts.nFailed);
    EXPECT_EQ(nullptr, g_pFoundEntries);
    EXPECT_EQ("Deleting...", sink.Status().at(sink.Status().size() - 2));
    EXPECT_EQ(Utf8(counts.StatusText()), Last(sink.Status()));
    CLastScanReport report(RunFolder::LastScanReport());
    EXPECT_EQ(Utf8(counts.ReportText()), Utf8(report.ReadDetails(kLastScanSectionRegistry)));
    EXPECT_EQ(std::to_string(found - 2), Utf8(ReadProductText(L"Home_Settings", L"Home_RC_Details")));
}

TEST_F(RegistryRunClean, StoppedAfterOneRemovalLeavesTheRestFoundAndInPlace)
{
    CLastScanReport report(RunFolder::LastScanReport());
    const CString scanned = report.ReadDetails(kLastScanSectionRegistry);

    // The Stop arrives (as from the window's thread) while the first planted entry goes.
    remover.m_afterRemoval = [&] { run.RequestStop(); };
    run.Clean();

    EXPECT_EQ((std::vector<std::string>{Utf8(first.Name())}), remover.m_removed);
    EXPECT_FALSE(first.Exists());
    EXPECT_TRUE(second.Exists());
    EXPECT_TRUE(Found(second.Name()));
    EXPECT_FALSE(Found(first.Name()));
    EXPECT_EQ(Utf8(kStoppedByUserText), Last(sink.Status()));
    // A stopped clean writes no totals: the scan's record stays.
    EXPECT_EQ(Utf8(scanned), Utf8(report.ReadDetails(kLastScanSectionRegistry)));

    // A stop asked before the clean removes nothing at all.
    remover.m_afterRemoval = nullptr;
    run.Clean();
    EXPECT_TRUE(second.Exists());
    EXPECT_EQ(1u, remover.m_removed.size());
}

// The found list keeps the engine's order while the clean takes records off
// its head and a new scan fills it again, emptied to the last record or freed.
TEST(FoundEntries, AppendsKeepTheirOrderAcrossTheListsEmptying)
{
    auto append = [](const CString& key) {
        const CString none, category = L"Startup Program";
        return AppendFoundEntry({key, none, none, category, 0, 0, 0, 0});
    };
    auto keys = [] {
        std::string text;
        for (const FOUND_ENTRY* entry = g_pFoundEntries; entry; entry = entry->pNext) {
            for (const wchar_t* ch = entry->szKey; *ch; ++ch)
                text += static_cast<char>(*ch);
            text += ' ';
        }
        return text;
    };
    FreeFoundEntries();
    ASSERT_TRUE(append(L"a") && append(L"b"));
    FreeFoundHead();
    ASSERT_TRUE(append(L"c"));
    EXPECT_EQ("b c ", keys());
    FreeFoundHead();
    FreeFoundHead();
    ASSERT_EQ(nullptr, g_pFoundEntries);
    ASSERT_TRUE(append(L"d") && append(L"e"));
    EXPECT_EQ("d e ", keys()) << "emptied head by head";
    FreeFoundEntries();
    ASSERT_TRUE(append(L"f"));
    EXPECT_EQ("f ", keys()) << "freed";
    FreeFoundEntries();
}
