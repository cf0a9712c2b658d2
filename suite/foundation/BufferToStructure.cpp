/*
 * Keeps fixed-size records in the balanced tree under keys that are pointers to their bytes,
 * carried as 64-bit numbers. Add stores heap copies, while Load points the nodes straight at bytes
 * the reader hands out, and the two Free methods tell these apart through InBlock. Save and Load
 * share one layout, key bytes then record bytes, so both must work with the same two sizes.
 */
#include "suite/foundation/BufferToStructure.h"
#include <windows.h>
#include <cstring>

namespace suite {

namespace {

uint64_t LeadingNumber(const void* key, size_t bytes)
{
    uint64_t value = 0;
    std::memcpy(&value, key, bytes);
    return value;
}

} // namespace

// Answers 0 for equal, 1 when a comes first and 2 when b does. The key bytes 01 02 and 02 01 give
// 1 under Bytes, but 2 under Word, where little-endian reading makes them 513 and 258. A numeric
// order reads its own width, so m_keySize must be at least that.
int CBufferToStructure::Compare(uint64_t a, uint64_t b) const
{
    auto x = reinterpret_cast<const uint8_t*>(a), y = reinterpret_cast<const uint8_t*>(b);
    size_t width = 0;
    switch (m_order) {
    case KeyOrder::Byte: width = 1; break;
    case KeyOrder::Word: width = 2; break;
    case KeyOrder::DoubleWord: width = 4; break;
    case KeyOrder::QuadWord: width = 8; break;
    case KeyOrder::Bytes: {
        const int order = std::memcmp(x, y, m_keySize);
        return order == 0 ? 0 : order < 0 ? 1 : 2;
    }
    }
    const uint64_t u = LeadingNumber(x, width), v = LeadingNumber(y, width);
    return u == v ? 0 : u < v ? 1 : 2;
}

void CBufferToStructure::FreeKey(uint64_t key)
{
    if (key && !InBlock(reinterpret_cast<void*>(key)))
        FreeBuffer(reinterpret_cast<void*>(key));
}

void CBufferToStructure::FreeData(void* data)
{
    if (data && !InBlock(data))
        FreeBuffer(data);
}

bool CBufferToStructure::Add(const void* key, const void* record)
{
    void* keyCopy = DuplicateBuffer(key, m_keySize);
    void* recordCopy = DuplicateBuffer(record, m_dataSize);
    if (keyCopy && recordCopy && AddNode(reinterpret_cast<uint64_t>(keyCopy), recordCopy))
        return true;
    // Without a node the tree has not taken the copies over, so they are freed here, as for a key
    // already present.
    FreeBuffer(keyCopy);
    FreeBuffer(recordCopy);
    return false;
}

const uint8_t* CBufferToStructure::Find(const void* key)
{
    void* data = nullptr;
    return FindNode(reinterpret_cast<uint64_t>(key), &data) ? static_cast<const uint8_t*>(data) : nullptr;
}

bool CBufferToStructure::AppendTree(CBalBSTOpt& other)
{
    ForEachInOrder(other.Root(), [&](TreeNode* node) {
        // Add reads this tree's two sizes from the other's memory, so both trees need equal sizes.
        // A key held already keeps its present record.
        if (node->key && node->data)
            Add(reinterpret_cast<const void*>(node->key), node->data);
    });
    return true;
}

bool CBufferToStructure::DeleteTree(CBalBSTOpt& other) { return DeleteKeysOf(other, false); }

bool CBufferToStructure::Search(CBalBSTOpt& other, bool present) { return HoldsKeysOf(other, present); }

void CBufferToStructure::SetVersionTag(const char* tag)
{
    std::memset(m_versionTag, 0, sizeof(m_versionTag));
    if (tag)
        std::memcpy(m_versionTag, tag, strnlen(tag, sizeof(m_versionTag)));
}

void CBufferToStructure::VersionText(char text[24]) const
{
    std::memcpy(text, kFixedRecordTreeVersion, 24);
    // The tag goes in with its zero padding: "AB" fills bytes 5 and 6 and zeroes 7 to 22.
    if (m_versionTag[0])
        std::memcpy(text + 5, m_versionTag, 18);
}

bool CBufferToStructure::Load(const wchar_t* name, bool checkVersion)
{
    if (!m_keySize)
        return false;
    char version[24];
    VersionText(version);
    const uint32_t keySize = m_keySize, dataSize = m_dataSize;
    auto parse = [keySize, dataSize](TreeBodyReader& reader, TreeNodeArea& nodes, TreeNode*& root) {
        return ParseNodeList(reader, nodes, root, [&](TreeNode& node) {
            uint8_t *key = nullptr, *data = nullptr;
            if (!reader.Take(keySize, key) || !reader.Take(dataSize, data))
                return false;
            node.key = reinterpret_cast<uint64_t>(key);
            node.data = data;
            return true;
        });
    };
    return LoadIntoTree(*this, name, {version, checkVersion, m_checkSizeAndName}, parse);
}

bool CBufferToStructure::Save(const wchar_t* name, bool scramble)
{
    char version[24];
    VersionText(version);
    return SaveTreeFile(name, version, scramble, [&](TreeBodyWriter& writer, uint64_t& count) {
        // The count is known only after the walk, so EndList gets it together with the list's
        // place.
        const uint64_t place = writer.BeginList();
        ForEachInOrder(m_root, [&](TreeNode* node) {
            writer.Append(reinterpret_cast<const void*>(node->key), m_keySize);
            writer.Append(node->data, m_dataSize);
            ++count;
        });
        writer.EndList(place, static_cast<uint32_t>(count));
    });
}

} // namespace suite
