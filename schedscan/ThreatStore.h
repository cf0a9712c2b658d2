// The scheduled scanner's threat-name store: a balanced tree of 48-byte nodes
// with parent links (CBalBST), two maps on it (CS2UA: narrow text to 32-bit
// value; CU2SA: 32-bit value to narrow text) kept in tree files of version
// "KELDBVERSION00.00.00.08", and CThreatInfo, which bundles one of each with
// one fixed-record tree. A file's node records are the nodes themselves: a
// load turns their stored positions into addresses inside the block it read,
// after checking that each one names a record of that block.
#pragma once
#include "foundation/handles/KernelHandle.h"
#include "suite/foundation/BufferToStructure.h"
#include <windows.h>
#include <cstdint>

namespace schedscan {

struct BstNode {
    uint64_t key;
    uint64_t data;
    uint64_t scratch;
    BstNode* left;
    BstNode* right;
    BstNode* parent;
};
static_assert(sizeof(BstNode) == 48);

inline constexpr char kThreatTreeVersion[] = "KELDBVERSION00.00.00.08";

class CBalBST {
public:
    CBalBST() = default;
    virtual ~CBalBST();
    CBalBST(const CBalBST&) = delete;
    CBalBST& operator=(const CBalBST&) = delete;

    // Day-Stout-Warren: a right chain, then rotations down to a complete tree.
    virtual bool Balance();
    virtual bool RemoveAll();
    virtual bool Load(const wchar_t* path, bool checkVersion) = 0;
    virtual bool Save(const wchar_t* path, bool scramble) = 0;
    // 0 equal, 1 first less, 2 first greater.
    virtual int Compare(uint64_t a, uint64_t b) const = 0;
    virtual void FreeKey(uint64_t key) = 0;
    virtual void FreeData(uint64_t data) = 0;

    // The tree's nodes, for callers that fill or read it; key and data as the map keeps them.
    bool AddNode(uint64_t key, uint64_t data);
    const BstNode* Find(uint64_t key) const;
    size_t Count() const;
    const BstNode* Root() const { return m_root; }
    bool Balanced() const { return m_balanced; }
    void SetShallow(bool shallow) { m_shallow = shallow; }

protected:
    bool InBlock(uint64_t address) const
    {
        return m_block && address >= reinterpret_cast<uint64_t>(m_block) &&
               address < reinterpret_cast<uint64_t>(m_block) + m_blockSize;
    }
    // What a map's records hold besides the 48 fixed bytes: the text.
    bool SaveNodes(const wchar_t* path, bool scramble, bool textIsKey);
    bool LoadNodes(const wchar_t* path, bool checkVersion, bool textIsKey, bool logEveryFailure);

    BstNode* m_root = nullptr;
    BstNode* m_cursor = nullptr;
    bool m_readFromFile = false;
    uint8_t* m_block = nullptr;
    size_t m_blockSize = 0;
    bool m_shallow = false;
    bool m_balanced = false;
    bool m_changed = false;
};

// Narrow text keys (copied in, freed unless they lie in a loaded block), 32-bit values.
class CS2UA : public CBalBST {
public:
    ~CS2UA() override { RemoveAll(); }
    bool Load(const wchar_t* path, bool checkVersion) override;
    bool Save(const wchar_t* path, bool scramble) override;
    int Compare(uint64_t a, uint64_t b) const override;
    void FreeKey(uint64_t key) override;
    void FreeData(uint64_t) override {}

    bool Add(const char* key, uint32_t value);
    bool Find(const char* key, uint32_t& value) const;
};

// 32-bit keys, narrow text data.
class CU2SA : public CBalBST {
public:
    ~CU2SA() override { RemoveAll(); }
    bool Load(const wchar_t* path, bool checkVersion) override;
    bool Save(const wchar_t* path, bool scramble) override;
    int Compare(uint64_t a, uint64_t b) const override;
    void FreeKey(uint64_t) override {}
    void FreeData(uint64_t data) override;

    bool Add(uint32_t key, const char* text);
    const char* Find(uint32_t key) const;
};

class CThreatInfo {
public:
    CThreatInfo();
    virtual ~CThreatInfo();
    CThreatInfo(const CThreatInfo&) = delete;
    CThreatInfo& operator=(const CThreatInfo&) = delete;

    // Closes the working file, deletes it, empties the trees, resets the counters.
    void CleanUp();

    CS2UA m_names;
    CU2SA m_ids;
    suite::CBufferToStructure m_records;

private:
    KernelHandle m_file;
    wchar_t m_workingFile[MAX_PATH] = {};
    wchar_t m_secondPath[MAX_PATH] = {};
    uint32_t m_counters[2] = {};
    char m_texts[3][64] = {};
};

} // namespace schedscan
