// CBalBSTOpt: the binary search tree under every tree database of the suite.
// It keeps ordered key/data pairs in 32-byte nodes, walks them without
// recursion and rebalances the whole tree in linear time (Day-Stout-Warren).
// A tree read from a file keeps its nodes, keys and data inside the one block
// the file was read into; nothing inside that block is ever freed on its own.
// Key order, freeing and the file operations belong to the derived classes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace suite {

struct TreeNode {
    uint64_t key;    // a value, or the address of the key's bytes
    void* data;      // the node's data, or the root of a nested tree
    TreeNode* left;
    TreeNode* right;
};
static_assert(sizeof(TreeNode) == 32);

// Process-heap helpers; the blocks are zero-filled.
void* DuplicateBuffer(const void* source, size_t size);
wchar_t* DuplicateString(const wchar_t* source);
void* AllocateZeroed(size_t size);
void FreeBuffer(void* address);

class CBalBSTOpt {
public:
    explicit CBalBSTOpt(bool noFree = false) : m_noFree(noFree) {}
    virtual ~CBalBSTOpt() = default;  // each concrete class runs RemoveAll
    CBalBSTOpt(const CBalBSTOpt&) = delete;
    CBalBSTOpt& operator=(const CBalBSTOpt&) = delete;

    virtual bool Balance();
    virtual bool RemoveAll();
    virtual bool Load(const wchar_t* name, bool checkVersion) = 0;
    virtual bool Save(const wchar_t* name, bool scramble) = 0;
    virtual bool AppendTree(CBalBSTOpt& other) = 0;
    virtual bool DeleteTree(CBalBSTOpt& other) = 0;
    virtual bool Search(CBalBSTOpt& other, bool present) { return true; }
    // 0 equal, 1 when a orders before b, 2 when after.
    virtual int Compare(uint64_t a, uint64_t b) const = 0;
    virtual void FreeKey(uint64_t key) = 0;
    virtual void FreeData(void* data) = 0;

    bool AddNode(uint64_t key, void* data);
    bool AppendNode(uint64_t key, void* data);
    bool DeleteNode(uint64_t key);
    bool FindNode(uint64_t key, void** data = nullptr);
    TreeNode* GetFirst();
    TreeNode* GetNext(TreeNode* node);
    // Every node once: the root first, then the others in ascending order.
    TreeNode* WalkNext(TreeNode* node);

    TreeNode* Root() const { return m_root; }
    bool Modified() const { return m_modified; }
    void SetModified() { m_modified = true; }
    size_t Count() const;
    // The block of the loaded file (body and node area), or null.
    const uint8_t* Block() const { return m_block; }
    size_t BlockLength() const { return m_blockLength; }
    // Whether an address lies in the block of the loaded file.
    bool InBlock(const void* address) const
    {
        auto p = static_cast<const uint8_t*>(address);
        return m_block && p >= m_block && p < m_block + m_blockLength;
    }
    // Hands the nodes over to whoever takes the root; nothing is freed.
    TreeNode* Detach()
    {
        TreeNode* root = m_root;
        m_root = m_tail = m_found = m_foundParent = nullptr;
        m_modified = false;
        return root;
    }
    // Points this object, a view, at a nested tree of owner.
    void AttachView(TreeNode* root, const CBalBSTOpt& owner)
    {
        m_root = root;
        m_block = owner.m_block;
        m_blockLength = owner.m_blockLength;
        m_modified = true;
    }

    // The block a load filled in: the tree owns it from now on.
    void AdoptBlock(uint8_t* block, size_t length, TreeNode* root);

protected:
    void ReleaseBlock();
    // Removes the keys the other tree holds (its nodes with data only, when
    // asked); the other tree is only read.
    bool DeleteKeysOf(CBalBSTOpt& other, bool withDataOnly);
    // Whether every key of the other tree is here (present) or none is.
    bool HoldsKeysOf(CBalBSTOpt& other, bool present);

    TreeNode* m_root = nullptr;
    bool m_blockOwned = false;
    uint8_t* m_block = nullptr;
    size_t m_blockLength = 0;
    TreeNode* m_found = nullptr;
    TreeNode* m_foundParent = nullptr;
    bool m_modified = false;
    std::vector<TreeNode*> m_walk;
    TreeNode* m_tail = nullptr;
    bool m_noFree;
};

// The nodes of a tree in ascending order, without recursion and without
// touching the tree's own walk (the file writers use it).
template <class Visit>
void ForEachInOrder(TreeNode* root, Visit visit)
{
    std::vector<TreeNode*> stack;
    TreeNode* node = root;
    while (node || !stack.empty()) {
        while (node) {
            stack.push_back(node);
            node = node->left;
        }
        node = stack.back();
        stack.pop_back();
        visit(node);
        node = node->right;
    }
}

} // namespace suite
