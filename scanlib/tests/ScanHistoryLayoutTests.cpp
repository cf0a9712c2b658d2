// The scan history's levels as the file holds them, read back through the
// suite's history trees: two runs of one day are one day key (its local
// midnight) with two second keys; a run without items is one all-zero item
// under 4294967295. The merge runs here in the test program, on the product
// folder's RegFound.DB (the test program's own folder).
#include "scanlib/ScanHistory.h"
#include "suite/foundation/HistoryTrees.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <ctime>
#include <vector>

namespace {

// A level's nodes, in key order.
std::vector<suite::TreeNode*> Nodes(suite::TreeNode* root)
{
    std::vector<suite::TreeNode*> nodes;
    suite::ForEachInOrder(root, [&](suite::TreeNode* node) { nodes.push_back(node); });
    return nodes;
}

int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

TEST(ScanHistoryLayout, OneDayKeyWithTwoSecondKeysAndTheEmptyRunsZeroItem)
{
    const std::wstring path = hivecomb::HistoryFilePath();
    ::DeleteFileW(path.c_str());
    const int64_t midnight = LocalTime(2026, 6, 15, 0, 0, 0);
    const int64_t first = LocalTime(2026, 6, 15, 10, 0, 5), second = LocalTime(2026, 6, 15, 10, 0, 9);

    suite::CU2Info empty;
    hivecomb::MergeIntoHistory(empty, first);
    suite::CU2Info found;
    wchar_t name[] = L"Startup Program", key[] = L"HKEY_LOCAL_MACHINE\\Run", value[] = L"v", data[] = L"C:\\x.exe";
    suite::FoundItemRecord record{};
    record.code = 902;
    record.kind = 1;
    record.timeFound = second;
    record.texts[0] = name;
    record.texts[1] = key;
    record.texts[2] = value;
    record.texts[3] = data;
    ASSERT_TRUE(found.AppendItem(1, record));
    ASSERT_TRUE(found.AppendItem(2, record));
    hivecomb::MergeIntoHistory(found, second);
    EXPECT_EQ(nullptr, found.Root()) << "the items moved into the file";

    suite::CSUUU2Info history;
    ASSERT_TRUE(history.Load(path.c_str(), true));
    const std::vector<suite::TreeNode*> texts = Nodes(history.Root());
    ASSERT_EQ(1u, texts.size());
    EXPECT_STREQ(L"", suite::TextKey::Text(texts[0]->key));
    const std::vector<suite::TreeNode*> days = Nodes(static_cast<suite::TreeNode*>(texts[0]->data));
    ASSERT_EQ(1u, days.size()) << "one day key";
    EXPECT_EQ(static_cast<uint64_t>(midnight), suite::TimeKey::Value(days[0]->key));
    const std::vector<suite::TreeNode*> seconds =
        Nodes(static_cast<suite::TreeNode*>(days[0]->data));
    ASSERT_EQ(2u, seconds.size()) << "two second keys";
    EXPECT_EQ(36005u, seconds[0]->key);
    EXPECT_EQ(36009u, seconds[1]->key);

    const std::vector<suite::TreeNode*> emptyRun = Nodes(static_cast<suite::TreeNode*>(seconds[0]->data));
    ASSERT_EQ(1u, emptyRun.size());
    EXPECT_EQ(4294967295u, emptyRun[0]->key);
    const auto* zero = static_cast<const suite::FoundItemRecord*>(emptyRun[0]->data);
    ASSERT_NE(nullptr, zero);
    EXPECT_EQ(0, zero->code);
    EXPECT_EQ(0, zero->kind);
    EXPECT_EQ(0, zero->timeFound);
    for (const wchar_t* text : zero->texts)
        EXPECT_TRUE(!text || !*text) << "an empty text";

    const std::vector<suite::TreeNode*> items = Nodes(static_cast<suite::TreeNode*>(seconds[1]->data));
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(1u, items[0]->key);
    EXPECT_EQ(2u, items[1]->key);
    const auto* kept = static_cast<const suite::FoundItemRecord*>(items[1]->data);
    EXPECT_EQ(902, kept->code);
    EXPECT_STREQ(L"v", kept->texts[2]);
    ::DeleteFileW(path.c_str());
}

} // namespace
