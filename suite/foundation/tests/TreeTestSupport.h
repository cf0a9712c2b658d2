// Trees of every kind filled with known entries, for the tree tests.
#pragma once
#include "suite/foundation/BufferToStructure.h"
#include "suite/foundation/HistoryTrees.h"
#include <string>
#include <vector>

namespace treetest {

// A found item with the given texts (null: absent) and buffer bytes.
struct Item {
    uint32_t key;
    const wchar_t* texts[4];
    std::vector<uint8_t> bufferA, bufferB;
};

// The record borrows the item's pointers, so the item has to outlive it. The casts are there
// because the record's pointer fields are not const.
inline suite::FoundItemRecord RecordOf(const Item& item)
{
    suite::FoundItemRecord record{};
    // These fields derive from the key, so mixed-up items show. Key 4294967295 gives code 903 and
    // kind 255, and the 32-bit sum for the time wraps round to 1699999999.
    record.code = static_cast<uint16_t>(900 + item.key % 7);
    record.kind = static_cast<uint8_t>(item.key);
    record.timeFound = 1700000000 + item.key;
    for (int i = 0; i < 4; ++i)
        record.texts[i] = const_cast<wchar_t*>(item.texts[i]);
    record.bufferALength = static_cast<uint32_t>(item.bufferA.size());
    record.bufferBLength = static_cast<uint32_t>(item.bufferB.size());
    record.bufferA = item.bufferA.empty() ? nullptr : const_cast<uint8_t*>(item.bufferA.data());
    record.bufferB = item.bufferB.empty() ? nullptr : const_cast<uint8_t*>(item.bufferB.data());
    return record;
}

// Keys come out of order and reach the highest 32-bit value. The items cover either buffer without
// the other, neither buffer, and both absent and empty texts, which must stay distinct on disk.
inline std::vector<Item> SampleItems()
{
    return {
        {3, {L"Startup Program", L"HKCU\\Software\\Run", L"Tool", L"C:\\tool.exe"}, {1, 2, 3}, {}},
        {1, {nullptr, L"History", L"Cleaned", nullptr}, {}, {}},
        {7, {L"", L"\x0141\x00e9", L"", L""}, {}, {9, 8, 7, 6, 5}},
        {4294967295u, {nullptr, nullptr, nullptr, nullptr}, {}, {}},
    };
}

inline void Fill(suite::CU2Info& tree, const std::vector<Item>& items)
{
    for (const Item& item : items)
        tree.AddItem(item.key, RecordOf(item));
}

// One run into a history: a text, one day, one second, the given items.
inline void FillRun(suite::CSUUU2Info& run, uint64_t day, uint32_t second, const std::vector<Item>& items,
                    const wchar_t* text = L"")
{
    // Built from the inside out: each level is filled before Detach hands its nodes over as the
    // data of one node in the next. From the outside in, the keys are text, day, second and item
    // key.
    suite::CU2Info found(false);
    Fill(found, items);
    suite::CUU2Info numbers(false);
    numbers.AddNode(second, found.Detach());
    suite::CUUU2Info times(false);
    times.AddNode(suite::TimeKey::Make(day), numbers.Detach());
    run.AddNode(suite::TextKey::Make(text), times.Detach());
}

// Two texts, two days, two seconds of one day, the sample items in each.
inline void FillHistory(suite::CSUUU2Info& history)
{
    const wchar_t* texts[] = {L"", L"Privacy"};
    // The days lie 864000000000 apart, 86400 seconds of 10,000,000 units each. With 2 texts, 2
    // days, 2 seconds and 4 items the history holds 32 items.
    const uint64_t days[] = {133000000000000000ull, 133000864000000000ull};
    const uint32_t seconds[] = {3600, 7200};
    for (const wchar_t* text : texts) {
        suite::CUUU2Info times(false);
        for (uint64_t day : days) {
            suite::CUU2Info numbers(false);
            for (uint32_t second : seconds) {
                suite::CU2Info items(false);
                Fill(items, SampleItems());
                numbers.AddNode(second, items.Detach());
            }
            times.AddNode(suite::TimeKey::Make(day), numbers.Detach());
        }
        history.AddNode(suite::TextKey::Make(text), times.Detach());
    }
}

// Every entry of a history, one line each, in order: what a round trip keeps.
inline std::vector<std::wstring> Describe(suite::CU2Info& tree, const std::wstring& prefix = L"")
{
    std::vector<std::wstring> lines;
    // Walking in key order makes the lines independent of insertion order and of the tree's shape.
    suite::ForEachInOrder(tree.Root(), [&](suite::TreeNode* node) {
        auto r = static_cast<suite::FoundItemRecord*>(node->data);
        // Sample item 1 becomes 1:901,1,1700000001|-|History|Cleaned|- while an empty text leaves
        // just the bar, so absent and empty stay apart.
        std::wstring line = prefix + std::to_wstring(node->key) + L":" + std::to_wstring(r->code) + L"," +
                            std::to_wstring(r->kind) + L"," + std::to_wstring(r->timeFound);
        for (wchar_t* text : r->texts)
            line += text ? L"|" + std::wstring(text) : L"|-";
        for (uint32_t i = 0; r->bufferA && i < r->bufferALength; ++i)
            line += L"a" + std::to_wstring(r->bufferA[i]);
        for (uint32_t i = 0; r->bufferB && i < r->bufferBLength; ++i)
            line += L"b" + std::to_wstring(r->bufferB[i]);
        lines.push_back(line);
    });
    return lines;
}

// Declared ahead of the template, which calls DescribeAll on types from namespace suite:
// argument-dependent lookup would not search treetest for overloads that come later.
std::vector<std::wstring> DescribeAll(suite::CU2Info& tree, const std::wstring& prefix = L"");
std::vector<std::wstring> DescribeAll(suite::CUU2Info& tree, const std::wstring& prefix = L"");
std::vector<std::wstring> DescribeAll(suite::CUUU2Info& tree, const std::wstring& prefix = L"");
std::vector<std::wstring> DescribeAll(suite::CSUUU2Info& tree, const std::wstring& prefix = L"");

// Reads the nested nodes in place through a view and goes on down to the items, each level adding
// its key to the prefix, as in 3600/3:903. A key whose nested tree is empty adds no line and so
// goes unseen in a comparison.
template <class Tree, class Inner>
std::vector<std::wstring> DescribeNested(Tree& tree, const std::wstring& prefix,
                                         std::wstring (*keyText)(uint64_t))
{
    std::vector<std::wstring> lines;
    suite::ForEachInOrder(tree.Root(), [&](suite::TreeNode* node) {
        Inner view(true);
        view.AttachView(static_cast<suite::TreeNode*>(node->data), tree);
        std::vector<std::wstring> inner;
        inner = DescribeAll(view, prefix + keyText(node->key) + L"/");
        lines.insert(lines.end(), inner.begin(), inner.end());
    });
    return lines;
}

inline std::wstring NumberText(uint64_t key) { return std::to_wstring(key); }
inline std::wstring TimeText(uint64_t key) { return std::to_wstring(suite::TimeKey::Value(key)); }
// The quotes keep an empty text visible as ''.
inline std::wstring TextText(uint64_t key) { return L"'" + std::wstring(suite::TextKey::Text(key)) + L"'"; }

// The descent ends here, where a node's data is an item record and no longer a tree.
inline std::vector<std::wstring> DescribeAll(suite::CU2Info& tree, const std::wstring& prefix)
{
    return Describe(tree, prefix);
}
inline std::vector<std::wstring> DescribeAll(suite::CUU2Info& tree, const std::wstring& prefix)
{
    return DescribeNested<suite::CUU2Info, suite::CU2Info>(tree, prefix, NumberText);
}
inline std::vector<std::wstring> DescribeAll(suite::CUUU2Info& tree, const std::wstring& prefix)
{
    return DescribeNested<suite::CUUU2Info, suite::CUU2Info>(tree, prefix, TimeText);
}
inline std::vector<std::wstring> DescribeAll(suite::CSUUU2Info& tree, const std::wstring& prefix)
{
    return DescribeNested<suite::CSUUU2Info, suite::CUUU2Info>(tree, prefix, TextText);
}

} // namespace treetest
