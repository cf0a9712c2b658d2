/*
 * Keeps the rules in a tree keyed by row number and copies whole records in and out of it. Append,
 * Replace and Remove change only memory until Save writes the file. Append uses the rule count as
 * its key, which is free only while the keys have no gaps, so Remove has to renumber.
 */
#include "suite/modules/netblock/BlockedComputerRules.h"
#include <cstdio>
#include <cstring>

namespace suite {

// The record is zeroed first, so its unused bytes are stored with a fixed value.
BlockedComputerRule MakeRule(uint32_t address, bool block)
{
    BlockedComputerRule rule{};
    rule.address = address;
    rule.block = block ? 1 : 0;
    return rule;
}

std::wstring AddressText(uint32_t address)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%u.%u.%u.%u", (address >> 24) & 255, (address >> 16) & 255, (address >> 8) & 255,
                  address & 255);
    return text;
}

CBlockedComputerRules::CBlockedComputerRules() : m_tree(4, sizeof(BlockedComputerRule), CBufferToStructure::KeyOrder::DoubleWord)
{
    m_tree.SetCheckSizeAndName(false);
}

bool CBlockedComputerRules::Load(const std::wstring& path)
{
    m_tree.RemoveAll();
    return m_tree.Load(path.c_str(), true);
}

bool CBlockedComputerRules::Save(const std::wstring& path)
{
    m_tree.Balance();
    return m_tree.Save(path.c_str(), true);
}

std::vector<BlockedComputerRule> CBlockedComputerRules::Rules()
{
    std::vector<BlockedComputerRule> rules;
    for (TreeNode* node = m_tree.GetFirst(); node; node = m_tree.GetNext(node))
        if (node->data) {
            BlockedComputerRule rule;
            std::memcpy(&rule, node->data, sizeof(rule));
            rules.push_back(rule);
        }
    return rules;
}

bool CBlockedComputerRules::Append(const BlockedComputerRule& rule)
{
    const uint32_t key = static_cast<uint32_t>(Count());
    return m_tree.Add(&key, &rule);
}

// Writes straight into the node's data, so the tree has to be told of the change through
// SetModified.
bool CBlockedComputerRules::Replace(uint32_t key, const BlockedComputerRule& rule)
{
    void* data = nullptr;
    if (!m_tree.FindNode(reinterpret_cast<uint64_t>(&key), &data) || !data)
        return false;
    std::memcpy(data, &rule, sizeof(rule));
    m_tree.SetModified();
    return true;
}

bool CBlockedComputerRules::Find(uint32_t key, BlockedComputerRule& rule)
{
    const uint8_t* data = m_tree.Find(&key);
    if (!data)
        return false;
    std::memcpy(&rule, data, sizeof(rule));
    return true;
}

// Removing keys 1 and 3 of 0 to 4 leaves 0, 2 and 4, which become 0, 1 and 2 in a second tree
// whose nodes then refill the emptied one.
void CBlockedComputerRules::Remove(const std::vector<uint32_t>& keys)
{
    for (uint32_t key : keys)
        m_tree.DeleteNode(reinterpret_cast<uint64_t>(&key));
    const std::vector<BlockedComputerRule> remaining = Rules();
    CBufferToStructure renumbered(4, sizeof(BlockedComputerRule), CBufferToStructure::KeyOrder::DoubleWord);
    for (uint32_t key = 0; key < remaining.size(); ++key)
        renumbered.Add(&key, &remaining[key]);
    m_tree.RemoveAll();
    m_tree.AppendTree(renumbered);
}

} // namespace suite
