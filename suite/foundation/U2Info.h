// CU2Info: found items (FoundItemRecord) under unsigned 32-bit keys, the
// innermost level of the history trees.
#pragma once
#include "suite/foundation/BalBSTOpt.h"
#include "suite/foundation/TreeFile.h"

namespace suite {

#pragma pack(push, 1)
// 85 bytes, stored as they are in a tree file with the six addresses turned
// into file offsets.
struct FoundItemRecord {
    uint16_t code;
    uint8_t reserved1[8];
    uint32_t bufferALength;
    uint32_t bufferBLength;
    uint8_t reserved2[8];
    uint8_t kind;
    int64_t timeFound;          // seconds since 1 January 1970
    uint8_t reserved3[2];
    wchar_t* texts[4];
    uint8_t* bufferA;
    uint8_t* bufferB;
};
#pragma pack(pop)
static_assert(sizeof(FoundItemRecord) == 85);
static_assert(offsetof(FoundItemRecord, bufferALength) == 10 && offsetof(FoundItemRecord, kind) == 26);
static_assert(offsetof(FoundItemRecord, timeFound) == 27 && offsetof(FoundItemRecord, texts) == 37);
static_assert(offsetof(FoundItemRecord, bufferA) == 69 && offsetof(FoundItemRecord, bufferB) == 77);

// A deep copy on the process heap (null when memory runs out); freed with
// FreeFoundItem, which leaves alone whatever lies in owner's loaded block.
FoundItemRecord* CopyFoundItem(const FoundItemRecord& record);
void FreeFoundItem(FoundItemRecord* record, const CBalBSTOpt& owner);

class CU2Info : public CBalBSTOpt {
public:
    using CBalBSTOpt::CBalBSTOpt;
    ~CU2Info() override { RemoveAll(); }

    bool Load(const wchar_t* name, bool checkVersion) override;
    bool Save(const wchar_t* name, bool scramble) override;
    // Copies of the other's items whose keys this tree lacks.
    bool AppendTree(CBalBSTOpt& other) override;
    bool DeleteTree(CBalBSTOpt& other) override;
    bool Search(CBalBSTOpt& other, bool present) override;
    int Compare(uint64_t a, uint64_t b) const override { return a == b ? 0 : a < b ? 1 : 2; }
    void FreeKey(uint64_t) override {}
    void FreeData(void* data) override { FreeFoundItem(static_cast<FoundItemRecord*>(data), *this); }

    bool AddItem(uint32_t key, const FoundItemRecord& record);
    bool AppendItem(uint32_t key, const FoundItemRecord& record);
    FoundItemRecord* Find(uint32_t key)
    {
        void* data = nullptr;
        return FindNode(key, &data) ? static_cast<FoundItemRecord*>(data) : nullptr;
    }

    // The body of one list, for this class and the trees that nest it.
    static bool ParseList(TreeBodyReader& reader, TreeNodeArea& nodes, TreeNode*& root);
    static void WriteList(TreeBodyWriter& writer, TreeNode* root, uint64_t& count);
    // The list at reader (none: an empty one) written with the items of the
    // tree at root merged in at their places; where both hold a key, the
    // reader's item is kept. read counts the reader's entries.
    static bool MergeList(TreeBodyReader* reader, TreeBodyWriter& writer, TreeNode* root, uint64_t& count,
                          uint64_t& read);
    // One stored item: the record (null: all zero) under key. A parsed
    // record's addresses point into the reader.
    static void WriteItem(TreeBodyWriter& writer, uint32_t key, const FoundItemRecord* record);
    static bool ParseItem(TreeBodyReader& reader, uint32_t& key, FoundItemRecord*& record);
};

} // namespace suite
