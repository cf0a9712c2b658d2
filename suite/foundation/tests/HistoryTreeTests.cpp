/*
 * Checks the history tree, whose levels are text, day, second and item, for saving, loading,
 * merging, searching and deleting. Runs built by FillRun are merged with AppendTree, and a round
 * trip is checked by comparing the lines DescribeAll gives before the save and after the load. The
 * last test covers the order of the text keys alone.
 */
#include "TreeTestSupport.h"
#include "testsupport/TestSupport.h"
#include <gtest/gtest.h>

using testsupport::ScratchFolder;

namespace {

using treetest::FillRun;

TEST(HistoryTrees, EveryLevelRoundTripsThroughAFile)
{
    ScratchFolder folder;
    const CString path = folder / L"RegFound.DB";
    suite::CSUUU2Info history;
    treetest::FillHistory(history);
    const auto lines = treetest::DescribeAll(history);
    ASSERT_EQ(2u * 2 * 2 * 4, lines.size());
    ASSERT_TRUE(history.Save(path, true));
    // Header: 2 texts + 4 days + 8 seconds + 32 items.
    const auto bytes = testsupport::ReadFileBytes(path);
    uint64_t count = 0;
    // The count is the 8 bytes at offset 40 and can be read directly although the file was saved
    // scrambled.
    std::memcpy(&count, &bytes[40], 8);
    EXPECT_EQ(46u, count);
    suite::CSUUU2Info loaded;
    ASSERT_TRUE(loaded.Load(path, true));
    EXPECT_EQ(lines, treetest::DescribeAll(loaded));
    EXPECT_FALSE(loaded.Modified());
}

TEST(HistoryTrees, MergingRunsAddsOnlyWhatIsNewAtEachLevel)
{
    ScratchFolder folder;
    const CString path = folder / L"PrivacyGuard.DB";
    const uint64_t day = 133000000000000000ull, nextDay = 133000864000000000ull;
    suite::CSUUU2Info run;
    FillRun(run, day, 3600, treetest::SampleItems());

    suite::CSUUU2Info history;
    // No file exists yet, so Load fails and the history stays empty but usable.
    EXPECT_FALSE(history.Load(path, true));
    history.AppendTree(run);
    history.Balance();
    EXPECT_EQ(4u, treetest::DescribeAll(history).size());
    ASSERT_TRUE(history.Save(path, true));

    suite::CSUUU2Info loaded;
    ASSERT_TRUE(loaded.Load(path, true));
    loaded.AppendTree(run);  // the same run again adds nothing
    EXPECT_EQ(treetest::DescribeAll(history), treetest::DescribeAll(loaded));

    suite::CSUUU2Info sameDay, newDay;
    FillRun(sameDay, day, 7200, {{9, {L"x", nullptr, nullptr, nullptr}, {}, {}}});
    FillRun(newDay, nextDay, 3600, {{9, {L"y", nullptr, nullptr, nullptr}, {}, {}}});
    loaded.AppendTree(sameDay);
    loaded.AppendTree(newDay);
    loaded.Balance();
    const auto merged = treetest::DescribeAll(loaded);
    // The 4 items of the first run, plus item 9 under a new second, plus item 9 under a new day.
    EXPECT_EQ(6u, merged.size());
    ASSERT_TRUE(loaded.Save(path, true));
    loaded.RemoveAll();
    suite::CSUUU2Info again;
    ASSERT_TRUE(again.Load(path, true));
    EXPECT_EQ(merged, treetest::DescribeAll(again));

    // The flag picks the question: true asks whether the run's entries are in the history, false
    // whether they are absent.
    EXPECT_TRUE(again.Search(newDay, true));
    EXPECT_FALSE(again.Search(newDay, false));
    suite::CSUUU2Info otherDay;
    FillRun(otherDay, 42, 3600, treetest::SampleItems());
    EXPECT_TRUE(again.Search(otherDay, false));  // a missing day counts as absent
    EXPECT_FALSE(again.Search(otherDay, true));
}

TEST(HistoryTrees, DeletingTheOnlyItemRemovesItsEmptyLevels)
{
    suite::CSUUU2Info history, run;
    FillRun(history, 5, 6, {{1, {L"only", nullptr, nullptr, nullptr}, {}, {}}});
    // The item has no texts here, so key 1 under the same day and second is what selects it for
    // deletion.
    FillRun(run, 5, 6, {{1, {nullptr, nullptr, nullptr, nullptr}, {}, {}}});
    EXPECT_TRUE(history.DeleteTree(run));
    EXPECT_EQ(nullptr, history.Root());
}

TEST(HistoryTrees, TextKeysOrderUnitByUnitAndShorterFirst)
{
    suite::TextKey key;
    const auto order = [&](const wchar_t* a, const wchar_t* b) {
        return key.Compare(reinterpret_cast<uint64_t>(a), reinterpret_cast<uint64_t>(b));
    };
    // 1 means the first text sorts first, 2 that it sorts last. B is 0x42 and a is 0x61, so
    // capitals come before small letters.
    EXPECT_EQ(1, order(L"ab", L"abc"));
    EXPECT_EQ(1, order(L"B", L"a"));
    EXPECT_EQ(2, order(L"a", L"B"));
    EXPECT_EQ(0, order(L"", L""));
}

} // namespace
