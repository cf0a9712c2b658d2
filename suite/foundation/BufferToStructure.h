// CBufferToStructure: fixed-size records under fixed-size keys (the blocked
// computers' rules, for one). The owner sets both sizes, one key order and
// whether a load checks the file's size and name.
#pragma once
#include "suite/foundation/BalBSTOpt.h"
#include "suite/foundation/TreeFile.h"

namespace suite {

class CBufferToStructure : public CBalBSTOpt {
public:
    enum class KeyOrder { Bytes, Byte, Word, DoubleWord, QuadWord };

    CBufferToStructure(uint32_t keySize, uint32_t dataSize, KeyOrder order, bool noFree = false)
        : CBalBSTOpt(noFree), m_keySize(keySize), m_dataSize(dataSize), m_order(order)
    {
    }
    ~CBufferToStructure() override { RemoveAll(); }

    bool Load(const wchar_t* name, bool checkVersion) override;
    bool Save(const wchar_t* name, bool scramble) override;
    bool AppendTree(CBalBSTOpt& other) override;
    bool DeleteTree(CBalBSTOpt& other) override;
    bool Search(CBalBSTOpt& other, bool present) override;
    int Compare(uint64_t a, uint64_t b) const override;
    void FreeKey(uint64_t key) override;
    void FreeData(void* data) override;

    // Copies of key and record go into the tree; false when the key is present.
    bool Add(const void* key, const void* record);
    // The record of a key, or null.
    const uint8_t* Find(const void* key);

    // A load checks the header's file size and name checksum only when set.
    void SetCheckSizeAndName(bool check) { m_checkSizeAndName = check; }
    // Up to 18 bytes that stand in for bytes 5-22 of the version text.
    void SetVersionTag(const char* tag);
    uint32_t KeySize() const { return m_keySize; }
    uint32_t DataSize() const { return m_dataSize; }

private:
    void VersionText(char text[24]) const;

    uint32_t m_keySize;
    uint32_t m_dataSize;
    KeyOrder m_order;
    char m_versionTag[18] = {};
    bool m_checkSizeAndName = true;
};

} // namespace suite
