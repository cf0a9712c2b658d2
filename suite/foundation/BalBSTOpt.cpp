/*
 * Keeps keys and data in a search tree that is rebalanced only on request, leaving order and the
 * freeing of contents to virtual calls. A search remembers the node and its parent for deletion,
 * and the stepwise walks share one stack, so a tree supports one such walk at a time. Nodes come
 * from the process heap or lie in an adopted block, told apart by address.
 */
#include "suite/foundation/BalBSTOpt.h"
#include <windows.h>
#include <cwchar>
#include <cstring>

namespace suite {

void* AllocateZeroed(size_t size)
{
    // An empty request still takes one byte, so null means a failed allocation, not a size of 0.
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1);
}

void* DuplicateBuffer(const void* source, size_t size)
{
    if (!source)
        return nullptr;
    void* copy = AllocateZeroed(size);
    if (copy && size)
        std::memcpy(copy, source, size);
    return copy;
}

wchar_t* DuplicateString(const wchar_t* source)
{
    if (!source)
        return nullptr;
    return static_cast<wchar_t*>(DuplicateBuffer(source, (std::wcslen(source) + 1) * sizeof(wchar_t)));
}

void FreeBuffer(void* address)
{
    if (address)
        HeapFree(GetProcessHeap(), 0, address);
}

// Leaves the match and its parent for DeleteNode; a match with a null parent is the root. A miss
// clears both and leaves data untouched.
bool CBalBSTOpt::FindNode(uint64_t key, void** data)
{
    m_found = m_foundParent = nullptr;
    TreeNode* parent = nullptr;
    for (TreeNode* node = m_root; node;) {
        const int order = Compare(key, node->key);
        if (order == 0) {
            m_found = node;
            m_foundParent = parent;
            if (data)
                *data = node->data;
            return true;
        }
        parent = node;
        node = order == 1 ? node->left : node->right;
    }
    return false;
}

bool CBalBSTOpt::AddNode(uint64_t key, void* data)
{
    TreeNode** slot = &m_root;
    while (*slot) {
        // The arguments are swapped against FindNode, so here 2, the node ordering after the key,
        // leads left. A duplicate is refused, and nothing of it is stored.
        const int order = Compare((*slot)->key, key);
        if (order == 0)
            return false;
        slot = order == 2 ? &(*slot)->left : &(*slot)->right;
    }
    auto node = static_cast<TreeNode*>(AllocateZeroed(sizeof(TreeNode)));
    if (!node)
        return false;
    node->key = key;
    node->data = data;
    *slot = node;
    m_modified = true;
    return true;
}

// Compares nothing: keys must arrive in ascending order, in a tree built by appends alone, since
// m_tail is given a node only here. The result is a chain of right links that Balance can make
// shallow.
bool CBalBSTOpt::AppendNode(uint64_t key, void* data)
{
    auto node = static_cast<TreeNode*>(AllocateZeroed(sizeof(TreeNode)));
    if (!node)
        return false;
    node->key = key;
    node->data = data;
    if (!m_root)
        m_root = node;
    else
        m_tail->right = node;
    m_tail = node;
    m_modified = true;
    return true;
}

bool CBalBSTOpt::DeleteNode(uint64_t key)
{
    // A remembered match saves a second search if its raw key value is the same.
    if (!(m_found && m_found->key == key) && !FindNode(key))
        return false;
    TreeNode* node = m_found;
    TreeNode* parent = m_foundParent;
    TreeNode* replacement;
    if (node->left && node->right) {
        // The in-order predecessor takes the node's place.
        TreeNode* predecessorParent = node;
        TreeNode* predecessor = node->left;
        while (predecessor->right) {
            predecessorParent = predecessor;
            predecessor = predecessor->right;
        }
        // Take 50 with left child 30, whose right child is 40, which has 35 on its left. Deleting
        // 50 hangs 35 under 30 and puts 40 on top. Were 40 absent, 30 would move up with its own
        // left subtree.
        if (predecessorParent != node) {
            predecessorParent->right = predecessor->left;
            predecessor->left = node->left;
        }
        predecessor->right = node->right;
        replacement = predecessor;
    } else {
        replacement = node->left ? node->left : node->right;
    }
    if (!parent)
        m_root = replacement;
    else if (parent->left == node)
        parent->left = replacement;
    else
        parent->right = replacement;
    FreeData(node->data);
    FreeKey(node->key);
    if (!InBlock(node))
        FreeBuffer(node);
    m_modified = true;
    m_found = m_foundParent = nullptr;
    return true;
}

TreeNode* CBalBSTOpt::GetFirst()
{
    m_walk.clear();
    for (TreeNode* node = m_root; node; node = node->left)
        m_walk.push_back(node);
    if (m_walk.empty())
        return nullptr;
    TreeNode* top = m_walk.back();
    m_walk.pop_back();
    return top;
}

// Expects the node returned last: its right subtree comes before the nodes still waiting in
// m_walk.
TreeNode* CBalBSTOpt::GetNext(TreeNode* node)
{
    for (TreeNode* child = node ? node->right : nullptr; child; child = child->left)
        m_walk.push_back(child);
    if (m_walk.empty())
        return nullptr;
    TreeNode* top = m_walk.back();
    m_walk.pop_back();
    return top;
}

TreeNode* CBalBSTOpt::WalkNext(TreeNode* node)
{
    if (!node)
        return nullptr;
    TreeNode* start;
    if (node == m_root) {
        m_walk.clear();
        start = m_root;
    } else {
        start = node->right;
    }
    for (;;) {
        for (; start; start = start->left)
            m_walk.push_back(start);
        if (m_walk.empty())
            return nullptr;
        TreeNode* top = m_walk.back();
        m_walk.pop_back();
        // With root 2 over 1 and 3, WalkNext(2) gives 1; the next call pops 2, skips it and
        // returns 3.
        if (top != m_root)
            return top;
        start = m_root->right;  // the root was visited first
    }
}

size_t CBalBSTOpt::Count() const
{
    size_t count = 0;
    ForEachInOrder(m_root, [&](TreeNode*) { ++count; });
    return count;
}

namespace {

// Left rotations down the right chain of the pseudo-root.
void Compress(TreeNode* pseudoRoot, size_t count)
{
    TreeNode* scanner = pseudoRoot;
    for (size_t i = 0; i < count && scanner->right && scanner->right->right; ++i) {
        // The second node moves up and takes the first as its left child: the chain 1, 2, 3 with
        // count 1 becomes 2 over 1 and 3.
        TreeNode* child = scanner->right;
        scanner->right = child->right;
        scanner = scanner->right;
        child->right = scanner->left;
        scanner->left = child;
    }
}

} // namespace

bool CBalBSTOpt::Balance()
{
    TreeNode pseudoRoot{};
    pseudoRoot.right = m_root;
    // Tree to vine.
    size_t count = 0;
    TreeNode* tail = &pseudoRoot;
    TreeNode* rest = tail->right;
    while (rest) {
        if (rest->left) {
            TreeNode* up = rest->left;
            rest->left = up->right;
            up->right = rest;
            rest = up;
            tail->right = up;
        } else {
            ++count;
            tail = rest;
            rest = rest->right;
        }
    }
    // Finds the largest 2^k - 1 within count. For 5 nodes that is 3: two rotations, then one,
    // leave 4 on top. With no nodes the subtraction below wraps, but Compress stops at once on the
    // missing links.
    size_t full = 1;
    while (full * 2 + 1 <= count)
        full = full * 2 + 1;
    Compress(&pseudoRoot, count - full);
    while (full > 1) {
        full /= 2;
        Compress(&pseudoRoot, full);
    }
    m_root = pseudoRoot.right;
    m_found = m_foundParent = nullptr;
    m_tail = nullptr;
    return true;
}

bool CBalBSTOpt::RemoveAll()
{
    // Adding or deleting a node sets m_modified; without it, releasing the block is enough.
    if (!m_noFree && m_modified) {
        // Bottom-up, without recursion.
        std::vector<TreeNode*> parents;
        TreeNode* node = m_root;
        while (node) {
            if (node->left) {
                parents.push_back(node);
                node = node->left;
            } else if (node->right) {
                parents.push_back(node);
                node = node->right;
            } else {
                // Only leaves are freed. Clearing the parent's link makes the parent a leaf in its
                // turn.
                TreeNode* parent = parents.empty() ? nullptr : parents.back();
                if (parent) {
                    parents.pop_back();
                    (parent->left == node ? parent->left : parent->right) = nullptr;
                }
                FreeKey(node->key);
                FreeData(node->data);
                if (!InBlock(node))
                    FreeBuffer(node);
                node = parent;
            }
        }
    }
    if (!m_noFree)
        ReleaseBlock();
    m_root = m_tail = m_found = m_foundParent = nullptr;
    m_block = nullptr;
    m_blockLength = 0;
    m_blockOwned = m_modified = false;
    m_walk.clear();
    m_walk.shrink_to_fit();
    return true;
}

bool CBalBSTOpt::DeleteKeysOf(CBalBSTOpt& other, bool withDataOnly)
{
    ForEachInOrder(other.Root(), [&](TreeNode* node) {
        if (!withDataOnly || node->data)
            DeleteNode(node->key);
    });
    return true;
}

bool CBalBSTOpt::HoldsKeysOf(CBalBSTOpt& other, bool present)
{
    bool result = true;
    ForEachInOrder(other.Root(), [&](TreeNode* node) {
        // After the first mismatch the walk goes on without searching. An empty other tree gives
        // true for either value of present.
        if (result && FindNode(node->key) != present)
            result = false;
    });
    return result;
}

void CBalBSTOpt::AdoptBlock(uint8_t* block, size_t length, TreeNode* root)
{
    m_block = block;
    m_blockLength = length;
    m_blockOwned = true;
    m_root = root;
}

void CBalBSTOpt::ReleaseBlock()
{
    // MEM_RELEASE requires size 0 and the base address from VirtualAlloc. A view has the block
    // without owning it, so it releases nothing.
    if (m_blockOwned && m_block)
        VirtualFree(m_block, 0, MEM_RELEASE);
    m_blockOwned = false;
}

} // namespace suite
