// A run merged into a history file without loading it: the file it leaves
// holds, byte for byte, what a load, a merge, a balance and a save of the
// whole history would have written; a damaged, unreadable or killed merge
// leaves the old history whole.
#include "TreeTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <deque>
#include <string>

using testsupport::ReadFileBytes;
using testsupport::ScratchFolder;
using testsupport::WriteFileBytes;

namespace {

constexpr uint64_t kDay = 133000000000000000ull, kNextDay = 133000864000000000ull;

// Items whose texts make about bytesEach bytes, for a body of many write
// buffers.
std::vector<treetest::Item> LongItems(uint32_t first, uint32_t count, size_t bytesEach)
{
    static std::deque<std::wstring> texts;
    std::vector<treetest::Item> items;
    for (uint32_t i = 0; i < count; ++i) {
        texts.push_back(std::wstring(bytesEach / 4, static_cast<wchar_t>(L'a' + (first + i) % 26)));
        const wchar_t* text = texts.back().c_str();
        items.push_back({first + i, {L"Category", text, text, nullptr}, {}, {}});
    }
    return items;
}

// A run merged into a history in memory.
void AddRun(suite::CSUUU2Info& history, const wchar_t* text, uint64_t day, uint32_t second,
            const std::vector<treetest::Item>& items)
{
    suite::CSUUU2Info run(false);
    treetest::FillRun(run, day, second, items, text);
    history.AppendTree(run);
    history.Balance();
}

// The old way: the whole history loaded, the run merged, balanced, saved.
void LoadMergeSave(const CString& path, suite::CSUUU2Info& run, bool scramble)
{
    suite::CSUUU2Info history;
    history.Load(path, true);
    history.AppendTree(run);
    history.Balance();
    ASSERT_TRUE(history.Save(path, scramble));
}

// A history of four runs over 2 MB, so that both the old file and the new one
// pass through several buffers.
void SaveLargeHistory(const CString& path)
{
    suite::CSUUU2Info history;
    treetest::FillHistory(history);
    AddRun(history, L"", kDay, 60, LongItems(1, 3000, 400));
    AddRun(history, L"", kNextDay, 60, LongItems(1, 3000, 400));
    ASSERT_TRUE(history.Save(path, true));
    ASSERT_GT(ReadFileBytes(path).size(), 2u << 20);
}

TEST(HistoryFileMerge, WritesWhatALoadMergeAndSaveOfTheWholeHistoryWrites)
{
    struct Case {
        const char* what;
        const wchar_t* text;
        uint64_t day;
        uint32_t second;
        std::vector<treetest::Item> items;
    };
    const std::vector<Case> cases = {
        {"a new second of a day the file has", L"", kDay, 5000, treetest::SampleItems()},
        {"a day before every day of the file", L"", 42, 1, treetest::SampleItems()},
        {"a day after every day of the file", L"", kNextDay + 86400, 86399, treetest::SampleItems()},
        // The file's items stay where the keys are the same; the others go in
        // at their places.
        {"a second the file has, with shared and new keys", L"", kDay, 3600,
         {{2, {L"new", nullptr, nullptr, nullptr}, {}, {}}, {3, {L"other", L"x", L"y", L"z"}, {5}, {}},
          {8, {nullptr, L"after", nullptr, nullptr}, {}, {1, 2}}}},
        {"a text between the file's texts", L"Mid", kDay, 1, treetest::SampleItems()},
        {"a text after the file's texts", L"Zeta", kDay, 1, treetest::SampleItems()},
        {"a run of many buffers", L"", kNextDay, 100, LongItems(1, 4000, 600)},
    };
    for (const bool scramble : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (scramble ? ", scrambled" : ", plain"));
            ScratchFolder folder;
            CreateDirectoryW(folder / L"old", nullptr);
            CreateDirectoryW(folder / L"new", nullptr);
            const CString loaded = folder / L"old\\RegFound.DB", streamed = folder / L"new\\RegFound.DB";
            SaveLargeHistory(loaded);
            ASSERT_TRUE(CopyFileW(loaded, streamed, FALSE));
            suite::CSUUU2Info run;
            AddRun(run, c.text, c.day, c.second, c.items);

            LoadMergeSave(loaded, run, scramble);
            EXPECT_EQ(suite::TreeLoad::Loaded, run.MergeIntoFile(streamed, true, scramble));
            EXPECT_TRUE(ReadFileBytes(loaded) == ReadFileBytes(streamed)) << "the same bytes";
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(streamed + L".new"));
        }
    }
}

TEST(HistoryFileMerge, SeveralRunsIntoNoFileReadBackWithEveryEntry)
{
    ScratchFolder folder;
    const CString path = folder / L"RegFound.DB";
    suite::CSUUU2Info expected;
    const uint32_t seconds[] = {7200, 60, 86399, 60, 3600};
    const uint64_t days[] = {kDay, kDay, kDay, kNextDay, kNextDay};
    for (int i = 0; i < 5; ++i) {
        suite::CSUUU2Info run;
        const auto items = i == 2 ? std::vector<treetest::Item>{{4294967295u, {}, {}, {}}}
                                  : LongItems(1 + 100 * i, 700, 300 + 100 * i);
        AddRun(run, L"", days[i], seconds[i], items);
        AddRun(expected, L"", days[i], seconds[i], items);
        EXPECT_EQ(i ? suite::TreeLoad::Loaded : suite::TreeLoad::Missing, run.MergeIntoFile(path, true, true));
    }
    suite::CSUUU2Info loaded;
    ASSERT_TRUE(loaded.Load(path, true));
    EXPECT_EQ(treetest::DescribeAll(expected), treetest::DescribeAll(loaded));
    // What a save of the same history writes.
    ScratchFolder other;
    ASSERT_TRUE(expected.Save(other / L"RegFound.DB", true));
    EXPECT_TRUE(ReadFileBytes(other / L"RegFound.DB") == ReadFileBytes(path));
}

// The history is saved plain, damaged where its last run lies (after many
// buffers of the new file were written), then scrambled as it is stored.
TEST(HistoryFileMerge, ADamagedOlderRunIsSetAsideAndTheRunIsSavedAlone)
{
    struct Damage {
        const char* what;
        void (*apply)(std::vector<BYTE>& plain);
    };
    const Damage damages[] = {
        {"a text's reference of the last run off by two",
         [](std::vector<BYTE>& plain) {
             // The file ends with the last run's items 7 (85 bytes, then
             // four texts of 12 bytes in all and buffer B of 5) and
             // 4294967295 (85 bytes alone), each behind its 4-byte key.
             const size_t item = plain.size() - 89 - (89 + 17);
             uint32_t key;
             uint64_t reference;
             std::memcpy(&key, &plain[item], 4);
             std::memcpy(&reference, &plain[item + 4 + 37], 8);
             ASSERT_EQ(7u, key);
             ASSERT_EQ(item + 4 + 85, reference);
             reference += 2;
             std::memcpy(&plain[item + 4 + 37], &reference, 8);
         }},
        {"a body cut short with its header's size fixed",
         [](std::vector<BYTE>& plain) {
             plain.resize(plain.size() - 100);
             const uint64_t size = plain.size();
             std::memcpy(&plain[24], &size, 8);
         }},
        {"a header claiming one entry more",
         [](std::vector<BYTE>& plain) {
             uint64_t count;
             std::memcpy(&count, &plain[40], 8);
             ++count;
             std::memcpy(&plain[40], &count, 8);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        ScratchFolder folder;
        const CString path = folder / L"RegFound.DB";
        {
            suite::CSUUU2Info history;
            treetest::FillHistory(history);
            AddRun(history, L"", kDay, 60, LongItems(1, 3000, 400));
            AddRun(history, L"Privacy", kNextDay, 7200, treetest::SampleItems());
            ASSERT_TRUE(history.Save(path, false));
        }
        std::vector<BYTE> bytes = ReadFileBytes(path);
        damage.apply(bytes);
        suite::ScrambleBuffer(bytes.data() + 48, bytes.size() - 48);
        WriteFileBytes(path, bytes);

        suite::CSUUU2Info run;
        AddRun(run, L"", kNextDay, 100, treetest::SampleItems());
        EXPECT_EQ(suite::TreeLoad::Refused, run.MergeIntoFile(path, true, true));
        EXPECT_TRUE(bytes == ReadFileBytes(path + L".bkp.wr")) << "the damaged file, set aside whole";
        suite::CSUUU2Info loaded;
        ASSERT_TRUE(loaded.Load(path, true));
        EXPECT_EQ(treetest::DescribeAll(run), treetest::DescribeAll(loaded)) << "the run alone";
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path + L".new"));
    }
}

TEST(HistoryFileMerge, AFileThatCannotBeReadIsLeftAsItIs)
{
    ScratchFolder folder;
    const CString path = folder / L"RegFound.DB";
    SaveLargeHistory(path);
    const auto before = ReadFileBytes(path);
    HANDLE held = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    suite::CSUUU2Info run;
    AddRun(run, L"", kNextDay, 100, treetest::SampleItems());
    EXPECT_EQ(suite::TreeLoad::Unreadable, run.MergeIntoFile(path, true, true));
    CloseHandle(held);
    EXPECT_TRUE(before == ReadFileBytes(path));
    EXPECT_EQ(std::vector<CString>{L"RegFound.DB"}, testsupport::FileNames(folder.Path()));
}

// The merge of the killed child below: a run into the history the parent
// laid in the program folder.
CString KilledHistoryPath() { return testsupport::ProgramFolder() + L"KilledMerge\\RegFound.DB"; }

TEST(HistoryFileMergeKilled, DISABLED_Child)
{
    suite::CSUUU2Info run;
    AddRun(run, L"", kNextDay, 100, LongItems(1, 3000, 400));
    run.MergeIntoFile(KilledHistoryPath(), true, true);
}

TEST(HistoryFileMergeKilled, AKillPartWayLeavesTheOldHistoryWhole)
{
    CreateDirectoryW(testsupport::ProgramFolder() + L"KilledMerge", nullptr);
    const CString path = KilledHistoryPath();
    SaveLargeHistory(path);
    const auto before = ReadFileBytes(path);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Ends at the second buffer of the new file written out.
    SetEnvironmentVariableW(L"VTR_TEST_STOP_AT", L"tree:2");
    std::string output;
    const int exitCode = testsupport::RunProgram(
        CString(L"\"") + self + L"\" --gtest_also_run_disabled_tests --gtest_filter=HistoryFileMergeKilled.DISABLED_Child",
        &output, 120000);
    SetEnvironmentVariableW(L"VTR_TEST_STOP_AT", nullptr);
    ASSERT_EQ(86, exitCode) << "the child ends at the stop point:\n" << output;
    EXPECT_TRUE(before == ReadFileBytes(path)) << "the old history, whole";
    EXPECT_GT(ReadFileBytes(path + L".new").size(), 1u << 20) << "the new file was cut off part way";
    suite::CSUUU2Info loaded;
    EXPECT_TRUE(loaded.Load(path, true));
    loaded.RemoveAll();

    // The next merge takes the place of what the killed one left.
    suite::CSUUU2Info run;
    AddRun(run, L"", kNextDay, 100, treetest::SampleItems());
    EXPECT_EQ(suite::TreeLoad::Loaded, run.MergeIntoFile(path, true, true));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path + L".new"));
    ASSERT_TRUE(loaded.Load(path, true));
    EXPECT_TRUE(loaded.Search(run, true)) << "the run is in the history";
    loaded.RemoveAll();
    testsupport::RemoveTree(testsupport::ProgramFolder() + L"KilledMerge");
}

} // namespace
