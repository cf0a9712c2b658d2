// The blocked computers' rules: each a 52-byte record (an IPv4 address and
// block or allow) under its row number, kept in the tree file
// "FWDATA\NetBlocker.DB" of the product folder. Keys always run 0 .. n-1 in
// the order of the page's rows.
#pragma once
#include "suite/foundation/BufferToStructure.h"
#include <cstdint>
#include <string>
#include <vector>

namespace suite {

#pragma pack(push, 1)
struct BlockedComputerRule {
    uint8_t unused1[22];
    uint32_t address;  // first octet in the most significant byte
    uint8_t unused2[25];
    uint8_t block;     // 1 block, 0 allow
};
#pragma pack(pop)
static_assert(sizeof(BlockedComputerRule) == 52);
static_assert(offsetof(BlockedComputerRule, address) == 22 && offsetof(BlockedComputerRule, block) == 51);

BlockedComputerRule MakeRule(uint32_t address, bool block);
// "%d.%d.%d.%d" from the most significant byte down.
std::wstring AddressText(uint32_t address);

class CBlockedComputerRules {
public:
    CBlockedComputerRules();

    // Reads the file (its name is not checked); false leaves the store empty.
    bool Load(const std::wstring& path);
    // Balances and writes the file, its body scrambled.
    bool Save(const std::wstring& path);
    // The rules in key order.
    std::vector<BlockedComputerRule> Rules();
    size_t Count() { return Rules().size(); }
    // Adds a rule under the key n, the number of rules before it.
    bool Append(const BlockedComputerRule& rule);
    // Overwrites the rule of a key; false when there is none.
    bool Replace(uint32_t key, const BlockedComputerRule& rule);
    // Removes the rules of the keys and numbers the rest 0, 1, 2 ... in order.
    void Remove(const std::vector<uint32_t>& keys);
    bool Find(uint32_t key, BlockedComputerRule& rule);

private:
    CBufferToStructure m_tree;
};

} // namespace suite
